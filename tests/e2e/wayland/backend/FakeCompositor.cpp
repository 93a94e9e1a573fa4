// The fake compositor: the globals the backend binds, each request kept or answered as a
// compositor that copies buffers at once would, on a thread of its own.
#include "FakeCompositor.h"

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <wayland-server.h>

#include "fractional-scale-v1-server-protocol.h"
#include "viewporter-server-protocol.h"
#include "xdg-decoration-unstable-v1-server-protocol.h"
#include "xdg-shell-server-protocol.h"

namespace {

// This returns the compositor from the user data of a surface, shell, viewporter, decoration
// manager or decoration resource. Viewport resources carry a Surface record instead and must not
// come through here.
FakeCompositor* Of(wl_resource* resource) { return static_cast<FakeCompositor*>(wl_resource_get_user_data(resource)); }

// This handles the destroy request of every interface here whose first request is destroy. It
// removes only the protocol resource and leaves the kept records as they are.
void Destroy(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

// This is a linear search by wl_surface resource that returns null for an unknown resource.
// Callers dereference the result, so they need a surface made by CreateSurface. Every request
// handler runs while Serve holds m_mutex, so this never races With.
FakeCompositor::Surface* SurfaceOf(FakeCompositor& compositor, wl_resource* surface) {
    for (auto& each : compositor.Surfaces()) {
        if (each->resource == surface) {
            return each.get();
        }
    }
    return nullptr;
}

}  // namespace

// Every request the backend may send, in the protocols' order.
struct FakeRequests {
    // wl_surface: state that waits for the commit, and the commit.
    static void Attach(wl_client*, wl_resource* surface, wl_resource* buffer, std::int32_t, std::int32_t) {
        // The buffer is only noted here; Commit reads its size and releases it. An attach of null
        // is stored as null, which Commit treats as a commit without a buffer.
        SurfaceOf(*Of(surface), surface)->pendingBuffer = buffer;
    }
    // Damage in surface coordinates is dropped; only damage_buffer is recorded.
    static void Damage(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
    // The callback waits in the surface's list until a commit or ShowFrames sends done. A callback
    // requested after a commit waits for the next one.
    static void Frame(wl_client* client, wl_resource* surface, std::uint32_t id) {
        wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
        SurfaceOf(*Of(surface), surface)->frames.push_back(callback);
    }
    // The same no-op serves both set_opaque_region and set_input_region, which take the fifth and
    // sixth slots below.
    static void Region(wl_client*, wl_resource*, wl_resource*) {}
    // Scale and viewport take effect on every commit, with or without a buffer. Size, damage,
    // buffer bookkeeping and release happen only when a buffer was attached.
    static void Commit(wl_client*, wl_resource* resource) {
        FakeCompositor& compositor = *Of(resource);
        FakeCompositor::Surface& surface = *SurfaceOf(compositor, resource);
        surface.bufferScale = surface.pendingScale;
        surface.viewport = surface.pendingViewport;
        if (surface.pendingBuffer != nullptr) {
            wl_shm_buffer* shm = wl_shm_buffer_get(surface.pendingBuffer);
            // The size is in buffer pixels. For example, a 620x601 window at buffer scale 2 would
            // show a 1240x1202 buffer here.
            surface.bufferSize = SIZE{wl_shm_buffer_get_width(shm), wl_shm_buffer_get_height(shm)};
            ++surface.commits;
            // This commit's damage replaces the previous damage. It is empty when the backend sent
            // no damage_buffer.
            surface.lastDamage = surface.pendingDamage;
            // Each buffer is listed once, so a test can count how many distinct buffers the
            // backend cycles through.
            if (std::find(surface.buffersUsed.begin(), surface.buffersUsed.end(), surface.pendingBuffer) ==
                surface.buffersUsed.end()) {
                surface.buffersUsed.push_back(surface.pendingBuffer);
            }
            // Copied at once, as a compositor that renders on the CPU does.
            wl_buffer_send_release(surface.pendingBuffer);
            surface.pendingBuffer = nullptr;
            surface.pendingDamage.clear();
            // The enter event is sent once, at the first commit with a buffer, and only if the
            // client has already bound the output.
            if (compositor.outputResource != nullptr && surface.commits == 1) {
                wl_surface_send_enter(resource, compositor.outputResource);
            }
        }
        // Callbacks queued before this commit, including ones held back from earlier commits, are
        // answered now.
        if (!compositor.options.holdFrames) {
            compositor.ShowFrames(surface);
        }
        // Only the first commit after the xdg_surface exists gets a configure. It follows the
        // toplevel configure sent at get_toplevel, which completes the initial configure sequence.
        if (!surface.configured && surface.xdgSurface != nullptr) {
            surface.configured = true;
            xdg_surface_send_configure(surface.xdgSurface, compositor.nextSerial++);
        }
    }
    static void Transform(wl_client*, wl_resource*, std::int32_t) {}
    // The scale is applied at the next commit, as the protocol requires.
    static void Scale(wl_client*, wl_resource* surface, std::int32_t scale) {
        SurfaceOf(*Of(surface), surface)->pendingScale = scale;
    }
    static void DamageBuffer(wl_client*, wl_resource* surface, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height) {
        // Width and height become right and bottom edges: damage_buffer(10, 20, 30, 40) is stored
        // as RECT{10, 20, 40, 60}.
        SurfaceOf(*Of(surface), surface)->pendingDamage.push_back(RECT{x, y, x + width, y + height});
    }
    static void Offset(wl_client*, wl_resource*, std::int32_t, std::int32_t) {}

    // The slots follow wl_surface's request order: destroy, attach, damage, frame, the two
    // regions, commit, transform, scale, damage_buffer, offset. The record is created with the
    // resource so every later request finds it through SurfaceOf.
    static void CreateSurface(wl_client* client, wl_resource* compositorResource, std::uint32_t id) {
        static const struct wl_surface_interface implementation = {
            Destroy, Attach, Damage, Frame, Region, Region, Commit, Transform, Scale, DamageBuffer, Offset};
        FakeCompositor* compositor = Of(compositorResource);
        wl_resource* resource = wl_resource_create(client, &wl_surface_interface, 4, id);
        auto surface = std::make_unique<FakeCompositor::Surface>();
        surface->resource = resource;
        // m_surfaces owns the record. unique_ptr keeps its address fixed as the vector grows,
        // which the raw Surface pointers held by viewports rely on.
        compositor->m_surfaces.push_back(std::move(surface));
        wl_resource_set_implementation(resource, &implementation, compositor, nullptr);
    }
    // Regions are accepted but their add and subtract requests do nothing, and they carry no user
    // data.
    static void CreateRegion(wl_client* client, wl_resource*, std::uint32_t id) {
        static const struct wl_region_interface implementation = {
            Destroy, [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
            [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}};
        wl_resource_set_implementation(wl_resource_create(client, &wl_region_interface, 1, id), &implementation,
                                       nullptr, nullptr);
    }

    // xdg-shell: a toplevel configured at its first commit; popups are not needed here.
    static void GetXdgSurface(wl_client* client, wl_resource* shell, std::uint32_t id, wl_resource* surfaceResource) {
        // get_toplevel answers at once with a configure of 0 by 0 and no states, which leaves the
        // size to the client. The other xdg_surface requests are ignored.
        static const struct xdg_surface_interface implementation = {
            Destroy,
            [](wl_client* client, wl_resource* xdgSurface, std::uint32_t id) {
                static const struct xdg_toplevel_interface toplevel = {
                    Destroy,
                    [](wl_client*, wl_resource*, wl_resource*) {},
                    [](wl_client*, wl_resource*, const char*) {},
                    [](wl_client*, wl_resource*, const char*) {},
                    [](wl_client*, wl_resource*, wl_resource*, std::uint32_t, std::int32_t, std::int32_t) {},
                    [](wl_client*, wl_resource*, wl_resource*, std::uint32_t) {},
                    [](wl_client*, wl_resource*, wl_resource*, std::uint32_t, std::uint32_t) {},
                    [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
                    [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
                    [](wl_client*, wl_resource*) {},
                    [](wl_client*, wl_resource*) {},
                    [](wl_client*, wl_resource*, wl_resource*) {},
                    [](wl_client*, wl_resource*) {},
                    [](wl_client*, wl_resource*) {},
                };
                wl_resource* resource = wl_resource_create(client, &xdg_toplevel_interface, 2, id);
                // The toplevel shares the xdg_surface's user data, the compositor.
                wl_resource_set_implementation(resource, &toplevel, wl_resource_get_user_data(xdgSurface), nullptr);
                wl_array states;
                wl_array_init(&states);
                xdg_toplevel_send_configure(resource, 0, 0, &states);
                wl_array_release(&states);
            },
            [](wl_client*, wl_resource*, std::uint32_t, wl_resource*, wl_resource*) {},
            [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
            [](wl_client*, wl_resource*, std::uint32_t) {},
        };
        FakeCompositor& compositor = *Of(shell);
        wl_resource* resource = wl_resource_create(client, &xdg_surface_interface, 2, id);
        wl_resource_set_implementation(resource, &implementation, &compositor, nullptr);
        // This link lets Commit send the xdg_surface configure. The wl_surface must already have a
        // record.
        SurfaceOf(compositor, surfaceResource)->xdgSurface = resource;
    }

    // wp_viewporter and wp_fractional_scale_manager_v1: kept per surface.
    static void GetViewport(wl_client* client, wl_resource* viewporter, std::uint32_t id, wl_resource* surface) {
        // set_source is ignored. set_destination stores a size, and a negative width, as in the
        // protocol's -1 by -1 unset, clears it. Both take effect at the next commit.
        static const struct wp_viewport_interface implementation = {
            Destroy,
            [](wl_client*, wl_resource*, wl_fixed_t, wl_fixed_t, wl_fixed_t, wl_fixed_t) {},
            [](wl_client*, wl_resource* viewport, std::int32_t width, std::int32_t height) {
                auto* state = static_cast<FakeCompositor::Surface*>(wl_resource_get_user_data(viewport));
                state->pendingViewport = width < 0 ? std::nullopt : std::optional<SIZE>(SIZE{width, height});
            },
        };
        wl_resource* resource = wl_resource_create(client, &wp_viewport_interface, 1, id);
        // A viewport's user data is the Surface record, not the compositor.
        wl_resource_set_implementation(resource, &implementation, SurfaceOf(*Of(viewporter), surface), nullptr);
    }
    // xdg-decoration: every request for a mode is answered with the one the test chose.
    static void GetToplevelDecoration(wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource*) {
        // set_mode and unset_mode both get a configure with the mode the test chose, whatever the
        // client asked for.
        static const struct zxdg_toplevel_decoration_v1_interface implementation = {
            Destroy,
            [](wl_client*, wl_resource* decoration, std::uint32_t) {
                zxdg_toplevel_decoration_v1_send_configure(decoration, Of(decoration)->options.decorationMode);
            },
            [](wl_client*, wl_resource* decoration) {
                zxdg_toplevel_decoration_v1_send_configure(decoration, Of(decoration)->options.decorationMode);
            },
        };
        wl_resource* resource = wl_resource_create(client, &zxdg_toplevel_decoration_v1_interface, 1, id);
        wl_resource_set_implementation(resource, &implementation, Of(manager), nullptr);
    }
    static void GetFractionalScale(wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource* surface) {
        static const struct wp_fractional_scale_v1_interface implementation = {Destroy};
        wl_resource* resource = wl_resource_create(client, &wp_fractional_scale_v1_interface, 1, id);
        wl_resource_set_implementation(resource, &implementation, nullptr, nullptr);
        // SendPreferredScale reaches the surface through this resource. Surfaces that never asked
        // for a fractional scale keep it null.
        SurfaceOf(*Of(manager), surface)->fractional = resource;
    }
};

namespace {

// The resource takes the version the client bound, and the compositor as user data.
template <typename Implementation>
void BindWith(wl_client* client, void* data, std::uint32_t version, std::uint32_t id, const wl_interface* interface,
              const Implementation* implementation) {
    wl_resource* resource = wl_resource_create(client, interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, implementation, data, nullptr);
}

void BindCompositor(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct wl_compositor_interface implementation = {FakeRequests::CreateSurface,
                                                                  FakeRequests::CreateRegion};
    BindWith(client, data, version, id, &wl_compositor_interface, &implementation);
}

void BindShell(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    // The slots are destroy, create_positioner, get_xdg_surface and pong. Positioners and pongs
    // are ignored, and no ping is ever sent.
    static const struct xdg_wm_base_interface implementation = {
        Destroy, [](wl_client*, wl_resource*, std::uint32_t) {}, FakeRequests::GetXdgSurface,
        [](wl_client*, wl_resource*, std::uint32_t) {}};
    BindWith(client, data, version, id, &xdg_wm_base_interface, &implementation);
}

void BindViewporter(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct wp_viewporter_interface implementation = {Destroy, FakeRequests::GetViewport};
    BindWith(client, data, version, id, &wp_viewporter_interface, &implementation);
}

void BindFractionalScale(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct wp_fractional_scale_manager_v1_interface implementation = {Destroy,
                                                                                   FakeRequests::GetFractionalScale};
    BindWith(client, data, version, id, &wp_fractional_scale_manager_v1_interface, &implementation);
}

void BindDecorationManager(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct zxdg_decoration_manager_v1_interface implementation = {Destroy,
                                                                               FakeRequests::GetToplevelDecoration};
    BindWith(client, data, version, id, &zxdg_decoration_manager_v1_interface, &implementation);
}

// On binding, the client gets one mode of 1280x1024 times the output scale at 60000 mHz, so scale
// 2 gives 2560x2048. Scale and done exist only from version 2. Each binding replaces
// outputResource.
void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct wl_output_interface implementation = {Destroy};
    auto* compositor = static_cast<FakeCompositor*>(data);
    wl_resource* resource = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &implementation, data, nullptr);
    const int scale = compositor->options.outputScale;
    wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT, 1280 * scale, 1024 * scale, 60000);
    if (version >= 2) {
        wl_output_send_scale(resource, scale);
        wl_output_send_done(resource);
    }
    compositor->outputResource = resource;
}

}  // namespace

// The runtime folder and XDG_RUNTIME_DIR come first because wl_display_add_socket_auto places the
// socket in that folder. The backend, connecting from this same process, finds the socket through
// the environment.
FakeCompositor::FakeCompositor(Options chosen) : options(chosen) {
    char folder[] = "/tmp/pyatnashki-fake-compositor-XXXXXX";
    m_runtime = mkdtemp(folder);
    m_display = wl_display_create();
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    m_socket = wl_display_add_socket_auto(m_display);
    wl_display_init_shm(m_display);
    wl_global_create(m_display, &wl_compositor_interface, 4, this, BindCompositor);
    wl_global_create(m_display, &xdg_wm_base_interface, 2, this, BindShell);
    wl_global_create(m_display, &wl_output_interface, 2, this, BindOutput);
    if (options.viewporter) {
        wl_global_create(m_display, &wp_viewporter_interface, 1, this, BindViewporter);
    }
    if (options.fractionalScale) {
        wl_global_create(m_display, &wp_fractional_scale_manager_v1_interface, 1, this, BindFractionalScale);
    }
    // The decoration manager is advertised only when a mode is chosen.
    if (options.decorationMode != 0) {
        wl_global_create(m_display, &zxdg_decoration_manager_v1_interface, 1, this, BindDecorationManager);
    }
    // The thread starts last, so Serve only ever sees a display whose globals are all in place.
    m_thread = std::thread([this] { Serve(); });
}

// The stop flag is set under the lock. Clients and display are destroyed only after the thread has
// ended, so no dispatch runs against them. The socket's folder goes last.
FakeCompositor::~FakeCompositor() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_thread.join();
    wl_display_destroy_clients(m_display);
    wl_display_destroy(m_display);
    std::filesystem::remove_all(m_runtime);
}

// Each round dispatches and flushes under the lock, then waits outside it. This lets With take the
// lock between rounds, and events queued inside With go out at the next flush, within about 2 ms.
void FakeCompositor::Serve() {
    wl_event_loop* loop = wl_display_get_event_loop(m_display);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop) {
                return;
            }
            // A timeout of 0 keeps the thread from blocking while it holds the mutex.
            wl_event_loop_dispatch(loop, 0);
            wl_display_flush_clients(m_display);
        }
        pollfd ready{wl_event_loop_get_fd(loop), POLLIN, 0};
        // The thread waits at most 2 ms for client data. The result is not checked, since the next
        // round dispatches whatever arrived.
        poll(&ready, 1, 2);
    }
}

// The numerator is over 120, so 180 asks for 1.5. Nothing is sent for a surface with no
// fractional-scale object. Call this inside With.
void FakeCompositor::SendPreferredScale(Surface& surface, unsigned numerator) {
    if (surface.fractional != nullptr) {
        wp_fractional_scale_v1_send_preferred_scale(surface.fractional, numerator);
    }
}

// The stored scale also applies to outputs bound later; the mode already sent is not resent. Call
// this inside With.
void FakeCompositor::SetOutputScale(int scale) {
    options.outputScale = scale;
    if (outputResource != nullptr) {
        wl_output_send_scale(outputResource, scale);
        wl_output_send_done(outputResource);
    }
}

// Each callback gets done with time 0 and is then destroyed. Clearing the list ensures each
// callback is answered only once.
void FakeCompositor::ShowFrames(Surface& surface) {
    for (wl_resource* callback : surface.frames) {
        wl_callback_send_done(callback, 0);
        wl_resource_destroy(callback);
    }
    surface.frames.clear();
}
