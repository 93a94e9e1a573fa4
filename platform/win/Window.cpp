// Window records: geometry, the tree, invalidation, drawing targets and changes of state.
#include "platform/win/Window.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/win/DC.h"
#include "platform/win/Menu.h"
#include "platform/win/MenuBar.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/Wnd.h"

namespace {

// An empty overlap becomes the all-zero rect. {0,0,10,10} and {5,5,20,20} give {5,5,10,10}, while
// {0,0,10,10} and {10,0,20,10} only touch, so they give {}.
RECT Intersect(const RECT& first, const RECT& second) {
    RECT result{std::max(first.left, second.left), std::max(first.top, second.top),
                std::min(first.right, second.right), std::min(first.bottom, second.bottom)};
    if (result.right <= result.left || result.bottom <= result.top) {
        return RECT{};
    }
    return result;
}

// An empty side is ignored, so an empty result from Intersect never stretches the box to the
// origin. Otherwise it is the bounding box: {0,0,5,5} and {10,10,12,12} give {0,0,12,12}.
RECT Union(const RECT& first, const RECT& second) {
    if (CRect(first).IsRectEmpty()) {
        return second;
    }
    if (CRect(second).IsRectEmpty()) {
        return first;
    }
    return RECT{std::min(first.left, second.left), std::min(first.top, second.top),
                std::max(first.right, second.right), std::max(first.bottom, second.bottom)};
}

RECT Offset(RECT rect, int dx, int dy) {
    CRect moved(rect);
    moved.OffsetRect(dx, dy);
    return moved;
}

// Every bit of WS_CAPTION must be set; a window with only some of them counts as undecorated.
bool IsDecorated(const Window& topLevel) { return (topLevel.style & WS_CAPTION) == WS_CAPTION; }

// An edit's thin border is drawn as the sunken client edge, as dialogs with the 3-D look do.
bool BorderIsClientEdge(const Window& window) { return window.kind == WindowKind::Edit; }

// Damage builds up on the top-level window in framebuffer coordinates, as the union of everything
// drawn.
void MarkDamage(Window& window, const RECT& framebufferRect) { window_system::AddDamage(*window.Root(), framebufferRect); }

}  // namespace

// A wrapper that outlives its record is left with a null m_hWnd instead of a dangling pointer.
Window::~Window() {
    if (wrapper != nullptr) {
        wrapper->m_hWnd = nullptr;
    }
}

// The record stops pointing at the attached object before PostNcDestroy runs on it, and the
// object's m_hWnd is already null by then.
void Window::DetachObjects() {
    if (attached != nullptr) {
        CWnd* object = attached;
        attached = nullptr;
        object->m_hWnd = nullptr;
        object->PostNcDestroy();
    }
    if (wrapper != nullptr) {
        wrapper->m_hWnd = nullptr;
    }
}

Window* Window::Root() {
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

// A window counts as visible only when it and every one of its ancestors has WS_VISIBLE.
bool Window::IsVisible() const {
    for (const Window* window = this; window != nullptr; window = window->parent) {
        if ((window->style & WS_VISIBLE) == 0) {
            return false;
        }
    }
    return true;
}

// One disabled ancestor disables every window below it.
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

// --- Geometry -------------------------------------------------------------------------------

RECT EdgeInsets(const Window& window) {
    // The widths add up on all four sides. A modal frame is 2 and WS_BORDER is 1, but on an edit
    // WS_BORDER counts 2 as the client edge, and only when WS_EX_CLIENTEDGE does not already give
    // those 2. A static edge is 1 and a client edge is 2. An edit with WS_BORDER |
    // WS_EX_CLIENTEDGE is 2, and a button with WS_BORDER | WS_EX_STATICEDGE is 2.
    if (window.IsTopLevel() && (IsDecorated(window) || window.kind == WindowKind::PopupMenu)) {
        return RECT{};  // the window manager draws the frame; popups draw their own
    }
    int width = 0;
    if ((window.exStyle & WS_EX_DLGMODALFRAME) != 0) {
        width += 2;
    }
    const bool clientEdge = (window.exStyle & WS_EX_CLIENTEDGE) != 0;
    if ((window.style & WS_BORDER) != 0) {
        if (!BorderIsClientEdge(window)) {
            width += 1;
        } else if (!clientEdge) {
            width += 2;
        }
    }
    if ((window.exStyle & WS_EX_STATICEDGE) != 0) {
        width += 1;
    }
    if (clientEdge) {
        width += 2;
    }
    return RECT{width, width, width, width};
}

int MenuBarHeight(const Window& topLevel) { return menu_bar::Height(topLevel); }

// Always has its origin at 0,0. Only a top-level window loses the menu bar's height. A 200×100
// top-level with a modal frame (2) and a 20-pixel menu bar gives {0,0,196,76}, and sizes below
// zero clamp to 0.
RECT ClientRect(const Window& window) {
    const RECT insets = EdgeInsets(window);
    const int menu = window.IsTopLevel() ? MenuBarHeight(window) : 0;
    const int width = (window.rect.right - window.rect.left) - insets.left - insets.right;
    const int height = (window.rect.bottom - window.rect.top) - insets.top - insets.bottom - menu;
    return RECT{0, 0, std::max(width, 0), std::max(height, 0)};
}

// A child's rect is in its parent's client coordinates, so its client origin is the parent's
// client origin plus rect.left/top plus its own insets, found by recursing up to the root.
POINT ClientOriginInFramebuffer(const Window& window) {
    const RECT insets = EdgeInsets(window);
    if (window.IsTopLevel()) {
        return POINT{insets.left, insets.top + MenuBarHeight(window)};
    }
    const POINT parentOrigin = ClientOriginInFramebuffer(*window.parent);
    return POINT{parentOrigin.x + window.rect.left + insets.left, parentOrigin.y + window.rect.top + insets.top};
}

// A top-level window's framebuffer holds its whole window rect, starting at 0,0.
RECT WindowRectInFramebuffer(const Window& window) {
    if (window.IsTopLevel()) {
        return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
    }
    const POINT parentOrigin = ClientOriginInFramebuffer(*window.parent);
    return Offset(window.rect, parentOrigin.x, parentOrigin.y);
}

// The backend's surface position wins when there is a surface and a running window system;
// otherwise the window's own rect gives the position.
POINT FramebufferOriginOnScreen(const Window& topLevel) {
    if (topLevel.top->surface != 0) {
        if (WindowSystem* system = WindowSystem::CurrentOrNull()) {
            return system->GetBackend().SurfaceOrigin(topLevel.top->surface);
        }
    }
    return POINT{topLevel.rect.left, topLevel.rect.top};
}

POINT ClientOriginOnScreen(const Window& window) {
    const POINT framebuffer = FramebufferOriginOnScreen(*window.Root());
    const POINT client = ClientOriginInFramebuffer(window);
    return POINT{framebuffer.x + client.x, framebuffer.y + client.y};
}

RECT WindowRectOnScreen(const Window& window) {
    const POINT framebuffer = FramebufferOriginOnScreen(*window.Root());
    return Offset(WindowRectInFramebuffer(window), framebuffer.x, framebuffer.y);
}

// The client area is cut down by the client area of each ancestor, so a child that sticks out of
// its parent is clipped. A hidden window or ancestor gives an empty rect.
RECT VisibleClientInFramebuffer(const Window& window) {
    if (!window.IsVisible()) {
        return RECT{};
    }
    const POINT origin = ClientOriginInFramebuffer(window);
    RECT visible = Offset(ClientRect(window), origin.x, origin.y);
    for (const Window* ancestor = window.parent; ancestor != nullptr; ancestor = ancestor->parent) {
        const POINT ancestorOrigin = ClientOriginInFramebuffer(*ancestor);
        visible = Intersect(visible, Offset(ClientRect(*ancestor), ancestorOrigin.x, ancestorOrigin.y));
    }
    return visible;
}

// --- Drawing targets ------------------------------------------------------------------------

namespace {

DrawTarget TargetOf(Window& window) {
    DrawTarget target;
    target.framebuffer = &window.Root()->top->framebuffer;
    target.origin = ClientOriginInFramebuffer(window);
    target.clip = VisibleClientInFramebuffer(window);
    return target;
}

}  // namespace

// Outside a paint cycle the whole visible client is marked as damaged up front, since anything in
// it may be drawn.
DrawTarget ClientDrawTarget(Window* window) {
    if (!IsAlive(window)) {
        return DrawTarget{};
    }
    DrawTarget target = TargetOf(*window);
    MarkDamage(*window, target.clip);
    return target;
}

// The erase context lives only for the Send, so WM_ERASEBKGND handlers must not keep it. The
// update region is cleared before painting starts, so any invalidation made while painting is kept
// for the next paint.
DrawTarget BeginPaint(Window* window) {
    if (!IsAlive(window)) {
        return DrawTarget{};
    }
    DrawTarget target = TargetOf(*window);
    if (window->eraseRequested) {
        window->eraseRequested = false;
        CDC eraseContext(target.framebuffer, target.origin, target.clip);
        Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&eraseContext));
    }
    window->update = RECT{};
    window->painting = true;
    MarkDamage(*window, target.clip);
    return target;
}

void EndPaint(Window* window) {
    if (IsAlive(window)) {
        window->painting = false;
    }
}

void AddDamage(Window& topLevel, const RECT& framebufferRect) {
    topLevel.top->damage = Union(topLevel.top->damage, framebufferRect);
}

// --- Invalidation ---------------------------------------------------------------------------

void Invalidate(Window* window, const RECT* rect, bool erase) {
    if (!IsAlive(window)) {
        return;
    }
    const RECT client = ClientRect(*window);
    const RECT part = rect != nullptr ? Intersect(*rect, client) : client;
    if (rect == nullptr) {
        window->ncInvalid = true;
        if (window->IsTopLevel()) {
            window->top->frameInvalid = true;
        }
    }
    if (!CRect(part).IsRectEmpty()) {
        window->update = Union(window->update, part);
        window->eraseRequested = window->eraseRequested || erase;
        // Dialogs do not clip their children, so whatever the parent paints there must be
        // painted over by the children again.
        for (const auto& child : window->children) {
            // child->rect and `part` are both in this window's client coordinates, and an
            // overlapping child is invalidated whole.
            if (!CRect(Intersect(child->rect, part)).IsRectEmpty()) {
                Invalidate(child.get(), nullptr, erase);
            }
        }
    }
    WindowSystem::Current().RequestPaint();
}

// Marks only the non-client part; the client update region stays as it is.
void InvalidateFrame(Window* window) {
    if (!IsAlive(window)) {
        return;
    }
    window->ncInvalid = true;
    if (window->IsTopLevel()) {
        window->top->frameInvalid = true;
    }
    WindowSystem::Current().RequestPaint();
}

// Clears the client update and the erase request but leaves ncInvalid set.
void Validate(Window* window) {
    if (IsAlive(window)) {
        window->update = RECT{};
        window->eraseRequested = false;
    }
}

// --- Tree -----------------------------------------------------------------------------------

bool IsAlive(const Window* window) {
    WindowSystem* system = WindowSystem::CurrentOrNull();
    return system != nullptr && system->IsAlive(window);
}

// Searches direct children only and returns the first one with the id.
Window* FindChild(const Window& parent, int id) {
    for (const auto& child : parent.children) {
        if (child->id == id) {
            return child.get();
        }
    }
    return nullptr;
}

// A point outside the client gives nullptr. Hidden children and statics can be hit, and the first
// child in creation order wins. A point on no child gives the parent itself.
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

// Descends one level per hit, turning the point into the hit's client coordinates. With a child
// rect starting at 10,20 and insets of 2, the point 15,25 becomes 3,3. Hidden children are
// skipped, but disabled ones still take the hit.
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

// A group runs from the nearest sibling at or before the control that has WS_GROUP (or from the
// first sibling) up to, but not including, the next sibling with WS_GROUP. For siblings
// A(WS_GROUP), B, C, D(WS_GROUP), the group of C is A, B, C, whatever their kind or visibility.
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

// The window is marked alive before it joins the tree. A top-level window gets its own framebuffer
// the size of its window rect, and the whole client area starts out invalid so that the first
// paint draws everything.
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
    system.MarkAlive(window);
    if (parent != nullptr) {
        parent->children.push_back(std::move(record));
    } else {
        window->top = std::make_unique<TopLevelState>();
        window->top->framebuffer = Image(rect.right - rect.left, rect.bottom - rect.top);
        system.AddTopLevel(std::move(record));
    }
    window->update = ClientRect(*window);
    system.RequestPaint();
    return window;
}

namespace {

// Children go first, so each object is detached and marked dead from the leaves up.
void MarkSubtreeDead(Window& window) {
    for (const auto& child : window.children) {
        MarkSubtreeDead(*child);
    }
    window.DetachObjects();
    WindowSystem::Current().MarkDead(&window);
}

}  // namespace

// `destroying` stops re-entry while WM_DESTROY handlers or owned windows call back in here.
void DestroyWindowRecord(Window* window) {
    WindowSystem& system = WindowSystem::Current();
    if (!system.IsAlive(window) || window->destroying) {
        return;
    }
    window->destroying = true;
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
    // A WM_DESTROY handler may already have destroyed this window.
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
        // The record is freed, with its whole subtree, when `record` goes out of scope at the
        // return, after the parent has been invalidated.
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
    // The top-level record is freed at the end of the function. The owner is activated only when
    // no window is active and the owner is still alive and enabled.
    std::unique_ptr<Window> record = system.TakeTopLevel(window);
    if (system.active == nullptr && system.IsAlive(owner) && owner->IsEnabled()) {
        system.Activate(owner);
    }
}

// --- Messages -------------------------------------------------------------------------------

LRESULT Send(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsAlive(window)) {
        return 0;
    }
    if (window->attached != nullptr) {
        return window->attached->WindowProc(message, wParam, lParam);
    }
    return CallClassProcedure(*window, message, wParam, lParam);
}

// Queued with the cursor position as it is at the moment of posting.
void Post(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowSystem& system = WindowSystem::Current();
    MSG posted;
    posted.hwnd = window;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    posted.pt = system.cursor;
    system.Post(posted);
}

// The control id goes in the low word and the code in the high word: id 1001 (0x3E9) with code 5
// gives wParam 0x000503E9. lParam is the control's record.
void NotifyParent(Window& control, UINT code) {
    if (control.parent != nullptr) {
        Send(control.parent, WM_COMMAND, MAKEWPARAM(control.id, static_cast<int>(code)),
             reinterpret_cast<LPARAM>(&control));
    }
}

// --- State ----------------------------------------------------------------------------------

void SetText(Window& window, const CString& text) {
    window.text = text;
    if (window.kind == WindowKind::Edit) {
        window.edit = EditState{};
    }
    if (window.IsTopLevel()) {
        if (window.top->surface != 0) {
            WindowSystem::Current().GetBackend().SetSurfaceTitle(window.top->surface, text.ToUtf8());
        }
        return;
    }
    Invalidate(&window, nullptr, true);
}

void SetStyle(Window& window, DWORD style) {
    const bool wasVisible = (window.style & WS_VISIBLE) != 0;
    const bool visible = (style & WS_VISIBLE) != 0;
    // WS_VISIBLE keeps its old value here, so Show sees the change and does the work of showing or
    // hiding.
    window.style = style & ~WS_VISIBLE;
    window.style |= wasVisible ? WS_VISIBLE : 0;
    if (wasVisible != visible) {
        Show(window, visible);
    }
    Invalidate(&window, nullptr, true);
}

void SetExStyle(Window& window, DWORD exStyle) {
    window.exStyle = exStyle;
    Invalidate(&window, nullptr, true);
}

// `repaint` matters only for child windows. A top-level window that changes size gets a new
// framebuffer and, if it had a surface, a new surface: WS_VISIBLE is cleared so that Show creates
// one again.
void Move(Window& window, const RECT& rect, bool repaint) {
    if (window.IsTopLevel()) {
        const bool resized = (rect.right - rect.left) != (window.rect.right - window.rect.left) ||
                             (rect.bottom - rect.top) != (window.rect.bottom - window.rect.top);
        window.rect = rect;
        Backend& backend = WindowSystem::Current().GetBackend();
        if (resized) {
            window.top->framebuffer = Image(rect.right - rect.left, rect.bottom - rect.top);
            if (window.top->surface != 0) {
                // The backend's surfaces keep their size, so a new size needs a new surface.
                backend.DestroySurface(window.top->surface);
                window.top->surface = 0;
                if ((window.style & WS_VISIBLE) != 0) {
                    window.style &= ~WS_VISIBLE;
                    Show(window, true);
                }
            }
        } else if (window.top->surface != 0) {
            backend.MoveSurface(window.top->surface, rect.left, rect.top);
        }
        Invalidate(&window, nullptr, true);
        return;
    }
    const RECT old = window.rect;
    window.rect = rect;
    // The old area in the parent and the window's new area are repainted.
    if (repaint && (window.style & WS_VISIBLE) != 0) {
        Invalidate(window.parent, &old, true);
        Invalidate(&window, nullptr, true);
    }
}

// A top-level window's surface is made on first show and owned by its owner's root surface. Popup
// menus are not activated when shown. A child that is hidden repaints the area it covered in its
// parent.
void Show(Window& window, bool visible) {
    const bool wasVisible = (window.style & WS_VISIBLE) != 0;
    if (wasVisible == visible) {
        return;
    }
    WindowSystem& system = WindowSystem::Current();
    if (visible) {
        window.style |= WS_VISIBLE;
    } else {
        window.style &= ~WS_VISIBLE;
    }
    if (window.IsTopLevel()) {
        Backend& backend = system.GetBackend();
        if (visible) {
            if (window.top->surface == 0) {
                SurfaceDescription description;
                description.title = window.text.ToUtf8();
                description.x = window.rect.left;
                description.y = window.rect.top;
                description.width = window.rect.right - window.rect.left;
                description.height = window.rect.bottom - window.rect.top;
                description.decorated = IsDecorated(window);
                description.owner = window.owner != nullptr ? window.owner->Root()->top->surface : 0;
                description.icon = window.top->bigIcon != nullptr ? window.top->bigIcon : window.top->smallIcon;
                window.top->surface = backend.CreateSurface(description);
            }
            Invalidate(&window, nullptr, true);
            backend.ShowSurface(window.top->surface, true);
            if (window.IsEnabled() && window.kind != WindowKind::PopupMenu) {
                system.Activate(&window);
            }
        } else if (window.top->surface != 0) {
            backend.ShowSurface(window.top->surface, false);
        }
    } else if (visible) {
        Invalidate(&window, nullptr, true);
    } else {
        Invalidate(window.parent, &window.rect, true);
    }
    Send(&window, WM_SHOWWINDOW, visible ? TRUE : FALSE);
}

// Only child windows are repainted; a top-level window gets just WM_ENABLE.
void Enable(Window& window, bool enable) {
    const bool wasEnabled = (window.style & WS_DISABLED) == 0;
    if (wasEnabled == enable) {
        return;
    }
    if (enable) {
        window.style &= ~WS_DISABLED;
    } else {
        window.style |= WS_DISABLED;
    }
    Send(&window, WM_ENABLE, enable ? TRUE : FALSE);
    if (!window.IsTopLevel()) {
        Invalidate(&window, nullptr, true);
    }
}

Window* GetFocus() {
    WindowSystem* system = WindowSystem::CurrentOrNull();
    return system != nullptr ? system->focus : nullptr;
}

// Passing nullptr removes the focus. A WM_KILLFOCUS handler may move the focus again, so
// WM_SETFOCUS goes out only if the focus is still on `window`.
void SetFocus(Window* window) {
    WindowSystem& system = WindowSystem::Current();
    if (window != nullptr && !system.IsAlive(window)) {
        return;
    }
    Window* old = system.focus;
    if (old == window) {
        return;
    }
    system.focus = window;
    if (window != nullptr) {
        // The root remembers the window that last had the focus in its tree.
        window->Root()->top->lastFocus = window;
    }
    if (system.IsAlive(old)) {
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window));
    }
    if (window != nullptr && system.focus == window) {
        Send(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
    }
}

Window* GetCapture() {
    WindowSystem* system = WindowSystem::CurrentOrNull();
    return system != nullptr ? system->capture : nullptr;
}

// Sends no message. ReleaseCapture clears the capture first, then tells the old holder with
// WM_CAPTURECHANGED.
void SetCapture(Window* window) { WindowSystem::Current().capture = window; }

void ReleaseCapture() {
    WindowSystem& system = WindowSystem::Current();
    Window* old = system.capture;
    system.capture = nullptr;
    if (system.IsAlive(old)) {
        Send(old, WM_CAPTURECHANGED);
    }
}

// Only Shift, Control and Alt are tracked; every other key reads as up.
bool IsKeyDown(UINT virtualKey) {
    WindowSystem* system = WindowSystem::CurrentOrNull();
    if (system == nullptr) {
        return false;
    }
    switch (virtualKey) {
    case VK_SHIFT:
        return (system->modifiers & BackendEvent::Shift) != 0;
    case VK_CONTROL:
        return (system->modifiers & BackendEvent::Control) != 0;
    case VK_MENU:
        return (system->modifiers & BackendEvent::Alt) != 0;
    default:
        return false;
    }
}

// The window's text followed by each non-empty static child, joined with " | ". A popup menu is
// always described as "popup menu".
std::string Describe(const Window& window) {
    std::string description = window.text.ToUtf8();
    for (const auto& child : window.children) {
        if (child->kind == WindowKind::Static && !child->text.IsEmpty()) {
            description += " | " + child->text.ToUtf8();
        }
    }
    if (window.kind == WindowKind::PopupMenu) {
        description = "popup menu";
    }
    return description;
}

}  // namespace window_system
