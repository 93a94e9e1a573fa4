// Xlib backend: windows per surface, input translated into the window system's terms, poll() waits.
#include "platform/backend/x11/X11Backend.h"

#include <langinfo.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/backend/session/LogOff.h"
#include "platform/backend/x11/X11Atoms.h"
#include "platform/backend/x11/X11Clipboard.h"
#include "platform/backend/x11/X11InputMethod.h"
#include "platform/backend/x11/X11KeyMap.h"
#include "platform/backend/x11/X11Scale.h"
#include "platform/backend/x11/X11Surface.h"
#include "platform/backend/x11/XlibHeaders.h"
#include "platform/win/System.h"

namespace {

// The input method needs a locale; UTF-8 is what lets it hand over every layout's letters.
void SelectUtf8Locale() {
    if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        return;
    }
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        std::setlocale(LC_CTYPE, "");
    }
}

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
    if (text.empty()) {
        return false;
    }
    return std::none_of(text.begin(), text.end(), [](char character) {
        const auto byte = static_cast<unsigned char>(character);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

std::unique_ptr<X11Backend> X11Backend::Open(std::string& error) {
    SelectUtf8Locale();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = XDisplayName(nullptr);
        error = (name != nullptr && *name != '\0') ? std::string("cannot open display ") + name
                                                   : std::string("cannot open display: DISPLAY is not set");
        return nullptr;
    }
    const std::optional<int> chosenScale =
        ScaleFromSetting(ReadSetting(GetUserConfigFolder() / "pyatnashki" / "settings.ini", "scale"));
    const int scale = chosenScale ? *chosenScale : ScaleFromDpiResource(XResourceManagerString(display));
    const char* sessionId = std::getenv("XDG_SESSION_ID");
    std::unique_ptr<X11Backend> backend(new X11Backend(display, scale, sessionId != nullptr ? sessionId : ""));
    if (!backend->m_atoms->Load(display)) {
        error = std::string("cannot use display ") + DisplayString(display);
        return nullptr;
    }
    backend->m_clipboard = std::make_unique<X11Clipboard>(display, *backend->m_atoms);
    // Held keys repeat as presses alone, as the window system expects, not as release-press pairs.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    return backend;
}

X11Backend::X11Backend(Display* display, int scale, std::string sessionId)
    : m_display(display), m_atoms(std::make_unique<X11Atoms>()), m_scale(scale), m_sessionId(std::move(sessionId)) {}

X11Backend::~X11Backend() {
    // Windows and input contexts go before the input method and the connection they belong to.
    m_surfaces.clear();
    m_clipboard.reset();
    m_inputMethod.reset();
    XCloseDisplay(m_display);
}

std::uint64_t X11Backend::NowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

std::time_t X11Backend::CalendarTime() { return std::time(nullptr); }

SIZE X11Backend::ScreenSize() {
    const int screen = DefaultScreen(m_display);
    return {DisplayWidth(m_display, screen) / m_scale, DisplayHeight(m_display, screen) / m_scale};
}

int X11Backend::CreateSurface(const SurfaceDescription& description) {
    XWindow ownerWindow = XlibNone;
    if (X11Surface* owner = Find(description.owner)) {
        ownerWindow = owner->Handle();
    }
    auto window = std::make_unique<X11Surface>(m_display, *m_atoms, description, m_scale, ownerWindow);
    if (m_inputMethod) {
        window->AttachInputContext(*m_inputMethod);
    }
    const int id = m_nextSurface++;
    m_surfaces.emplace(id, std::move(window));
    return id;
}

void X11Backend::DestroySurface(int surface) {
    X11Surface* window = Find(surface);
    if (window == nullptr) {
        return;
    }
    if (window->IsMapped()) {
        FocusAnotherSurface(surface);
    }
    m_surfaces.erase(surface);
    if (m_focusedSurface == surface) {
        m_focusedSurface = 0;
    }
    std::erase_if(m_pending, [surface](const BackendEvent& event) { return event.surface == surface; });
    XFlush(m_display);
}

void X11Backend::ShowSurface(int surface, bool visible) {
    X11Surface* window = Find(surface);
    if (window == nullptr) {
        return;
    }
    if (!visible && window->IsMapped()) {
        FocusAnotherSurface(surface);
        window->SetMapped(false);
    }
    window->Show(visible);
    XFlush(m_display);
}

void X11Backend::MoveSurface(int surface, int x, int y) {
    if (X11Surface* window = Find(surface)) {
        window->SetRootOrigin({x * m_scale, y * m_scale});
        XMoveWindow(m_display, window->Handle(), x * m_scale, y * m_scale);
    }
}

void X11Backend::SetSurfaceTitle(int surface, const std::string& title) {
    if (X11Surface* window = Find(surface)) {
        window->SetTitle(title);
    }
}

void X11Backend::Present(int surface, const Image& framebuffer, const RECT& damage) {
    if (X11Surface* window = Find(surface)) {
        window->Present(framebuffer, damage);
    }
}

POINT X11Backend::SurfaceOrigin(int surface) {
    if (X11Surface* window = Find(surface)) {
        const POINT origin = window->RootOrigin();
        return {ToFramebuffer(origin.x), ToFramebuffer(origin.y)};
    }
    return {};
}

std::optional<BackendEvent> X11Backend::WaitEvent(std::optional<std::uint64_t> deadline) {
    for (;;) {
        while (m_pending.empty() && XPending(m_display) > 0) {
            XEvent event{};
            XNextEvent(m_display, &event);
            if ((event.type == KeyPress || event.type == KeyRelease) && !m_inputMethod) {
                OpenInputMethod();
            }
            if (XFilterEvent(&event, XlibNone) == True) {
                continue;  // the input method took it (part of a composed character)
            }
            Translate(event);
        }
        if (!m_pending.empty()) {
            BackendEvent next = std::move(m_pending.front());
            m_pending.pop_front();
            return next;
        }
        // Opening the input method costs milliseconds (it reads the locale's compose table), so
        // it waits until the first window shows its picture and the program would sleep anyway.
        if (!m_inputMethod && AnySurfacePainted()) {
            OpenInputMethod();
            continue;
        }
        int timeout = -1;
        if (deadline) {
            const std::uint64_t now = NowMilliseconds();
            if (now >= *deadline) {
                return std::nullopt;
            }
            timeout = static_cast<int>(std::min<std::uint64_t>(*deadline - now, INT_MAX));
        }
        // XPending has flushed our requests; sleep until the server speaks or the deadline comes.
        pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
        if (poll(&descriptor, 1, timeout) < 0 && errno != EINTR) {
            return std::nullopt;
        }
    }
}

void X11Backend::Translate(XEvent& event) {
    switch (event.type) {
    case SelectionRequest:
        m_clipboard->OnSelectionRequest(event.xselectionrequest);
        return;
    case SelectionClear:
        m_clipboard->OnSelectionClear(event.xselectionclear);
        return;
    case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        return;
    default:
        break;
    }
    const int surface = SurfaceOf(event.xany.window);
    X11Surface* found = Find(surface);
    if (found == nullptr) {
        return;
    }
    X11Surface& window = *found;
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        m_lastEventTime = event.xkey.time;
        TranslateKey(event, surface, window);
        break;
    case ButtonPress:
    case ButtonRelease:
        m_lastEventTime = event.xbutton.time;
        // Buttons 4 to 7 are the wheel, which the game does not use.
        if (event.xbutton.button >= Button1 && event.xbutton.button <= Button3) {
            BackendEvent& click =
                Queue(event.type == ButtonPress ? BackendEvent::Type::MouseDown : BackendEvent::Type::MouseUp, surface,
                      ToFramebuffer(event.xbutton.x), ToFramebuffer(event.xbutton.y));
            click.button = static_cast<int>(event.xbutton.button);
            click.modifiers = ModifiersFromState(event.xbutton.state);
        }
        break;
    case MotionNotify: {
        // Only the latest of a run of moves matters; a move after a click is never taken before it.
        XEvent next{};
        while (XEventsQueued(m_display, QueuedAlready) > 0 && XPeekEvent(m_display, &next) != 0 &&
               next.type == MotionNotify && next.xmotion.window == event.xmotion.window) {
            XNextEvent(m_display, &event);
        }
        Queue(BackendEvent::Type::MouseMove, surface, ToFramebuffer(event.xmotion.x), ToFramebuffer(event.xmotion.y))
            .modifiers = ModifiersFromState(event.xmotion.state);
        break;
    }
    case LeaveNotify: {
        // A move outside tells the window system the cursor has gone, even where the pointer
        // left for a window lying over ours.
        const XCrossingEvent& crossing = event.xcrossing;
        const bool outside = crossing.x < 0 || crossing.y < 0 || crossing.x >= window.Width() * m_scale ||
                             crossing.y >= window.Height() * m_scale;
        Queue(BackendEvent::Type::MouseMove, surface, outside ? ToFramebuffer(crossing.x) : -1,
              outside ? ToFramebuffer(crossing.y) : -1);
        break;
    }
    case XlibFocusIn:
    case XlibFocusOut: {
        const XFocusChangeEvent& focus = event.xfocus;
        // Grabs by the window manager (its window switcher, a drag) do not move the focus for real.
        if (focus.detail == NotifyPointer || focus.mode == NotifyGrab || focus.mode == NotifyUngrab) {
            break;
        }
        const bool focusIn = event.type == XlibFocusIn;
        if (window.InputContext() != nullptr) {
            if (focusIn) {
                XSetICFocus(window.InputContext());
            } else {
                XUnsetICFocus(window.InputContext());
            }
        }
        if (focusIn) {
            m_focusedSurface = surface;
        } else if (m_focusedSurface == surface) {
            m_focusedSurface = 0;
        }
        Queue(focusIn ? BackendEvent::Type::FocusIn : BackendEvent::Type::FocusOut, surface);
        break;
    }
    case XlibExpose:
        window.Repaint(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
        break;
    case ConfigureNotify:
        TranslateConfigure(event, window);
        break;
    case ReparentNotify:
        window.SetReparented(event.xreparent.parent != DefaultRootWindow(m_display));
        TranslateConfigure(event, window);
        break;
    case MapNotify:
        OnMapped(surface, window);
        break;
    case UnmapNotify:
        window.SetMapped(false);
        break;
    case ClientMessage:
        if (event.xclient.message_type == m_atoms->wmProtocols && event.xclient.format == 32) {
            const auto protocol = static_cast<Atom>(event.xclient.data.l[0]);
            if (protocol == m_atoms->wmDeleteWindow) {
                Queue(BackendEvent::Type::Close, surface);
            } else if (protocol == m_atoms->netWmPing) {
                // The window manager checks that we are alive: the answer goes back to the root.
                event.xclient.window = DefaultRootWindow(m_display);
                XSendEvent(m_display, DefaultRootWindow(m_display), False,
                           SubstructureNotifyMask | SubstructureRedirectMask, &event);
            }
        }
        break;
    default:
        break;
    }
}

void X11Backend::TranslateKey(XEvent& event, int surface, X11Surface& window) {
    XKeyEvent& key = event.xkey;
    const unsigned modifiers = ModifiersFromState(key.state);
    const std::optional<UINT> virtualKey = VirtualKeyFromKeyEvent(m_display, key);
    if (event.type == KeyRelease) {
        if (virtualKey) {
            BackendEvent& release = Queue(BackendEvent::Type::KeyUp, surface);
            release.key = *virtualKey;
            release.modifiers = modifiers;
        }
        return;
    }
    // A window manager that closes windows on Alt+F4 takes the key before us; without one, we do.
    if (virtualKey == VK_F4 && (modifiers & BackendEvent::Alt) != 0) {
        Queue(BackendEvent::Type::Close, surface);
        return;
    }
    if (virtualKey) {
        BackendEvent& press = Queue(BackendEvent::Type::KeyDown, surface);
        press.key = *virtualKey;
        press.modifiers = modifiers;
    }
    std::string text = m_inputMethod->LookupText(window.InputContext(), key);
    if ((modifiers & (BackendEvent::Control | BackendEvent::Alt)) == 0 && IsPrintable(text)) {
        BackendEvent& typed = Queue(BackendEvent::Type::Text, surface);
        typed.text = std::move(text);
        typed.modifiers = modifiers;
    }
}

void X11Backend::TranslateConfigure(const XEvent& event, X11Surface& window) {
    // A synthetic event from the window manager, or a window it has not reparented, tells root
    // coordinates; otherwise the place is relative to a frame, so the server is asked.
    if (event.type == ConfigureNotify && (event.xconfigure.send_event || !window.IsReparented())) {
        window.SetRootOrigin({event.xconfigure.x, event.xconfigure.y});
        return;
    }
    int x = 0;
    int y = 0;
    XWindow child = XlibNone;
    if (XTranslateCoordinates(m_display, window.Handle(), DefaultRootWindow(m_display), 0, 0, &x, &y, &child)) {
        window.SetRootOrigin({x, y});
    }
}

void X11Backend::OnMapped(int surface, X11Surface& window) {
    window.SetMapped(true);
    // With no window manager nobody gives a new window the keyboard; a dialog needs it at once.
    if (!WindowManagerRunning()) {
        XSetInputFocus(m_display, window.Handle(), RevertToParent, CurrentTime);
        m_focusedSurface = surface;
    }
}

void X11Backend::OpenInputMethod() {
    m_inputMethod = std::make_unique<X11InputMethod>(m_display);
    for (const auto& [id, window] : m_surfaces) {
        window->AttachInputContext(*m_inputMethod);
        if (id == m_focusedSurface && window->InputContext() != nullptr) {
            XSetICFocus(window->InputContext());
        }
    }
}

bool X11Backend::AnySurfacePainted() const {
    return std::any_of(m_surfaces.begin(), m_surfaces.end(),
                       [](const auto& entry) { return entry.second->IsPainted(); });
}

void X11Backend::FocusAnotherSurface(int leaving) {
    if (m_focusedSurface != leaving && m_focusedSurface != 0) {
        return;
    }
    if (WindowManagerRunning()) {
        return;  // it chooses the next window itself
    }
    const X11Surface* leavingWindow = Find(leaving);
    const XWindow owner = leavingWindow != nullptr ? leavingWindow->OwnerHandle() : XlibNone;
    const X11Surface* next = nullptr;
    for (const auto& [id, candidate] : m_surfaces) {
        if (id == leaving || !candidate->IsMapped()) {
            continue;
        }
        if (next == nullptr || candidate->Handle() == owner) {
            next = candidate.get();
        }
    }
    if (next != nullptr) {
        XSetInputFocus(m_display, next->Handle(), RevertToParent, CurrentTime);
    }
}

bool X11Backend::WindowManagerRunning() {
    // Only one client can redirect the root's children: the window manager.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, DefaultRootWindow(m_display), &attributes) == 0) {
        return false;
    }
    return (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

std::string X11Backend::ClipboardText() { return m_clipboard->Text(m_lastEventTime); }

void X11Backend::SetClipboardText(const std::string& utf8) { m_clipboard->SetText(utf8, m_lastEventTime); }

bool X11Backend::RequestLogOff() { return LogOff::Request(m_sessionId); }

BackendEvent& X11Backend::Queue(BackendEvent::Type type, int surface, int x, int y) {
    BackendEvent& event = m_pending.emplace_back();
    event.type = type;
    event.surface = surface;
    event.x = x;
    event.y = y;
    return event;
}

int X11Backend::SurfaceOf(unsigned long window) const {
    for (const auto& [id, candidate] : m_surfaces) {
        if (candidate->Handle() == window) {
            return id;
        }
    }
    return 0;
}

X11Surface* X11Backend::Find(int surface) {
    const auto found = m_surfaces.find(surface);
    return found != m_surfaces.end() ? found->second.get() : nullptr;
}

int X11Backend::ToFramebuffer(int windowCoordinate) const {
    // Rounds toward minus infinity, so that a pixel left of the window stays outside it.
    return windowCoordinate >= 0 ? windowCoordinate / m_scale : -((-windowCoordinate + m_scale - 1) / m_scale);
}
