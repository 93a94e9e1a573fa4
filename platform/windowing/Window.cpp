// Window records: the tree of windows, their making and destruction, and sending messages.
#include "platform/windowing/Window.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/ClassProcedures.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/WindowSystem.h"

// The body runs before the members are destroyed, so the owned wrapper is told to forget the
// window while both still exist; the wrapper itself is then freed along with the record.
Window::~Window() {
    if (wrapper != nullptr) {
        wrapper->ForgetWindow();
    }
}

// The attached pointer is cleared before the object is called, so any message sent during
// ForgetWindow or PostNcDestroy goes to the class procedure instead of back to the object.
// PostNcDestroy always comes after ForgetWindow. The wrapper stays owned by the record and is only
// told to forget the window.
void Window::DetachObjects() {
    if (attached != nullptr) {
        WindowObject* object = attached;
        attached = nullptr;
        object->ForgetWindow();
        object->PostNcDestroy();
    }
    if (wrapper != nullptr) {
        wrapper->ForgetWindow();
    }
}

// Follows parent links to the top-level window; a top-level window returns itself.
[[gnu::hot]] Window* Window::Root() {
    Window* window = this;
    while (window->parent != nullptr) {
        window = window->parent;
    }
    return window;
}

const Window* Window::Root() const {
    const Window* window = this;
    while (window->parent != nullptr) {
        window = window->parent;
    }
    return window;
}

// Fails at the first window on the parent chain that lacks WS_VISIBLE, so a visible child of a
// hidden dialog counts as hidden.
[[gnu::hot]] bool Window::IsVisible() const {
    for (const Window* window = this; window != nullptr; window = window->parent) {
        if ((window->style & WS_VISIBLE) == 0) {
            return false;
        }
    }
    return true;
}

bool Window::IsEnabled() const {
    for (const Window* window = this; window != nullptr; window = window->parent) {
        if ((window->style & WS_DISABLED) != 0) {
            return false;
        }
    }
    return true;
}

bool Window::IsPushButtonLike() const {
    if (kind != WindowKind::Button) {
        return false;
    }
    const DWORD type = ButtonType();
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

namespace window_system {

// --- Tree -----------------------------------------------------------------------------------

[[gnu::hot]] bool IsAlive(const Window* window) {
    // With no current window system, no window counts as alive.
    WindowSystem* system = WindowSystem::CurrentOrNull();
    return system != nullptr && system->IsAlive(window);
}

// Searches only direct children, in template order, so when ids repeat the first one wins.
[[gnu::hot]] Window* FindChild(const Window& parent, int id) {
    for (const auto& child : parent.children) {
        if (child->id == id) {
            return child.get();
        }
    }
    return nullptr;
}

// The client rectangle starts at (0, 0) and child rectangles are in the parent's client pixels, so
// both tests use the same point. Children overlapping the point are tried in list order, hidden
// ones included.
Window* ChildFromPoint(Window& parent, POINT clientPoint) {
    if (!CRect(ClientRect(parent)).PtInRect(clientPoint)) {
        return nullptr;
    }
    for (const auto& child : parent.children) {
        if (CRect(child->rect).PtInRect(clientPoint)) {
            return child.get();
        }
    }
    return &parent;
}

// Each step moves the point into the hit child's client pixels. For a child at left 10 with a
// 2-pixel edge, x 15 becomes 15 - 10 - 2 = 3. The loop ends at the first window with no qualifying
// child under the point.
Window* InputTargetFromPoint(Window& topLevel, POINT clientPoint) {
    Window* window = &topLevel;
    POINT point = clientPoint;
    for (;;) {
        Window* hit = nullptr;
        for (const auto& child : window->children) {
            if ((child->style & WS_VISIBLE) == 0 || !CRect(child->rect).PtInRect(point)) {
                continue;
            }
            // Statics and group boxes let the mouse through to what lies below them.
            if (child->kind == WindowKind::Static || child->IsGroupBox()) {
                continue;
            }
            hit = child.get();
            break;
        }
        if (hit == nullptr) {
            return window;
        }
        const RECT insets = EdgeInsets(*hit);
        point = POINT{point.x - hit->rect.left - insets.left, point.y - hit->rect.top - insets.top};
        window = hit;
    }
}

// The control must be among its parent's children. For siblings A (WS_GROUP), B, C (WS_GROUP), D:
// B walks back to A and collects A and B, stopping at C; D collects C and D.
std::vector<Window*> GroupOf(Window& control) {
    std::vector<Window*> group;
    if (control.parent == nullptr) {
        return group;
    }
    auto& siblings = control.parent->children;
    auto position = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const std::unique_ptr<Window>& each) { return each.get() == &control; });
    auto start = position;
    while (start != siblings.begin() && ((*start)->style & WS_GROUP) == 0) {
        --start;
    }
    for (auto each = start; each != siblings.end(); ++each) {
        if (each != start && ((*each)->style & WS_GROUP) != 0) {
            break;
        }
        group.push_back(each->get());
    }
    return group;
}

Window* CreateWindowRecord(WindowKind kind, const CString& text, DWORD style, DWORD exStyle, const RECT& rect,
                           Window* parent, Window* owner, int id) {
    WindowSystem& system = WindowSystem::Current();
    auto record = std::make_unique<Window>();
    Window* window = record.get();
    window->serial = system.NextSerial();
    window->kind = kind;
    window->text = text;
    window->style = style;
    window->exStyle = exStyle;
    window->rect = rect;
    window->parent = parent;
    window->owner = owner;
    window->id = id;
    window->update = ClientRect(*window);
    // Marked alive before it joins the tree, so any Send reached from here does not drop messages
    // for it.
    system.MarkAlive(window);
    if (parent != nullptr) {
        parent->children.push_back(std::move(record));
    } else {
        window->top = std::make_unique<TopLevelState>();  // its framebuffer comes when first shown
        system.AddTopLevel(std::move(record));
    }
    window->update = ClientRect(*window);
    // A new window starts with its whole client area invalid and asks for a paint pass that
    // reaches it.
    RequestPaintOf(*window);
    return window;
}

namespace {

// Children are handled first, so every descendant is detached and dead before its parent.
void MarkSubtreeDead(Window& window) {
    for (const auto& child : window.children) {
        MarkSubtreeDead(*child);
    }
    window.DetachObjects();
    WindowSystem::Current().MarkDead(&window);
}

}  // namespace

void DestroyWindowRecord(Window* window) {
    WindowSystem& system = WindowSystem::Current();
    // The destroying flag stops a second destruction started while this one runs, for example from
    // a WM_DESTROY handler.
    if (!system.IsAlive(window) || window->destroying) {
        return;
    }
    window->destroying = true;
    if (window->IsTopLevel() && (window->style & WS_VISIBLE) != 0) {
        NotifyWindowShown(*window, false);
    }
    // Windows owned by this one go first, as the classic system destroys them with their owner.
    for (bool found = true; found;) {
        found = false;
        for (const auto& other : system.TopLevels()) {
            if (other->owner == window && !other->destroying) {
                DestroyWindowRecord(other.get());
                found = true;
                break;
            }
        }
    }
    Send(window, WM_DESTROY);
    // If handling WM_DESTROY has left the window dead, nothing more is done.
    if (!system.IsAlive(window)) {
        return;
    }
    MarkSubtreeDead(*window);
    if (window->parent != nullptr) {
        Window* parent = window->parent;
        const RECT area = window->rect;
        auto& siblings = parent->children;
        auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [window](const std::unique_ptr<Window>& each) { return each.get() == window; });
        // The record leaves the sibling list but lives in this local until the function returns.
        // The parent's old area is invalidated with erase so that its background shows where the
        // child was.
        std::unique_ptr<Window> record = std::move(*found);
        siblings.erase(found);
        if ((record->style & WS_VISIBLE) != 0) {
            Invalidate(parent, &area, true);
        }
        return;
    }
    if (window->top->surface != 0) {
        system.GetBackend().DestroySurface(window->top->surface);
    }
    Window* owner = window->owner;
    // The top-level record is freed when this local goes out of scope. The owner is activated only
    // when nothing else became active and the owner is still alive and enabled.
    std::unique_ptr<Window> record = system.TakeTopLevel(window);
    if (system.active == nullptr && system.IsAlive(owner) && owner->IsEnabled()) {
        system.Activate(owner);
    }
}

// --- Messages -------------------------------------------------------------------------------

[[gnu::hot]] LRESULT Send(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A dead window gets 0. An attached object's WindowProc takes the message instead of the class
    // procedure.
    if (!IsAlive(window)) {
        return 0;
    }
    if (window->attached != nullptr) {
        return window->attached->WindowProc(message, wParam, lParam);
    }
    return CallClassProcedure(*window, message, wParam, lParam);
}

void Post(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowSystem& system = WindowSystem::Current();
    MSG posted;
    posted.hwnd = window;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    // Stamped with the cursor position at the time of posting, not at the time of delivery.
    posted.pt = system.cursor;
    system.Post(posted);
}

void NotifyParent(Window& control, UINT code) {
    // wParam carries the id in its low word and the code in its high word, and lParam carries the
    // control. A top-level window has no parent, so nothing is sent.
    if (control.parent != nullptr) {
        Send(control.parent, WM_COMMAND, MAKEWPARAM(control.id, static_cast<int>(code)),
             reinterpret_cast<LPARAM>(&control));
    }
}

}  // namespace window_system
