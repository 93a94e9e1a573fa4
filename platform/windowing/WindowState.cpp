// Changes of a window's state: text, styles, place, visibility, enabling, focus and capture.
#include <algorithm>
#include <optional>

#include "platform/backend/Backend.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/Caption.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowSystem.h"

namespace window_system {

// --- State ----------------------------------------------------------------------------------

[[gnu::hot]] void SetText(Window& window, const CString& text) {
    // The scope spans the whole change, so readers of the accessible tree get the new text.
    AccessibleChangeScope change(window);
    window.text = text;
    if (window.kind == WindowKind::Edit) {
        // Edit state goes back to its defaults, since it described the old text.
        window.edit = EditState{};
    }
    if (window.IsTopLevel()) {
        if (window.top->surface != 0) {
            // The title reaches the window manager only once a surface exists; Show passes the
            // text when it creates one.
            WindowSystem::Current().GetBackend().SetSurfaceTitle(window.top->surface, text.ToUtf8());
        }
        // A top-level window's text appears only in its caption, so the client area is left alone.
        if (caption::IsDrawn(window)) {
            InvalidateFrame(&window);
        }
        return;
    }
    // New text changes what the control shows, not its edges.
    const RECT client = ClientRect(window);
    Invalidate(&window, &client, true);
}

void SetStyle(Window& window, DWORD style) {
    const bool wasVisible = (window.style & WS_VISIBLE) != 0;
    const bool visible = (style & WS_VISIBLE) != 0;
    {
        // The scope closes before Show, which opens its own scope for controls.
        AccessibleChangeScope change(window);  // Show tells its own part
        // The old visibility bit is kept so that Show below still sees a change and does its work.
        // Show returns early when the bit already matches.
        window.style = style & ~WS_VISIBLE;
        window.style |= wasVisible ? WS_VISIBLE : 0;
    }
    if (wasVisible != visible) {
        Show(window, visible);
    }
    Invalidate(&window, nullptr, true);
}

void SetExStyle(Window& window, DWORD exStyle) {
    // Edge styles change the insets, so the frame and the whole client area are repainted.
    window.exStyle = exStyle;
    Invalidate(&window, nullptr, true);
}

void Move(Window& window, const RECT& rect, bool repaint) {
    AccessibleChangeScope change(window);
    if (window.IsTopLevel()) {
        // Only a change of width or height counts as a resize; a pure move keeps the framebuffer
        // and its contents.
        const bool resized = (rect.right - rect.left) != (window.rect.right - window.rect.left) ||
                             (rect.bottom - rect.top) != (window.rect.bottom - window.rect.top);
        const RECT old = window.rect;
        window.rect = rect;
        Backend& backend = WindowSystem::Current().GetBackend();
        if (resized && window.top->surface != 0) {
            // A shown window gets a framebuffer of its new size at once, all of it drawn again.
            window.top->framebuffer = Image(rect.right - rect.left, rect.bottom - rect.top);
            backend.ResizeSurface(window.top->surface, rect.right - rect.left, rect.bottom - rect.top);
            if (rect.left != old.left || rect.top != old.top) {
                backend.MoveSurface(window.top->surface, rect.left, rect.top);
            }
            AddDamage(window, RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top});
        } else if (resized) {
            // A hidden window drops its stale framebuffer; Show allocates one that matches
            // window.rect.
            window.top->framebuffer = Image();  // made at the new size when shown
        } else if (window.top->surface != 0) {
            backend.MoveSurface(window.top->surface, rect.left, rect.top);
        }
        Invalidate(&window, nullptr, true);
        return;
    }
    const RECT old = window.rect;
    window.rect = rect;
    // With repaint false or a hidden control, only the rectangle changes and nothing is
    // invalidated.
    if (repaint && (window.style & WS_VISIBLE) != 0) {
        // The old place is invalidated in the parent's client coordinates, where window.rect
        // lives, so whatever the control covered gets drawn again.
        Invalidate(window.parent, &old, true);
        Invalidate(&window, nullptr, true);
    }
}

// This is the inverse of ClientRect: a 200x150 client with 2-pixel insets and a 20-pixel menu bar
// makes a 204x174 window, keeping the top-left corner.
void SetClientSize(Window& topLevel, SIZE client) {
    const RECT insets = EdgeInsets(topLevel);
    const int width = client.cx + insets.left + insets.right;
    const int height = client.cy + insets.top + insets.bottom + MenuBarHeight(topLevel);
    Move(topLevel, RECT{topLevel.rect.left, topLevel.rect.top, topLevel.rect.left + width, topLevel.rect.top + height},
         true);
}

void Show(Window& window, bool visible) {
    const bool wasVisible = (window.style & WS_VISIBLE) != 0;
    if (wasVisible == visible) {
        return;
    }
    WindowSystem& system = WindowSystem::Current();
    // A control's showing is told as a change of its states; a top-level window's as its coming
    // and going among the application's windows.
    std::optional<AccessibleChangeScope> change;
    if (!window.IsTopLevel()) {
        change.emplace(window);
    }
    if (visible) {
        window.style |= WS_VISIBLE;
    } else {
        window.style &= ~WS_VISIBLE;
    }
    if (window.IsTopLevel()) {
        Backend& backend = system.GetBackend();
        if (visible) {
            // A window that stays hidden (the main window behind the start-up prompt) costs no
            // framebuffer; drawing into it clips to nothing until then.
            const int width = window.rect.right - window.rect.left;
            const int height = window.rect.bottom - window.rect.top;
            // The framebuffer is reallocated only when its size no longer matches window.rect.
            if (window.top->framebuffer.Width() != width || window.top->framebuffer.Height() != height) {
                window.top->framebuffer = Image(width, height);
            }
            // The surface is created once, the first time the window is shown; later shows reuse
            // it.
            if (window.top->surface == 0) {
                SurfaceDescription description;
                description.title = window.text.ToUtf8();
                description.x = window.rect.left;
                description.y = window.rect.top;
                description.width = window.rect.right - window.rect.left;
                description.height = window.rect.bottom - window.rect.top;
                description.decorated = IsDecorated(window);
                description.closeBox = (window.style & WS_SYSMENU) != 0;
                description.minimizeBox = (window.style & WS_MINIMIZEBOX) != 0;
                // A dialog marked WS_EX_APPWINDOW is described as an ordinary window.
                description.dialog = window.kind == WindowKind::Dialog && (window.exStyle & WS_EX_APPWINDOW) == 0;
                description.owner = window.owner != nullptr ? window.owner->Root()->top->surface : 0;
                description.popup = window.kind == WindowKind::PopupMenu;
                description.icon = window.top->bigIcon != nullptr ? window.top->bigIcon : window.top->smallIcon;
                window.top->surface = backend.CreateSurface(description);
                // The system menu is announced only after the surface exists for it to attach to.
                if (Menu* systemMenu = (window.style & WS_SYSMENU) != 0 ? SystemMenu(window) : nullptr) {
                    MenuChanged(*systemMenu);
                }
            }
            Invalidate(&window, nullptr, true);
            backend.ShowSurface(window.top->surface, true);
            NotifyWindowShown(window, true);
            // Disabled windows and popup menus are shown without taking activation.
            if (window.IsEnabled() && window.kind != WindowKind::PopupMenu) {
                system.Activate(&window);
            }
        } else if (window.top->surface != 0) {
            // Listeners are told before the surface disappears.
            NotifyWindowShown(window, false);
            backend.ShowSurface(window.top->surface, false);
        }
    } else if (visible) {
        Invalidate(&window, nullptr, true);
    } else {
        // A hidden control leaves a hole that the parent must paint over.
        Invalidate(window.parent, &window.rect, true);
    }
    change.reset();
    Send(&window, WM_SHOWWINDOW, visible ? TRUE : FALSE);
}

void Enable(Window& window, bool enable) {
    const bool wasEnabled = (window.style & WS_DISABLED) == 0;
    if (wasEnabled == enable) {
        return;
    }
    AccessibleChangeScope change(window);
    if (enable) {
        window.style &= ~WS_DISABLED;
    } else {
        window.style |= WS_DISABLED;
    }
    Send(&window, WM_ENABLE, enable ? TRUE : FALSE);
    // Only controls are repainted; a top-level window's look is not redrawn here.
    if (!window.IsTopLevel()) {
        Invalidate(&window, nullptr, true);
    }
}

[[gnu::hot]] Window* GetFocus() {
    WindowSystem* system = WindowSystem::CurrentOrNull();
    // Null when no window system is installed, instead of asserting as Current() does.
    return system != nullptr ? system->focus : nullptr;
}

void SetFocus(Window* window) {
    WindowSystem& system = WindowSystem::Current();
    // A dead window is ignored, but null is accepted and clears the focus.
    if (window != nullptr && !system.IsAlive(window)) {
        return;
    }
    Window* old = system.focus;
    if (old == window) {
        return;
    }
    system.focus = window;
    if (window != nullptr) {
        // The root remembers the window so Activate can give focus back to it later.
        window->Root()->top->lastFocus = window;
    }
    if (system.IsAlive(old)) {
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window));
    }
    // The WM_KILLFOCUS handler may have moved the focus elsewhere, so WM_SETFOCUS goes out only if
    // this window still holds it.
    if (window != nullptr && system.focus == window) {
        Send(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
    }
    if (system.focus == window) {
        NotifyFocusMoved(old, window);
    }
}

Window* GetCapture() {
    WindowSystem* system = WindowSystem::CurrentOrNull();
    return system != nullptr ? system->capture : nullptr;
}

void SetCapture(Window* window) { WindowSystem::Current().capture = window; }

void ReleaseCapture() {
    WindowSystem& system = WindowSystem::Current();
    Window* old = system.capture;
    // Capture is cleared before WM_CAPTURECHANGED, so the handler already sees no capture.
    system.capture = nullptr;
    if (system.IsAlive(old)) {
        Send(old, WM_CAPTURECHANGED);
    }
}

bool IsKeyDown(UINT virtualKey) {
    WindowSystem* system = WindowSystem::CurrentOrNull();
    if (system == nullptr) {
        return false;
    }
    // Only Shift, Control and Alt are tracked, from the modifiers of the last input; every other
    // key reads as up.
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

std::string Describe(const Window& window) {
    // The window's text plus each non-empty static child's text, joined with " | "; popup menus
    // get a fixed description instead.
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
