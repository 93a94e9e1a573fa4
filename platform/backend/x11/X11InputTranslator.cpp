// Keys through the key table and the input method, the pointer in framebuffer pixels, focus and close.
#include "platform/backend/x11/X11InputTranslator.h"

#include <algorithm>
#include <string>

#include "platform/backend/x11/X11InputMethod.h"
#include "platform/backend/x11/X11KeyMap.h"
#include "platform/backend/x11/X11Surface.h"

namespace {

unsigned ModifiersFromState(unsigned state) {
    unsigned modifiers = 0;
    if ((state & ShiftMask) != 0) {
        modifiers |= BackendEvent::Shift;
    }
    if ((state & ControlMask) != 0) {
        modifiers |= BackendEvent::Control;
    }
    if ((state & Mod1Mask) != 0) {
        modifiers |= BackendEvent::Alt;
    }
    return modifiers;
}

// Typed text carries characters only; Enter, Tab, Backspace and Escape arrive as keys.
bool IsPrintable(const std::string& text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char character) {
        const auto byte = static_cast<unsigned char>(character);
        return byte < 0x20 || byte == 0x7F;
    });
}

BackendEvent& Queue(std::deque<BackendEvent>& queue, BackendEvent::Type type, int surface, int x = 0, int y = 0) {
    BackendEvent& event = queue.emplace_back();
    event.type = type;
    event.surface = surface;
    event.x = x;
    event.y = y;
    return event;
}

}  // namespace

X11InputTranslator::X11InputTranslator(Display* display, const X11Atoms& atoms)
    : m_display(display), m_atoms(atoms) {}

bool X11InputTranslator::Translate(XEvent& event, int surface, const X11Surface& window,
                                   std::deque<BackendEvent>& queue) {
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        m_lastInputTime = event.xkey.time;
        TranslateKey(event.xkey, surface, window, queue);
        return true;
    case ButtonPress:
    case ButtonRelease:
        m_lastInputTime = event.xbutton.time;
        // Buttons 4 to 7 are the wheel, which the game does not use.
        if (event.xbutton.button >= Button1 && event.xbutton.button <= Button3) {
            BackendEvent& click =
                Queue(queue, event.type == ButtonPress ? BackendEvent::Type::MouseDown : BackendEvent::Type::MouseUp,
                      surface, ToFramebuffer(event.xbutton.x), ToFramebuffer(event.xbutton.y));
            click.button = static_cast<int>(event.xbutton.button);
            click.modifiers = ModifiersFromState(event.xbutton.state);
        }
        return true;
    case MotionNotify: {
        // Only the latest of a run of moves matters; a move after a click is never taken before it.
        XEvent next{};
        while (XEventsQueued(m_display, QueuedAlready) > 0 && XPeekEvent(m_display, &next) != 0 &&
               next.type == MotionNotify && next.xmotion.window == event.xmotion.window) {
            XNextEvent(m_display, &event);
        }
        Queue(queue, BackendEvent::Type::MouseMove, surface, ToFramebuffer(event.xmotion.x),
              ToFramebuffer(event.xmotion.y))
            .modifiers = ModifiersFromState(event.xmotion.state);
        return true;
    }
    case LeaveNotify: {
        // A move outside tells the window system the cursor has gone, even where the pointer
        // left for a window lying over ours.
        const XCrossingEvent& crossing = event.xcrossing;
        const bool outside = crossing.x < 0 || crossing.y < 0 || crossing.x >= window.Width() ||
                             crossing.y >= window.Height();
        Queue(queue, BackendEvent::Type::MouseMove, surface, outside ? ToFramebuffer(crossing.x) : -1,
              outside ? ToFramebuffer(crossing.y) : -1);
        return true;
    }
    case XlibFocusIn:
    case XlibFocusOut:
        TranslateFocus(event.xfocus, surface, window, queue);
        return true;
    case ClientMessage:
        if (event.xclient.message_type == m_atoms.wmProtocols && event.xclient.format == 32) {
            const auto protocol = static_cast<Atom>(event.xclient.data.l[0]);
            if (protocol == m_atoms.wmDeleteWindow) {
                Queue(queue, BackendEvent::Type::Close, surface);
            } else if (protocol == m_atoms.netWmPing) {
                AnswerPing(event);
            }
        }
        return true;
    default:
        return false;
    }
}

void X11InputTranslator::TranslateKey(XKeyEvent& key, int surface, const X11Surface& window,
                                      std::deque<BackendEvent>& queue) const {
    const unsigned modifiers = ModifiersFromState(key.state);
    const std::optional<UINT> virtualKey = VirtualKeyFromKeyEvent(m_display, key);
    if (key.type == KeyRelease) {
        if (virtualKey) {
            BackendEvent& release = Queue(queue, BackendEvent::Type::KeyUp, surface);
            release.key = *virtualKey;
            release.modifiers = modifiers;
        }
        return;
    }
    // A window manager that closes windows on Alt+F4 takes the key before us; without one, we do.
    if (virtualKey == VK_F4 && (modifiers & BackendEvent::Alt) != 0) {
        Queue(queue, BackendEvent::Type::Close, surface);
        return;
    }
    if (virtualKey) {
        BackendEvent& press = Queue(queue, BackendEvent::Type::KeyDown, surface);
        press.key = *virtualKey;
        press.modifiers = modifiers;
    }
    std::string text = X11InputMethod::LookupText(window.InputContext(), key);
    if ((modifiers & (BackendEvent::Control | BackendEvent::Alt)) == 0 && IsPrintable(text)) {
        BackendEvent& typed = Queue(queue, BackendEvent::Type::Text, surface);
        typed.text = std::move(text);
        typed.modifiers = modifiers;
    }
}

void X11InputTranslator::TranslateFocus(const XFocusChangeEvent& focus, int surface, const X11Surface& window,
                                        std::deque<BackendEvent>& queue) const {
    // Grabs by the window manager (its window switcher, a drag) do not move the focus for real.
    if (focus.detail == NotifyPointer || focus.mode == NotifyGrab || focus.mode == NotifyUngrab) {
        return;
    }
    const bool focusIn = focus.type == XlibFocusIn;
    if (window.InputContext() != nullptr) {
        if (focusIn) {
            XSetICFocus(window.InputContext());
        } else {
            XUnsetICFocus(window.InputContext());
        }
    }
    Queue(queue, focusIn ? BackendEvent::Type::FocusIn : BackendEvent::Type::FocusOut, surface);
}

void X11InputTranslator::AnswerPing(XEvent& event) {
    // The window manager checks that we are alive: the answer goes back to the root.
    const XWindow root = DefaultRootWindow(m_display);
    event.xclient.window = root;
    XSendEvent(m_display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
}

int X11InputTranslator::ToFramebuffer(int windowCoordinate) const {
    // The framebuffer is shown one pixel for one.
    return windowCoordinate;
}
