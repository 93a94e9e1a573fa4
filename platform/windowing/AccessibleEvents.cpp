// The accessible tree's events, sent where the window system changes a window, and the clicks a
// screen reader asks for, done as the mouse does them.
#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/base/TextEncoding.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/PopupMenu.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// The tree of the running window system when somebody listens to it; nullptr otherwise.
[[gnu::hot]] WindowAccessibleTree* WatchedTree() {
    // The null answer covers both the case with no window system and the case where nobody
    // listens, so callers do no work at all then.
    WindowSystem* system = WindowSystem::CurrentOrNull();
    return system != nullptr && system->Accessible().IsWatched() ? &system->Accessible() : nullptr;
}

// Only the type and the object are set; every other field keeps its default.
AccessibleEvent Event(AccessibleEvent::Type type, AccessibleId object) {
    AccessibleEvent event;
    event.type = type;
    event.object = object;
    return event;
}

// The fill callback sets the fields that only some event types carry.
template <typename Fill>
AccessibleEvent Event(AccessibleEvent::Type type, AccessibleId object, Fill fill) {
    AccessibleEvent event = Event(type, object);
    fill(event);
    return event;
}

bool IsPassword(const Window& window) {
    return window.kind == WindowKind::Edit && (window.style & ES_PASSWORD) != 0;
}

// A text as the tree shows it: a password as stars.
std::string Shown(const Window& window, const std::string& bytes) {
    // One star per byte keeps the length the same, so the offsets in text events stay right for
    // password fields.
    return IsPassword(window) ? std::string(bytes.size(), '*') : Utf8FromCp1251(bytes);
}

// Only these kinds have their text tracked in snapshots, so only they produce text events.
bool HasText(const Window& window) {
    return window.kind == WindowKind::Edit || window.kind == WindowKind::Static || window.IsGroupBox();
}

// Two absent values count as equal; one absent and one present count as different.
bool SameValue(const std::optional<AccessibleValue>& first, const std::optional<AccessibleValue>& second) {
    if (first.has_value() != second.has_value()) {
        return false;
    }
    return !first || (first->minimum == second->minimum && first->maximum == second->maximum &&
                      first->current == second->current);
}

// Where a top-level window stands among the application's children: the shown windows before it.
int IndexAmongShown(const Window& topLevel) {
    // Counts the shown top-level windows with a surface that come before this one. For example,
    // with the order A (shown), B (hidden), C, C's index is 1. A window not in the list gets the
    // count of all shown ones.
    int index = 0;
    for (const auto& window : WindowSystem::Current().TopLevels()) {
        if (window.get() == &topLevel) {
            break;
        }
        if ((window->style & WS_VISIBLE) != 0 && window->top->surface != 0) {
            ++index;
        }
    }
    return index;
}

void SendMouse(WindowSystem& system, Window& topLevel, POINT framebufferPoint) {
    for (const BackendEvent::Type type : {BackendEvent::Type::MouseDown, BackendEvent::Type::MouseUp}) {
        // Checked before each event because handling the press can destroy the window or its
        // surface; if that happens, no release is sent.
        if (!system.IsAlive(&topLevel) || topLevel.top->surface == 0) {
            return;
        }
        BackendEvent event;
        event.type = type;
        event.surface = topLevel.top->surface;
        event.x = framebufferPoint.x;
        event.y = framebufferPoint.y;
        system.HandleEvent(event);
    }
}

}  // namespace

// On the clock's tick (SetText), as every function it passes.
[[gnu::hot]] AccessibleChangeScope::AccessibleChangeScope(Window& window) : m_window(window) {
    // A snapshot is taken only when someone is listening at the start. Otherwise m_before stays
    // empty and the destructor emits nothing, even if a listener appears later.
    if (WatchedTree() != nullptr) {
        m_before = Take(window);
    }
}

// A value is taken only for progress bars, the text only for text kinds, and a caret position only
// for edits; everything else stays at its default, so comparisons of those fields never differ.
AccessibleChangeScope::Snapshot AccessibleChangeScope::Take(const Window& window) {
    Snapshot snapshot;
    snapshot.name = window_system::AccessibleName(window);
    snapshot.description = window.accessible != nullptr ? window.accessible->description.ToUtf8() : "";
    snapshot.states = window_system::AccessibleStates(window);
    if (window.kind == WindowKind::ProgressBar) {
        snapshot.value =
            AccessibleValue{static_cast<double>(window.progress.lower), static_cast<double>(window.progress.upper),
                            static_cast<double>(window.progress.position)};
    }
    if (HasText(window)) {
        snapshot.textBytes = window.text.Bytes();
    }
    snapshot.caret = window.kind == WindowKind::Edit ? window.edit.caret : 0;
    snapshot.extents = window_system::WindowRectOnScreen(window);
    return snapshot;
}

[[gnu::hot]] AccessibleChangeScope::~AccessibleChangeScope() {
    WindowAccessibleTree* tree = WatchedTree();
    // Nothing is emitted if no snapshot was taken, nobody listens now, or the window was destroyed
    // inside the scope.
    if (!m_before || tree == nullptr || !window_system::IsAlive(&m_window)) {
        return;
    }
    const Snapshot after = Take(m_window);
    const AccessibleId id = window_system::AccessibleIdOf(m_window);
    using Type = AccessibleEvent::Type;
    if (after.name != m_before->name) {
        tree->Emit(Event(Type::NameChanged, id, [&](AccessibleEvent& event) { event.text = after.name; }));
    }
    if (after.description != m_before->description) {
        tree->Emit(
            Event(Type::DescriptionChanged, id, [&](AccessibleEvent& event) { event.text = after.description; }));
    }
    // Focus and activation are told where they move, once for both windows.
    const std::uint32_t changed = (after.states ^ m_before->states) & ~(kAccessibleFocused | kAccessibleActive);
    // One event is sent per changed bit. The bit <= changed test stops after the highest changed
    // bit, and bit != 0 stops once the shift leaves the 32 bits. For example, changed = 0b101
    // gives two events, for bits 1 and 4.
    for (std::uint32_t bit = 1; bit != 0 && bit <= changed; bit <<= 1) {
        if ((changed & bit) != 0) {
            tree->Emit(Event(Type::StateChanged, id, [&](AccessibleEvent& event) {
                event.state = bit;
                event.on = (after.states & bit) != 0;
            }));
        }
    }
    if (!SameValue(after.value, m_before->value)) {
        tree->Emit(Event(Type::ValueChanged, id));
    }
    // A change of text is told as the least that was taken out and put in, in characters (one
    // byte of the code page is one character).
    const std::string& old = m_before->textBytes;
    const std::string& now = after.textBytes;
    if (old != now) {
        // For example, old "abcd" and new "axcd" give a prefix of 1 and a suffix of 2, so "b" is
        // removed and "x" inserted at offset 1.
        std::size_t prefix = 0;
        while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) {
            ++prefix;
        }
        std::size_t suffix = 0;
        // The bounds keep the suffix from overlapping the prefix. For example, old "aa" and new
        // "aaa" give a prefix of 2 and a suffix of 0, so "a" is inserted at offset 2.
        while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
               old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
            ++suffix;
        }
        const int offset = static_cast<int>(prefix);
        // A removal is emitted before an insertion at the same offset.
        if (old.size() > prefix + suffix) {
            tree->Emit(Event(Type::TextRemoved, id, [&](AccessibleEvent& event) {
                event.offset = offset;
                event.text = Shown(m_window, old.substr(prefix, old.size() - prefix - suffix));
            }));
        }
        if (now.size() > prefix + suffix) {
            tree->Emit(Event(Type::TextInserted, id, [&](AccessibleEvent& event) {
                event.offset = offset;
                event.text = Shown(m_window, now.substr(prefix, now.size() - prefix - suffix));
            }));
        }
    }
    if (CRect(after.extents) != CRect(m_before->extents)) {
        tree->Emit(Event(Type::BoundsChanged, id));
    }
    if (after.caret != m_before->caret) {
        tree->Emit(Event(Type::CaretMoved, id, [&](AccessibleEvent& event) { event.offset = after.caret; }));
    }
}

namespace window_system {

void NotifyFocusMoved(Window* from, Window* to) {
    WindowAccessibleTree* tree = WatchedTree();
    if (tree == nullptr) {
        return;
    }
    // Loss is reported before gain, and a window that is no longer alive is skipped.
    if (IsAlive(from)) {
        tree->Emit(Event(AccessibleEvent::Type::FocusLost, AccessibleIdOf(*from)));
    }
    if (IsAlive(to)) {
        tree->Emit(Event(AccessibleEvent::Type::FocusGained, AccessibleIdOf(*to)));
    }
}

void NotifyActivationMoved(Window* from, Window* to) {
    WindowAccessibleTree* tree = WatchedTree();
    if (tree == nullptr) {
        return;
    }
    // Deactivation is reported before activation, and dead windows are skipped.
    if (IsAlive(from)) {
        tree->Emit(Event(AccessibleEvent::Type::WindowDeactivated, AccessibleIdOf(*from)));
    }
    if (IsAlive(to)) {
        tree->Emit(Event(AccessibleEvent::Type::WindowActivated, AccessibleIdOf(*to)));
    }
}

void NotifyWindowShown(Window& topLevel, bool shown) {
    WindowAccessibleTree* tree = WatchedTree();
    // A window without a surface produces no event; the offset carries the window's place among
    // the shown top-level windows.
    if (tree == nullptr || topLevel.top->surface == 0) {
        return;
    }
    tree->Emit(Event(shown ? AccessibleEvent::Type::WindowShown : AccessibleEvent::Type::WindowHidden,
                     AccessibleIdOf(topLevel),
                     [&](AccessibleEvent& event) { event.offset = IndexAmongShown(topLevel); }));
}

void NotifyMenuHighlight(Window& popup, int from, int to) {
    WindowAccessibleTree* tree = WatchedTree();
    if (tree == nullptr) {
        return;
    }
    using Type = AccessibleEvent::Type;
    // Item indices are converted into part ids starting at kFirstItemPart, and a negative index
    // means no item. The old item is deselected and loses focus before the new one is selected and
    // gains it.
    if (from >= 0) {
        const AccessibleId item = AccessibleIdOf(popup, kFirstItemPart + static_cast<AccessibleId>(from));
        tree->Emit(Event(Type::StateChanged, item, [&](AccessibleEvent& event) {
            event.state = kAccessibleSelected;
            event.on = false;
        }));
        tree->Emit(Event(Type::FocusLost, item));
    }
    if (to >= 0) {
        const AccessibleId item = AccessibleIdOf(popup, kFirstItemPart + static_cast<AccessibleId>(to));
        tree->Emit(Event(Type::StateChanged, item, [&](AccessibleEvent& event) {
            event.state = kAccessibleSelected;
            event.on = true;
        }));
        tree->Emit(Event(Type::FocusGained, item));
    }
}

void PerformAccessibleClick(Window& window, AccessibleId part) {
    WindowSystem& system = WindowSystem::Current();
    Window& topLevel = *window.Root();
    // Nothing happens for a hidden window or one whose top-level window has no surface.
    if (!window.IsVisible() || topLevel.top->surface == 0) {
        return;
    }
    if (part == 0) {
        // The press and release of the mouse at the control's centre: it takes the focus, and
        // whatever reads where the mouse was clicked finds the control.
        const RECT rect = WindowRectInFramebuffer(window);
        SendMouse(system, topLevel, CRect(rect).CenterPoint());
        return;
    }
    // Parts other than 0 are item indices counted from kFirstItemPart.
    const int index = static_cast<int>(part - kFirstItemPart);
    if (window.kind == WindowKind::PopupMenu) {
        // The item's centre is in the popup's client coordinates, so the client origin is added to
        // reach framebuffer coordinates.
        const POINT centre = PopupItemCentre(window, index);
        const POINT origin = ClientOriginInFramebuffer(window);
        SendMouse(system, topLevel, POINT{origin.x + centre.x, origin.y + centre.y});
    } else if (window.top != nullptr && window.top->menuBar != nullptr && index >= 0 &&
               index < static_cast<int>(window.top->menuBar->items.size()) && window.IsEnabled()) {
        // A menu bar item is opened only for a valid index on an enabled window; any other part
        // does nothing.
        OpenMenuBarItem(window, index);
    }
}

}  // namespace window_system
