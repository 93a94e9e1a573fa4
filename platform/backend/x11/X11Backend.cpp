// Xlib backend: windows per surface, input translated into the window system's terms, poll() waits.
#include "platform/backend/x11/X11Backend.h"

#include <langinfo.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <span>

#include "platform/backend/services/DesktopServices.h"
#include "platform/backend/x11/X11Atoms.h"
#include "platform/backend/x11/X11Clipboard.h"
#include "platform/backend/x11/X11InputMethod.h"
#include "platform/backend/x11/X11InputTranslator.h"
#include "platform/backend/x11/X11Scale.h"
#include "platform/backend/x11/X11Surface.h"
#include "platform/backend/x11/XlibHeaders.h"

namespace {

constexpr int kLargestSide = 32767;

// The input method needs a locale; UTF-8 is what lets it hand over every layout's letters.
void SelectUtf8Locale() {
    if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        return;
    }
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        std::setlocale(LC_CTYPE, "");
    }
}

// Xlib's own handler ends the program at any protocol error. A request the server refuses (a window
// too large, a resource gone) costs at most a picture; it is told on stderr and the game goes on.
// A lost connection is told by the I/O error handlers below.
int ReportProtocolError(Display* display, XErrorEvent* error) {
    char description[256] = {};
    XGetErrorText(display, error->error_code, description, sizeof(description));
    char request[128] = {};
    const std::string code = std::to_string(error->request_code);
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), code.c_str(), request, sizeof(request));
    std::fprintf(stderr, "pyatnashki: X server refused a request: %s (request %s, minor %d, resource 0x%lx)\n",
                 description, request, error->minor_code, error->resourceid);
    return 0;
}

// Xlib calls this first when the connection breaks; the exit handler that follows decides.
int ReportLostConnection(Display* display) {
    std::fprintf(stderr, "pyatnashki: the connection to display %s was lost\n", DisplayString(display));
    return 0;
}

BackendEvent SessionEnds() {
    BackendEvent event;
    event.type = BackendEvent::Type::EndSession;
    return event;
}

}  // namespace

void X11Backend::OnConnectionLost(Display* display, void* backend) {
    // Returning, rather than exiting as Xlib's own handler does, leaves the display marked broken:
    // later requests do nothing, and the program ends through its loop, saving the record.
    (void)display;
    static_cast<X11Backend*>(backend)->m_connectionLost = true;
}

std::unique_ptr<X11Backend> X11Backend::Open(const BackendOptions& options, std::string& error) {
    SelectUtf8Locale();
    XSetErrorHandler(ReportProtocolError);
    XSetIOErrorHandler(ReportLostConnection);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = XDisplayName(nullptr);
        error = (name != nullptr && *name != '\0') ? std::string("cannot open display ") + name
                                                   : std::string("cannot open display: DISPLAY is not set");
        return nullptr;
    }
    const double density = ScaleFromDpiResource(XResourceManagerString(display));
    std::unique_ptr<X11Backend> backend(new X11Backend(display, options.applicationName, options.scale.value_or(density)));
    backend->m_playerScale = options.scale;
    backend->m_density = density;
    // A settings daemon that changes Xft.dpi while the game runs changes the root's resources.
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XSetIOErrorExitHandler(display, &X11Backend::OnConnectionLost, backend.get());
    backend->m_services = std::make_unique<DesktopServices>(backend->m_applicationName);
    if (!backend->m_atoms->Load(display)) {
        error = std::string("cannot use display ") + DisplayString(display);
        return nullptr;
    }
    backend->m_input = std::make_unique<X11InputTranslator>(display, *backend->m_atoms);
    backend->m_clipboard = std::make_unique<X11Clipboard>(display, *backend->m_atoms);
    return backend;
}

X11Backend::X11Backend(Display* display, std::string applicationName, double scale)
    : m_display(display),
      m_atoms(std::make_unique<X11Atoms>()),
      m_applicationName(std::move(applicationName)),
      m_requestedScale(scale),
      m_scaleFactor(scale) {}

X11Backend::~X11Backend() {
    // The screen readers' bridge goes first: it reads the windows that follow it out.
    if (m_services) {
        m_services->ServeAccessibility(nullptr);
    }
    // Windows and input contexts go before the input method and the connection they belong to.
    m_surfaces.clear();
    m_clipboard.reset();
    m_inputMethod.reset();
    m_input.reset();
    XCloseDisplay(m_display);
}

[[gnu::hot]] std::uint64_t X11Backend::NowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

std::time_t X11Backend::CalendarTime() { return std::time(nullptr); }

SIZE X11Backend::ScreenSize() {
    const int screen = DefaultScreen(m_display);
    return {DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
}

RECT X11Backend::WorkArea() {
    const SIZE screen = ScreenSize();
    const RECT whole{0, 0, screen.cx, screen.cy};
    const XWindow root = DefaultRootWindow(m_display);
    long desktop = 0;
    Atom type = XlibNone;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, root, m_atoms->netCurrentDesktop, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success && data != nullptr) {
        if (count == 1 && format == 32) {
            desktop = reinterpret_cast<const long*>(data)[0];
        }
        XFree(data);
        data = nullptr;
    }
    RECT area = whole;
    if (XGetWindowProperty(m_display, root, m_atoms->netWorkarea, 0, 4096, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success && data != nullptr) {
        const auto* values = reinterpret_cast<const long*>(data);
        const unsigned long first = static_cast<unsigned long>(std::max(desktop, 0L)) * 4;
        if (format == 32 && first + 4 <= count) {
            area = RECT{static_cast<int>(values[first]), static_cast<int>(values[first + 1]),
                        static_cast<int>(values[first] + values[first + 2]),
                        static_cast<int>(values[first + 1] + values[first + 3])};
        }
        XFree(data);
    }
    // A work area that is empty or reaches off the screen is not believed.
    if (area.left < 0 || area.top < 0 || area.right > whole.right || area.bottom > whole.bottom ||
        area.right <= area.left || area.bottom <= area.top) {
        return whole;
    }
    return area;
}

RECT X11Backend::FrameAllowance() {
    if (!WindowManagerRunning()) {
        return RECT{};
    }
    // A title bar and thin borders as desktops draw them at the density the player asked for.
    const int border = static_cast<int>(std::lround(4 * m_requestedScale));
    return RECT{border, static_cast<int>(std::lround(28 * m_requestedScale)), border, border};
}

int X11Backend::CreateSurface(const SurfaceDescription& requested) {
    // The server refuses a window or picture beyond 32767 pixels a side; no window of ours is that
    // large on purpose, and one that would be is cut rather than refused.
    SurfaceDescription description = requested;
    description.width = std::min(description.width, kLargestSide);
    description.height = std::min(description.height, kLargestSide);
    XWindow ownerWindow = XlibNone;
    if (X11Surface* owner = Find(description.owner)) {
        ownerWindow = owner->Handle();
    }
    auto window = std::make_unique<X11Surface>(m_display, *m_atoms, description, m_applicationName, ownerWindow,
                                               m_applicationIcons);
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
        window->SetRootOrigin({x, y});
        XMoveWindow(m_display, window->Handle(), x, y);
    }
}

void X11Backend::ResizeSurface(int surface, int width, int height) {
    if (X11Surface* window = Find(surface)) {
        window->Resize(width, height);
        XFlush(m_display);
    }
}

void X11Backend::SetSurfaceTitle(int surface, const std::string& title) {
    if (X11Surface* window = Find(surface)) {
        window->SetTitle(title);
    }
}

[[gnu::hot]] void X11Backend::Present(int surface, const Image& framebuffer, const RECT& damage) {
    if (X11Surface* window = Find(surface)) {
        window->Present(framebuffer, damage);
    }
}

POINT X11Backend::SurfaceOrigin(int surface) {
    if (X11Surface* window = Find(surface)) {
        const POINT origin = window->RootOrigin();
        return {m_input->ToFramebuffer(origin.x), m_input->ToFramebuffer(origin.y)};
    }
    return {};
}

[[gnu::hot]] std::optional<BackendEvent> X11Backend::WaitEvent(std::optional<std::uint64_t> deadline) {
    for (;;) {
        if (m_connectionLost) {
            return SessionEnds();
        }
        TakeDeliveredEvents();
        if (!m_pending.empty()) {
            BackendEvent next = std::move(m_pending.front());
            m_pending.pop_front();
            return next;
        }
        // Opening the input method costs milliseconds (it reads the locale's compose table), so
        // it waits until the first window shows its picture and the program would sleep anyway.
        if (!m_inputMethod && AnySurfacePainted()) {
            XFlush(m_display);  // the picture goes out before the input method's milliseconds
            OpenInputMethod();
            continue;
        }
        if (StartAccessibilityOnce()) {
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
        // The connection is quiet here, so nothing is left unsent or unread: sleep until the
        // server speaks, the desktop's services want it, or the deadline comes.
        std::array<pollfd, 1 + DesktopServices::kDescriptors> descriptors{};
        descriptors[0] = {ConnectionNumber(m_display), POLLIN, 0};
        const auto services = std::span(descriptors).subspan<1>();
        timeout = m_services->AddTo(services, timeout);
        if (poll(descriptors.data(), descriptors.size(), timeout) < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (descriptors[0].revents != 0) {
            m_quietAtRequest.reset();
        }
        if (m_services->EndSignalCame(services)) {
            return SessionEnds();
        }
        if (m_services->Process() == DesktopServices::Progress::Served) {
            return std::nullopt;
        }
    }
}

// Reading an empty connection is a system call that finds nothing, and the loop looks several
// times between two sleeps. So an empty read is remembered until the next request: libxcb
// reads from the socket behind Xlib's back only while it writes or waits for a reply, and what
// arrives on the socket meanwhile wakes the next poll().
[[gnu::hot]] void X11Backend::TakeDeliveredEvents() {
    while (m_pending.empty() && !m_connectionLost) {
        // The macros read the display without locking it: this program talks to it from one
        // thread, and the lock's code is the costliest part of a look that finds nothing.
        if (QLength(m_display) == 0) {
            if (m_quietAtRequest == NextRequest(m_display)) {
                return;
            }
            ++m_connectionReads;
            if (XPending(m_display) == 0) {  // flushes what we have asked, then reads
                m_quietAtRequest = NextRequest(m_display);
                return;
            }
        }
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
    case PropertyNotify:
        if (event.xproperty.window == DefaultRootWindow(m_display)) {
            if (event.xproperty.atom == XA_RESOURCE_MANAGER) {
                OnResourcesChanged();
            }
            return;
        }
        break;
    default:
        break;
    }
    const int surface = SurfaceOf(event.xany.window);
    X11Surface* window = Find(surface);
    if (window == nullptr) {
        return;
    }
    const std::size_t queued = m_pending.size();
    if (!m_input->Translate(event, surface, *window, m_pending)) {
        TranslateWindowEvent(event, surface, *window);
        return;
    }
    // The keyboard's owner, as the server reports it, decides where focus goes without a window manager.
    for (std::size_t index = queued; index < m_pending.size(); ++index) {
        if (m_pending[index].type == BackendEvent::Type::FocusIn) {
            m_focusedSurface = surface;
        } else if (m_pending[index].type == BackendEvent::Type::FocusOut && m_focusedSurface == surface) {
            m_focusedSurface = 0;
        }
    }
}

void X11Backend::OnResourcesChanged() {
    std::string resources;
    Atom type = XlibNone;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), XA_RESOURCE_MANAGER, 0, 1L << 20, False, XA_STRING,
                           &type, &format, &count, &remaining, &data) == Success && data != nullptr) {
        if (format == 8) {
            resources.assign(reinterpret_cast<const char*>(data), count);
        }
        XFree(data);
    }
    const double density = ScaleFromDpiResource(resources.empty() ? nullptr : resources.c_str());
    if (density == m_density) {
        return;
    }
    m_density = density;
    m_requestedScale = m_playerScale.value_or(density);
    BackendEvent& changed = m_pending.emplace_back();
    changed.type = BackendEvent::Type::DensityChanged;
    changed.surface = m_focusedSurface;
    changed.scale = density;
}

void X11Backend::TranslateWindowEvent(const XEvent& event, int surface, X11Surface& window) {
    switch (event.type) {
    case XlibExpose:
        window.Repaint(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
        break;
    case ConfigureNotify:
        UpdateOrigin(event, window);
        break;
    case ReparentNotify:
        window.SetReparented(event.xreparent.parent != DefaultRootWindow(m_display));
        UpdateOrigin(event, window);
        break;
    case MapNotify:
        OnMapped(surface, window);
        break;
    case UnmapNotify:
        window.SetMapped(false);
        break;
    default:
        break;
    }
}

void X11Backend::UpdateOrigin(const XEvent& event, X11Surface& window) {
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
    // Held keys repeat as presses alone, as the window system expects, not as release-press
    // pairs. Set here with the rest of the keyboard, so that its round trip waits for the picture.
    XkbSetDetectableAutoRepeat(m_display, True, nullptr);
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

std::string X11Backend::ClipboardText() { return m_clipboard->Text(m_input->LastInputTime()); }

void X11Backend::SetClipboardText(const std::string& utf8) { m_clipboard->SetText(utf8, m_input->LastInputTime()); }

bool X11Backend::RequestLogOff() { return m_services->RequestLogOff(); }

void X11Backend::ServeAccessibility(AccessibleTree* tree) { m_services->ServeAccessibility(tree); }

bool X11Backend::StartAccessibilityOnce() {
    // After the first picture, as the input method: the bridge's milliseconds come when the
    // player already sees the window, and a game that shows nothing serves nobody.
    if (!m_services->AccessibilityWaiting() || !AnySurfacePainted()) {
        return false;
    }
    XFlush(m_display);
    m_services->StartAccessibility();
    return true;
}

int X11Backend::SurfaceOf(unsigned long window) const {
    for (const auto& [id, candidate] : m_surfaces) {
        if (candidate->Handle() == window) {
            return id;
        }
    }
    return 0;
}

[[gnu::hot]] X11Surface* X11Backend::Find(int surface) {
    const auto found = m_surfaces.find(surface);
    return found != m_surfaces.end() ? found->second.get() : nullptr;
}
