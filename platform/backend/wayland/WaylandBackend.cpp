// Wayland backend: the compositor's globals, surfaces per window, and the wait on the display's socket.
#include "platform/backend/wayland/WaylandBackend.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/backend/services/DesktopServices.h"
#include "platform/backend/wayland/WaylandClipboard.h"
#include "platform/backend/wayland/WaylandContext.h"
#include "platform/backend/wayland/WaylandHeaders.h"
#include "platform/backend/wayland/WaylandKeyboard.h"
#include "platform/backend/wayland/WaylandPointer.h"
#include "platform/backend/wayland/WaylandSurface.h"

namespace {

// The versions this backend speaks: damage in buffer pixels needs wl_compositor 4; the seat's
// release requests come with 5; configure_bounds with xdg_wm_base 4.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kOutputVersion = 2;
constexpr std::uint32_t kShellVersion = 4;
constexpr std::uint32_t kDataDeviceVersion = 3;

static_assert(DesktopServices::kDescriptors == 3, "WaylandBackend::ReadConnection polls three of the services'");

BackendEvent SessionEnds() {
    BackendEvent event;
    event.type = BackendEvent::Type::EndSession;
    return event;
}

// Whether a compositor that offers frames draws them for us: one set to prefer frames drawn by
// the clients answers a request for server-side frames with client-side, and the answer comes
// only to a window. So one is made and never shown, before the window system lays out the first
// real one.
bool CompositorDrawsFrames(WaylandContext& context) {
    struct Answer {
        std::optional<std::uint32_t> mode;
        bool configured = false;
    } answer;
    wl_surface* surface = wl_compositor_create_surface(context.compositor);
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(context.shell, surface);
    static const xdg_surface_listener surfaceListener = {
        .configure = [](void* data, xdg_surface*, std::uint32_t) { static_cast<Answer*>(data)->configured = true; }};
    xdg_surface_add_listener(shellSurface, &surfaceListener, &answer);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    zxdg_toplevel_decoration_v1* decoration =
        zxdg_decoration_manager_v1_get_toplevel_decoration(context.decorationManager, toplevel);
    static const zxdg_toplevel_decoration_v1_listener decorationListener = {
        .configure = [](void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
            static_cast<Answer*>(data)->mode = mode;
        }};
    zxdg_toplevel_decoration_v1_add_listener(decoration, &decorationListener, &answer);
    zxdg_toplevel_decoration_v1_set_mode(decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    wl_surface_commit(surface);
    // The mode comes before the configure that ends the sequence; a compositor may send both a
    // moment after the round trip that carried the commit.
    for (int round = 0; round < 3 && !answer.configured; ++round) {
        if (wl_display_roundtrip(context.display) < 0) {
            break;
        }
    }
    zxdg_toplevel_decoration_v1_destroy(decoration);
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(shellSurface);
    wl_surface_destroy(surface);
    return answer.mode != ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
}

template <typename Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
            std::uint32_t wanted) {
    return static_cast<Proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

struct WaylandGlobalListeners {
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* backend = static_cast<WaylandBackend*>(data);
        WaylandContext& context = *backend->m_context;
        const std::string_view kind(interface);
        if (kind == wl_compositor_interface.name && version >= kCompositorVersion) {
            context.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion);
        } else if (kind == wl_shm_interface.name) {
            context.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
        } else if (kind == xdg_wm_base_interface.name) {
            context.shell = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kShellVersion);
            static const xdg_wm_base_listener listener = {.ping = ShellPing};
            xdg_wm_base_add_listener(context.shell, &listener, backend);
        } else if (kind == wl_seat_interface.name && context.seat == nullptr) {
            // The game follows one keyboard and one pointer, as on a desktop: the first seat's.
            context.seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
            static const wl_seat_listener listener = {.capabilities = SeatCapabilities, .name = SeatName};
            wl_seat_add_listener(context.seat, &listener, backend);
        } else if (kind == wl_output_interface.name) {
            auto output = std::make_unique<WaylandOutput>();
            output->context = &context;
            output->name = name;
            output->output = Bind<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion);
            static const wl_output_listener listener = {
                .geometry = OutputGeometry, .mode = OutputMode, .done = OutputDone, .scale = OutputScale,
                .name = OutputName, .description = OutputName};
            wl_output_add_listener(output->output, &listener, output.get());
            context.outputs.push_back(std::move(output));
        } else if (kind == wl_data_device_manager_interface.name) {
            context.dataDeviceManager = Bind<wl_data_device_manager>(registry, name, &wl_data_device_manager_interface,
                                                                     version, kDataDeviceVersion);
        } else if (kind == zxdg_decoration_manager_v1_interface.name) {
            context.decorationManager =
                Bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
        } else if (kind == wp_viewporter_interface.name) {
            context.viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
        } else if (kind == wp_fractional_scale_manager_v1_interface.name) {
            context.fractionalScaleManager = Bind<wp_fractional_scale_manager_v1>(
                registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
        }
    }
    static void GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
        // Only an output comes and goes while a desktop runs; the surfaces on it hear it leave.
        WaylandContext& context = *static_cast<WaylandBackend*>(data)->m_context;
        std::erase_if(context.outputs, [name](const std::unique_ptr<WaylandOutput>& output) {
            if (output->name != name) {
                return false;
            }
            wl_output_destroy(output->output);
            return true;
        });
    }
    static void ShellPing(void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }
    static void SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
        static_cast<WaylandBackend*>(data)->OnSeatCapabilities(capabilities);
    }
    static void SeatName(void*, wl_seat*, const char*) {}
    static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               const char*, const char*, std::int32_t) {}
    static void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
                           std::int32_t) {
        if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
            static_cast<WaylandOutput*>(data)->modeSize = SIZE{width, height};
        }
    }
    static void OutputDone(void* data, wl_output*) {
        // A scale that changed takes effect with the output's done event.
        static_cast<WaylandOutput*>(data)->context->outputsChanged = true;
    }
    static void OutputName(void*, wl_output*, const char*) {}
    static void OutputScale(void* data, wl_output*, std::int32_t factor) {
        static_cast<WaylandOutput*>(data)->scale = std::max(factor, 1);
    }
};

std::unique_ptr<WaylandBackend> WaylandBackend::Open(const BackendOptions& options, std::string& error) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        error = std::string("cannot connect to the Wayland display ") + (name != nullptr ? name : "wayland-0") + ": " +
                std::strerror(errno);
        return nullptr;
    }
    auto context = std::make_unique<WaylandContext>();
    context->display = display;
    context->applicationName = options.applicationName;
    std::unique_ptr<WaylandBackend> backend(new WaylandBackend(std::move(context)));
    WaylandContext& shared = *backend->m_context;
    shared.registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {.global = WaylandGlobalListeners::Global,
                                                  .global_remove = WaylandGlobalListeners::GlobalRemove};
    wl_registry_add_listener(shared.registry, &listener, backend.get());
    // The first round trip lists the globals; the second brings what the bound ones say at once:
    // the outputs' scales and sizes, the seat's devices, the keymap.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
        error = "the Wayland display closed the connection";
        return nullptr;
    }
    if (shared.compositor == nullptr || shared.shm == nullptr || shared.shell == nullptr) {
        error = "the Wayland display offers no xdg-shell windows with shared memory";
        return nullptr;
    }
    if (shared.decorationManager != nullptr && !CompositorDrawsFrames(shared)) {
        // Then it is as if frames were not offered: the window system draws the caption.
        zxdg_decoration_manager_v1_destroy(shared.decorationManager);
        shared.decorationManager = nullptr;
    }
    // Where the window will show is not known before it shows, so the densest output decides.
    shared.density = shared.LargestOutputScale();
    backend->m_playerScale = options.scale;
    backend->m_scaleFactor = backend->RequestedScaleFactor();
    backend->m_services = std::make_unique<DesktopServices>(options.applicationName);
    return backend;
}

WaylandBackend::WaylandBackend(std::unique_ptr<WaylandContext> context) : m_context(std::move(context)) {}

WaylandBackend::~WaylandBackend() {
    // The screen readers' bridge goes first: it reads the windows that follow it out.
    if (m_services) {
        m_services->ServeAccessibility(nullptr);
    }
    m_surfaces.clear();
    m_clipboard.reset();
    m_keyboard.reset();
    m_pointer.reset();
    m_services.reset();
    WaylandContext& context = *m_context;
    for (const auto& output : context.outputs) {
        wl_output_destroy(output->output);
    }
    if (context.fractionalScaleManager != nullptr) {
        wp_fractional_scale_manager_v1_destroy(context.fractionalScaleManager);
    }
    if (context.viewporter != nullptr) {
        wp_viewporter_destroy(context.viewporter);
    }
    if (context.decorationManager != nullptr) {
        zxdg_decoration_manager_v1_destroy(context.decorationManager);
    }
    if (context.dataDeviceManager != nullptr) {
        wl_data_device_manager_destroy(context.dataDeviceManager);
    }
    if (context.seat != nullptr) {
        wl_seat_release(context.seat);
    }
    if (context.shell != nullptr) {
        xdg_wm_base_destroy(context.shell);
    }
    if (context.shm != nullptr) {
        wl_shm_destroy(context.shm);
    }
    if (context.compositor != nullptr) {
        wl_compositor_destroy(context.compositor);
    }
    if (context.registry != nullptr) {
        wl_registry_destroy(context.registry);
    }
    wl_display_flush(context.display);
    wl_display_disconnect(context.display);
}

void WaylandBackend::OnSeatCapabilities(std::uint32_t capabilities) {
    WaylandContext& context = *m_context;
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (keyboard && !m_keyboard) {
        m_keyboard = std::make_unique<WaylandKeyboard>(context, wl_seat_get_keyboard(context.seat));
    } else if (!keyboard) {
        m_keyboard.reset();
    }
    if (pointer && !m_pointer) {
        m_pointer = std::make_unique<WaylandPointer>(context, wl_seat_get_pointer(context.seat));
    } else if (!pointer) {
        m_pointer.reset();
    }
    if (!m_clipboard && context.dataDeviceManager != nullptr) {
        m_clipboard = std::make_unique<WaylandClipboard>(
            context, wl_data_device_manager_get_data_device(context.dataDeviceManager, context.seat));
    }
}

std::uint64_t WaylandBackend::NowMilliseconds() { return MonotonicMilliseconds(); }

std::time_t WaylandBackend::CalendarTime() { return std::time(nullptr); }

SIZE WaylandBackend::ScreenSize() {
    // The output the windows are on, once they are shown; the first output before.
    if (m_context->windowOutputSize) {
        return *m_context->windowOutputSize;
    }
    for (const auto& output : m_context->outputs) {
        if (output->modeSize.cx > 0 && output->modeSize.cy > 0) {
            return output->modeSize;
        }
    }
    return SIZE{1280, 1024};  // a compositor that names no output: a screen of the usual size
}

RECT WaylandBackend::WorkArea() {
    // The window is shown one buffer pixel for one output pixel, so the space is counted in those.
    const double scale = m_context->density;
    if (m_context->bounds) {
        return RECT{0, 0, static_cast<int>(std::lround(m_context->bounds->cx * scale)),
                    static_cast<int>(std::lround(m_context->bounds->cy * scale))};
    }
    const SIZE screen = ScreenSize();
    return RECT{0, 0, screen.cx, screen.cy};
}

double WaylandBackend::RequestedScaleFactor() { return m_playerScale.value_or(m_context->density); }

RECT WaylandBackend::FrameAllowance() {
    if (m_context->decorationManager == nullptr) {
        return RECT{};  // the caption is drawn inside the framebuffer, and measured with it
    }
    // A title bar and thin borders as compositors draw them at the density asked for.
    const double scale = RequestedScaleFactor();
    const int border = static_cast<int>(std::lround(2 * scale));
    return RECT{border, static_cast<int>(std::lround(28 * scale)), border, border};
}

bool WaylandBackend::NeedsDrawnCaption() { return m_context->decorationManager == nullptr; }

void WaylandBackend::BeginMove(int surface) {
    if (WaylandSurface* window = Find(surface)) {
        window->BeginMove();
        wl_display_flush(m_context->display);
    }
}

void WaylandBackend::Minimize(int surface) {
    if (WaylandSurface* window = Find(surface)) {
        window->Minimize();
        wl_display_flush(m_context->display);
    }
}

int WaylandBackend::CreateSurface(const SurfaceDescription& description) {
    const int id = m_nextSurface++;
    m_surfaces.emplace(id, std::make_unique<WaylandSurface>(*m_context, id, description));
    return id;
}

void WaylandBackend::DestroySurface(int surface) {
    const auto found = m_surfaces.find(surface);
    if (found == m_surfaces.end()) {
        return;
    }
    WaylandSurface& window = *found->second;
    // A popup cannot outlive the surface it drops from.
    for (const auto& [id, other] : m_surfaces) {
        if (other->Parent() == &window) {
            other->Hide();
        }
    }
    if (m_pointer) {
        m_pointer->Forget(window);
    }
    if (m_keyboard) {
        m_keyboard->Forget(surface);
    }
    m_surfaces.erase(found);
    std::erase_if(m_context->pending, [surface](const BackendEvent& event) { return event.surface == surface; });
    wl_display_flush(m_context->display);
}

void WaylandBackend::ShowSurface(int surface, bool visible) {
    WaylandSurface* window = Find(surface);
    if (window == nullptr) {
        return;
    }
    if (visible) {
        window->Show(Find(window->Description().owner));
    } else {
        window->Hide();
    }
    wl_display_flush(m_context->display);
}

void WaylandBackend::MoveSurface(int surface, int x, int y) {
    // The compositor places windows itself; the window system's idea of the place is kept so
    // that its screen coordinates (menus below the bar, the mouse) stay consistent.
    if (WaylandSurface* window = Find(surface)) {
        window->SetOrigin(POINT{x, y});
    }
}

void WaylandBackend::ResizeSurface(int surface, int width, int height) {
    if (WaylandSurface* window = Find(surface)) {
        window->Resize(width, height);
    }
}

void WaylandBackend::SetSurfaceTitle(int surface, const std::string& title) {
    if (WaylandSurface* window = Find(surface)) {
        window->SetTitle(title);
    }
}

[[gnu::hot]] void WaylandBackend::Present(int surface, const Image& framebuffer, const RECT& damage) {
    if (WaylandSurface* window = Find(surface)) {
        window->Present(framebuffer, damage);
    }
}

POINT WaylandBackend::SurfaceOrigin(int surface) {
    const WaylandSurface* window = Find(surface);
    return window != nullptr ? window->Origin() : POINT{};
}

[[gnu::hot]] void WaylandBackend::CommitSurfaces() {
    for (const auto& [id, window] : m_surfaces) {
        window->Commit();
    }
}

[[gnu::hot]] std::optional<BackendEvent> WaylandBackend::WaitEvent(std::optional<std::uint64_t> deadline) {
    WaylandContext& context = *m_context;
    for (;;) {
        if (m_connectionLost) {
            return SessionEnds();
        }
        if (!context.pending.empty()) {
            BackendEvent next = std::move(context.pending.front());
            context.pending.pop_front();
            return next;
        }
        CommitSurfaces();
        if (StartAccessibilityOnce()) {
            continue;
        }
        std::array<pollfd, DesktopServices::kDescriptors> others{};
        const int timeout = m_services->AddTo(others, Timeout(deadline));
        if (!ReadConnection(timeout, others)) {
            // The compositor is gone, and the desktop with it: the session is over, and the game
            // ends through its loops as at a log-out, saving what it keeps. Requests made on the
            // way out are dropped by the library, which knows the connection is broken.
            std::fprintf(stderr, "pyatnashki: the Wayland display closed the connection\n");
            m_connectionLost = true;
            return SessionEnds();
        }
        if (m_services->EndSignalCame(others)) {
            return SessionEnds();
        }
        if (context.outputsChanged) {
            context.outputsChanged = false;
            for (const auto& [id, window] : m_surfaces) {
                window->OnOutputsChanged();
            }
        }
        if (m_keyboard) {
            m_keyboard->Repeat(NowMilliseconds());
        }
        // A served screen reader returns the wait unless events are queued: they return it anyway.
        if (m_services->Process() == DesktopServices::Progress::Served && context.pending.empty()) {
            return std::nullopt;
        }
        if (context.pending.empty() && deadline && NowMilliseconds() >= *deadline) {
            return std::nullopt;
        }
    }
}

int WaylandBackend::Timeout(std::optional<std::uint64_t> deadline) {
    std::optional<std::uint64_t> wake = deadline;
    if (m_keyboard && m_keyboard->RepeatDeadline()) {
        wake = wake ? std::min(*wake, *m_keyboard->RepeatDeadline()) : *m_keyboard->RepeatDeadline();
    }
    if (!wake) {
        return -1;
    }
    const std::uint64_t now = NowMilliseconds();
    return *wake <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*wake - now, INT_MAX));
}

[[gnu::hot]] bool WaylandBackend::ReadConnection(int timeout, std::span<pollfd, 3> others) {
    wl_display* display = m_context->display;
    // Events already read but not yet handed to their listeners go first.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            return false;
        }
    }
    if (!m_context->pending.empty()) {
        timeout = 0;
    }
    // Everything asked goes out before the sleep; a full socket is waited on with the rest.
    short outgoing = 0;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        outgoing = POLLOUT;
    }
    pollfd descriptors[4] = {{wl_display_get_fd(display), static_cast<short>(POLLIN | outgoing), 0}, others[0],
                             others[1], others[2]};
    if (poll(descriptors, 4, timeout) < 0 && errno != EINTR) {
        wl_display_cancel_read(display);
        return false;
    }
    for (std::size_t index = 0; index < others.size(); ++index) {
        others[index].revents = descriptors[index + 1].revents;
    }
    if ((descriptors[0].revents & (POLLERR | POLLHUP)) != 0 && (descriptors[0].revents & POLLIN) == 0) {
        wl_display_cancel_read(display);
        return false;
    }
    if ((descriptors[0].revents & POLLIN) != 0) {
        if (wl_display_read_events(display) < 0) {
            return false;
        }
    } else {
        wl_display_cancel_read(display);
    }
    return wl_display_dispatch_pending(display) >= 0;
}

std::string WaylandBackend::ClipboardText() { return m_clipboard ? m_clipboard->Text() : std::string(); }

void WaylandBackend::SetClipboardText(const std::string& utf8) {
    if (m_clipboard) {
        m_clipboard->SetText(utf8);
        wl_display_flush(m_context->display);
    }
}

bool WaylandBackend::RequestLogOff() { return m_services->RequestLogOff(); }

void WaylandBackend::ServeAccessibility(AccessibleTree* tree) { m_services->ServeAccessibility(tree); }

bool WaylandBackend::StartAccessibilityOnce() {
    // After the first picture, as on X11: the bridge's milliseconds come when the player already
    // sees the window.
    if (!m_services->AccessibilityWaiting() ||
        std::none_of(m_surfaces.begin(), m_surfaces.end(), [](const auto& entry) { return entry.second->IsPainted(); })) {
        return false;
    }
    wl_display_flush(m_context->display);
    m_services->StartAccessibility();
    return true;
}

WaylandSurface* WaylandBackend::Find(int surface) {
    const auto found = m_surfaces.find(surface);
    return found != m_surfaces.end() ? found->second.get() : nullptr;
}
