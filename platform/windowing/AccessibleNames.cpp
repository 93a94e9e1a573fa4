// What a screen reader says of a window: its name, worked out from its text or the label beside
// it, and its states, worked out from its style, check and focus.
#include <algorithm>
#include <climits>

#include "platform/base/TextEncoding.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/WindowSystem.h"

namespace {

AccessibleOverrides& OverridesOf(Window& window) {
    if (window.accessible == nullptr) {
        window.accessible = std::make_unique<AccessibleOverrides>();
    }
    return *window.accessible;
}

// Text as it is spoken: without the marks of mnemonics ("&&" is one ampersand) and without the
// spaces that only place it on the screen.
std::string Spoken(const CString& text, bool mnemonics) {
    const std::string bytes = text.Bytes();
    std::string spoken;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (mnemonics && bytes[index] == '&' && index + 1 < bytes.size()) {
            ++index;
        }
        spoken += bytes[index];
    }
    const auto first = spoken.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    spoken = spoken.substr(first, spoken.find_last_not_of(" \t\r\n") - first + 1);
    return Utf8FromCp1251(spoken);
}

bool IsTextLabel(const Window& window) {
    const DWORD type = window.StaticType();
    return window.kind == WindowKind::Static && type != SS_BITMAP && type != SS_BLACKFRAME && !window.text.IsEmpty();
}

// A label used as a field's name loses the colon that ends it on the screen.
std::string AsFieldName(const Window& label) {
    std::string name = Spoken(label.text, (label.style & SS_NOPREFIX) == 0);
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) {
        name.pop_back();
    }
    return name;
}

bool CentreWithin(int start, int end, int spanStart, int spanEnd) {
    const int centre = (start + end) / 2;
    return centre >= spanStart && centre < spanEnd;
}

// The label that names a field, as a sighted player reads it: the nearest text just above it
// (its middle over the field) or just left of it (its middle beside the field); else the caption
// of the group box around it.
std::string NameFromSurroundings(const Window& field) {
    if (field.parent == nullptr) {
        return "";
    }
    const RECT& rect = field.rect;
    const int reach = 2 * std::max(rect.bottom - rect.top, 1);
    const int slack = 2;  // labels drawn a pixel into the field still stand above it
    const Window* nearest = nullptr;
    int nearestDistance = INT_MAX;
    for (const auto& sibling : field.parent->children) {
        if (!IsTextLabel(*sibling)) {
            continue;
        }
        const RECT& label = sibling->rect;
        int distance = INT_MAX;
        if (label.bottom <= rect.top + slack && CentreWithin(label.left, label.right, rect.left, rect.right)) {
            distance = rect.top - label.bottom;
        } else if (label.right <= rect.left + slack && CentreWithin(label.top, label.bottom, rect.top, rect.bottom)) {
            distance = rect.left - label.right;
        }
        if (distance <= reach && distance < nearestDistance) {
            nearest = sibling.get();
            nearestDistance = distance;
        }
    }
    if (nearest != nullptr) {
        return AsFieldName(*nearest);
    }
    for (const auto& sibling : field.parent->children) {
        const RECT& box = sibling->rect;
        if (sibling->IsGroupBox() && box.left <= rect.left && box.top <= rect.top && box.right >= rect.right &&
            box.bottom >= rect.bottom) {
            return AsFieldName(*sibling);
        }
    }
    return "";
}

bool IsModalWindow(const Window& window) {
    if (window.owner == nullptr || window.kind == WindowKind::PopupMenu) {
        return false;
    }
    const auto& frames = WindowSystem::Current().ModalFrames();
    return std::any_of(frames.begin(), frames.end(), [&](const ModalFrame* frame) { return frame->window == &window; });
}

}  // namespace

namespace window_system {

void SetAccessibleRole(Window& window, AccessibleRole role) {
    OverridesOf(window).role = role;
}

void SetAccessibleNameWhenEmpty(Window& window, const CString& name) {
    OverridesOf(window).nameWhenEmpty = name;
}

void SetAccessibleDescription(Window& window, const CString& description) {
    AccessibleChangeScope change(window);
    OverridesOf(window).description = description;
}

std::string AccessibleName(const Window& window) {
    std::string name;
    switch (window.kind) {
    case WindowKind::Edit:
    case WindowKind::ProgressBar:
        return NameFromSurroundings(window);
    case WindowKind::Static:
        name = Spoken(window.text, (window.style & SS_NOPREFIX) == 0);
        break;
    case WindowKind::PopupMenu:
        return "";
    case WindowKind::Button:
        name = Spoken(window.text, true);
        break;
    case WindowKind::Dialog:
        name = Spoken(window.text, false);
        // A window without a title is named by what it asks, its first text.
        for (auto child = window.children.begin(); name.empty() && child != window.children.end(); ++child) {
            if (IsTextLabel(**child)) {
                name = AsFieldName(**child);
            }
        }
        break;
    }
    if (name.empty() && window.accessible != nullptr) {
        name = window.accessible->nameWhenEmpty.ToUtf8();
    }
    return name;
}

std::uint32_t AccessibleStates(const Window& window) {
    WindowSystem& system = WindowSystem::Current();
    std::uint32_t states = 0;
    if ((window.style & WS_VISIBLE) != 0) {
        states |= kAccessibleVisible;
    }
    if (window.IsVisible() && window.Root()->top->surface != 0) {
        states |= kAccessibleShowing;
    }
    if (window.IsEnabled()) {
        states |= kAccessibleEnabled;
    }
    if (window.IsTopLevel()) {
        states |= system.active == &window ? kAccessibleActive : 0;
        states |= IsModalWindow(window) ? kAccessibleModal : 0;
    }
    const bool takesFocus =
        (window.kind == WindowKind::Button && !window.IsGroupBox()) || window.kind == WindowKind::Edit;
    if (takesFocus) {
        states |= kAccessibleFocusable;
        states |= system.focus == &window ? kAccessibleFocused : 0;
    }
    if (window.IsRadio()) {
        states |= kAccessibleCheckable;
        states |= window.button.check == BST_CHECKED ? kAccessibleChecked : 0;
    }
    if (window.kind == WindowKind::Button && window.ButtonType() == BS_DEFPUSHBUTTON) {
        states |= kAccessibleDefault;
    }
    if (window.kind == WindowKind::Edit) {
        states |= kAccessibleSingleLine;
        states |= (window.style & ES_READONLY) != 0 ? kAccessibleReadOnly : kAccessibleEditable;
    }
    return states;
}

}  // namespace window_system
