// Input routing: backend events become mouse, key and character messages for the right window,
// after the pre-translation of the windows they pass through.
#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/base/TextEncoding.h"
#include "platform/windowing/Caption.h"
#include "platform/windowing/MenuBar.h"
#include "platform/windowing/WindowSystem.h"

// Keys go first to the innermost living modal window that is not a popup menu, then to the active
// window if it is visible. Failing both, they go to the last visible top-level that is not a menu.
Window* WindowSystem::KeyboardTopLevel() const {
    for (auto frame = m_modalFrames.rbegin(); frame != m_modalFrames.rend(); ++frame) {
        Window* window = (*frame)->window;
        if (IsAlive(window) && window->kind != WindowKind::PopupMenu) {
            return window;
        }
    }
    if (IsAlive(active) && (active->style & WS_VISIBLE) != 0) {
        return active;
    }
    for (auto window = m_topLevels.rbegin(); window != m_topLevels.rend(); ++window) {
        if (((*window)->style & WS_VISIBLE) != 0 && (*window)->kind != WindowKind::PopupMenu) {
            return window->get();
        }
    }
    return nullptr;
}

// Walks the modal windows from the innermost out and returns the first one that is enabled, not a
// menu, and has `topLevel` in its owner chain, counting itself. For example, a message box owned
// by a dialog owned by `topLevel` is returned. With no such window, the result is `topLevel`
// itself.
Window* WindowSystem::LastActivePopup(Window* topLevel) const {
    for (auto frame = m_modalFrames.rbegin(); frame != m_modalFrames.rend(); ++frame) {
        Window* window = (*frame)->window;
        if (!IsAlive(window) || window->kind == WindowKind::PopupMenu || !window->IsEnabled()) {
            continue;
        }
        for (Window* owner = window; owner != nullptr; owner = owner->owner) {
            if (owner == topLevel) {
                return window;
            }
        }
    }
    return topLevel;
}

Window* WindowSystem::KeyboardTarget() const {
    Window* topLevel = KeyboardTopLevel();
    if (topLevel == nullptr) {
        return nullptr;
    }
    // Focus counts only when it lies under the chosen top-level. Focus left in a window behind a
    // modal dialog is passed over, and the keys go to the dialog itself.
    if (IsAlive(focus) && focus->Root() == topLevel) {
        return focus;
    }
    return topLevel;
}

[[gnu::hot]] void WindowSystem::DispatchInput(MSG message) {
    if (!IsAlive(message.hwnd)) {
        return;
    }
    // The classic pre-translation: each window from the target up to its top-level may take
    // the message first (accelerators, the dialog manager's keys).
    for (Window* window = message.hwnd; window != nullptr; window = window->parent) {
        // A PreTranslateMessage may destroy windows. The check at each step stops the walk from
        // following a chain that is gone, and drops the message.
        if (!IsAlive(window)) {
            return;
        }
        // Any window on the way up that returns true swallows the message, and the target never
        // sees it.
        if (window->attached != nullptr && window->attached->PreTranslateMessage(&message)) {
            return;
        }
    }
    // The target is checked again, because pretranslation may have destroyed it without taking the
    // message.
    if (IsAlive(message.hwnd)) {
        window_system::Send(message.hwnd, message.message, message.wParam, message.lParam);
    }
}

// --- Input ----------------------------------------------------------------------------------

void WindowSystem::HandleEvent(const BackendEvent& event) {
    using Type = BackendEvent::Type;
    if (event.type == Type::EndSession) {
        EndSession();  // before any popup menu's filter, which would take it for input
        return;
    }
    // Only events that carry input state update the modifiers. Close, expose, focus and
    // system-command events leave them as they were.
    if (event.type != Type::Close && event.type != Type::Expose && event.type != Type::FocusIn &&
        event.type != Type::FocusOut && event.type != Type::SystemCommand) {
        modifiers = event.modifiers;
    }
    // The cursor is kept in screen coordinates, as the framebuffer's origin plus the event's
    // position. It is updated even when a modal filter later takes the event.
    if (event.type == Type::MouseMove || event.type == Type::MouseDown || event.type == Type::MouseUp) {
        if (Window* topLevel = TopLevelBySurface(event.surface)) {
            const POINT origin = window_system::FramebufferOriginOnScreen(*topLevel);
            cursor = POINT{origin.x + event.x, origin.y + event.y};
        }
    }
    // The innermost modal frame's filter sees every event after the cursor and modifiers are set,
    // and can swallow it before any routing.
    if (ModalFrame* frame = InnermostModal(); frame != nullptr && frame->inputFilter && frame->inputFilter(event)) {
        return;
    }
    switch (event.type) {
    case Type::MouseMove:
    case Type::MouseDown:
    case Type::MouseUp:
        HandleMouse(event);
        break;
    case Type::KeyDown:
    case Type::KeyUp:
        HandleKey(event);
        break;
    case Type::Text:
        HandleText(event);
        break;
    case Type::Close:
        HandleClose(event);
        break;
    case Type::SystemCommand:
        if (Window* topLevel = TopLevelBySurface(event.surface); topLevel != nullptr && topLevel->IsEnabled()) {
            window_system::Send(topLevel, WM_SYSCOMMAND, event.command, 0);
        }
        break;
    case Type::FocusIn:
        if (Window* topLevel = TopLevelBySurface(event.surface); topLevel != nullptr) {
            // The caption shows the focus change even on a disabled top-level, but only an enabled
            // one becomes active, so a window behind a modal dialog stays as it is.
            caption::SetActive(*topLevel, true);
            if (topLevel->IsEnabled()) {
                Activate(topLevel);
            }
        }
        break;
    case Type::FocusOut:
        if (Window* topLevel = TopLevelBySurface(event.surface)) {
            caption::SetActive(*topLevel, false);
        }
        break;
    case Type::EndSession:  // taken above
        break;
    case Type::DensityChanged:
        ChangeDensity(event);
        break;
    case Type::Expose:
        if (Window* topLevel = TopLevelBySurface(event.surface)) {
            // An expose event marks the whole framebuffer as damaged.
            const Image& framebuffer = topLevel->top->framebuffer;
            window_system::AddDamage(*topLevel, RECT{0, 0, framebuffer.Width(), framebuffer.Height()});
        }
        break;
    }
}

void WindowSystem::HandleMouse(const BackendEvent& event) {
    using Type = BackendEvent::Type;
    if (event.button != 1 && event.type != Type::MouseMove) {
        return;  // only the left button acts on the classic controls
    }
    // A captured window gets every mouse event, whatever surface or position it came from.
    Window* target = IsAlive(capture) ? capture : nullptr;
    if (target == nullptr) {
        Window* topLevel = TopLevelBySurface(event.surface);
        if (topLevel == nullptr || !topLevel->IsVisible()) {
            return;
        }
        const POINT framebufferPoint{event.x, event.y};
        if (event.type == Type::MouseDown && topLevel->IsEnabled()) {
            if (active != topLevel) {
                Activate(topLevel);
            }
            // The top-level is activated first. Then the caption and the menu bar get the press in
            // framebuffer coordinates, and a press either of them takes goes no further.
            if (caption::HandlePress(*topLevel, framebufferPoint) || menu_bar::HandlePress(*topLevel, framebufferPoint)) {
                return;
            }
        }
        const POINT origin = window_system::ClientOriginInFramebuffer(*topLevel);
        const POINT clientPoint{event.x - origin.x, event.y - origin.y};
        const RECT client = window_system::ClientRect(*topLevel);
        // Points on the frame, outside the client area, reach no window.
        if (!CRect(client).PtInRect(clientPoint)) {
            return;
        }
        target = window_system::InputTargetFromPoint(*topLevel, clientPoint);
        // A control's edges are its non-client area: a press or a move there reaches no control
        // procedure, so a tile's static edge neither focuses nor presses it.
        const POINT targetOrigin = window_system::ClientOriginInFramebuffer(*target);
        const POINT targetPoint{event.x - targetOrigin.x, event.y - targetOrigin.y};
        if (target != topLevel && !CRect(window_system::ClientRect(*target)).PtInRect(targetPoint)) {
            return;
        }
    }
    if (target == nullptr || !target->IsEnabled()) {
        return;  // disabled windows, and every window under a modal one, get no input
    }
    const POINT clientOrigin = window_system::ClientOriginOnScreen(*target);
    MSG message;
    message.hwnd = target;
    message.message = event.type == Type::MouseDown ? WM_LBUTTONDOWN
                      : event.type == Type::MouseUp ? WM_LBUTTONUP
                                                    : WM_MOUSEMOVE;
    // The button flag is set only on the press; moves and the release carry 0.
    message.wParam = event.type == Type::MouseDown ? 1 : 0;  // MK_LBUTTON while it is down
    // Both points are on screen, so even a captured target outside the pointer's surface gets
    // coordinates relative to its own client area. A cursor at (300, 200) with the client origin
    // at (250, 180) gives (50, 20).
    message.lParam = MAKELPARAM(cursor.x - clientOrigin.x, cursor.y - clientOrigin.y);
    message.pt = cursor;
    DispatchInput(message);
}

void WindowSystem::HandleKey(const BackendEvent& event) {
    Window* target = KeyboardTarget();
    // The key is dropped unless the target's whole top-level window is enabled.
    if (target == nullptr || !target->Root()->IsEnabled()) {
        return;
    }
    const bool alt = (event.modifiers & BackendEvent::Alt) != 0;
    const bool down = event.type == BackendEvent::Type::KeyDown;
    MSG message;
    message.hwnd = target;
    // Alt, or F10 on its own, turns the key into a system key, as the menu bar and system menu
    // expect.
    if (alt || event.key == VK_F10) {
        message.message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    } else {
        message.message = down ? WM_KEYDOWN : WM_KEYUP;
    }
    message.wParam = event.key;
    // Repeat count 1; the context bit for Alt; the previous-state and transition bits on release.
    LPARAM lParam = 1;
    if (alt) {
        lParam |= LPARAM{1} << 29;
    }
    if (!down) {
        // An Alt key released gives 1 | 1 << 29 | 3 << 30: bits 29, 30 and 31 set above a repeat
        // count of 1.
        lParam |= LPARAM{3} << 30;
    }
    message.lParam = lParam;
    message.pt = cursor;
    DispatchInput(message);
}

void WindowSystem::HandleText(const BackendEvent& event) {
    const std::string_view text = event.text;
    std::size_t position = 0;
    while (position < text.size()) {
        const char32_t codePoint = NextCodePoint(text, position);
        if (codePoint < 0x20 || codePoint == 0x7F) {
            continue;  // control characters arrive as keys
        }
        // The target is looked up again for each character, because dispatching the previous one
        // may have moved the focus or closed the window.
        Window* target = KeyboardTarget();
        if (target == nullptr || !target->Root()->IsEnabled()) {
            return;
        }
        MSG message;
        message.hwnd = target;
        message.lParam = 1;
        message.pt = cursor;
        if (const std::optional<unsigned char> byte = Cp1251ByteFromCodePoint(codePoint)) {
            message.message = WM_CHAR;
            message.wParam = *byte;
        } else {
            // A character the code page cannot hold travels as its code point, which the
            // controls refuse.
            message.message = WM_UNICHAR;
            message.wParam = codePoint;
        }
        DispatchInput(message);
    }
}

void WindowSystem::EndSession() {
    // This flag makes a second end-of-session request return at once, including one raised while
    // this one is still being handled.
    if (m_sessionEnding) {
        return;
    }
    m_sessionEnding = true;
    // Every top-level window hears it once, as at a log-out, and saves what it keeps; then every
    // modal loop ends, innermost first, and every later one ends as soon as it starts.
    std::vector<Window*> topLevels;
    // The list is copied, because the handlers may create or destroy top-level windows while the
    // loop runs. Any window destroyed on the way is skipped by IsAlive.
    for (const std::unique_ptr<Window>& window : m_topLevels) {
        topLevels.push_back(window.get());
    }
    for (Window* window : topLevels) {
        if (IsAlive(window)) {
            window_system::Send(window, WM_ENDSESSION, TRUE, 0);
        }
    }
    // The frames are copied as well, because a forceEnd may remove frames from m_modalFrames.
    const std::vector<ModalFrame*> frames = m_modalFrames;
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        if ((*frame)->forceEnd) {
            (*frame)->forceEnd();
        }
    }
}

void WindowSystem::HandleClose(const BackendEvent& event) {
    Window* topLevel = TopLevelBySurface(event.surface);
    // A close request from the backend becomes SC_CLOSE. It goes only to an enabled window, so a
    // window behind a modal one cannot be closed this way.
    if (topLevel != nullptr && topLevel->IsEnabled()) {
        window_system::Send(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}
