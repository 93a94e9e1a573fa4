// Pointer events in framebuffer pixels, and the theme's arrow over our windows.
#include "platform/backend/wayland/WaylandPointer.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/backend/wayland/WaylandHeaders.h"
#include "platform/backend/wayland/WaylandSurface.h"

namespace {

// Cursor size at scale 1 when XCURSOR_SIZE is unset, not a number, zero, negative or above 256.
constexpr int kCursorSize = 24;

// Maps evdev button codes to the window system's button numbers. Any other code gives 0, and
// Button drops the event.
int ButtonNumber(std::uint32_t button) {
    switch (button) {
    case BTN_LEFT:
        return 1;
    case BTN_MIDDLE:
        return 2;
    case BTN_RIGHT:
        return 3;
    default:
        return 0;  // side buttons: the game has no use for them
    }
}

// The cursor's size at scale 1, as the desktop sets it for every toolkit.
int CursorSize() {
    const char* size = std::getenv("XCURSOR_SIZE");
    // atoi yields 0 for text that is not a number, so "abc" falls back to 24 just as an unset
    // variable does, while "32" gives 32.
    const int value = size != nullptr ? std::atoi(size) : 0;
    return value > 0 && value <= 256 ? value : kCursorSize;
}

}  // namespace

// Static entry points for the wl_pointer events. `data` is the WaylandPointer the constructor
// registered, and being a friend they reach its private state.
struct WaylandPointerListeners {
    static void Enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        // FromHandle gives null for any surface that is not one of our windows, such as the cursor
        // surface. OnEnter then stores that null, so later motion and buttons are dropped until we
        // are entered again.
        static_cast<WaylandPointer*>(data)->OnEnter(serial, WaylandSurface::FromHandle(surface), wl_fixed_to_double(x),
                                                    wl_fixed_to_double(y));
    }
    // Leave carries no position, so the move is reported against the surface last entered.
    static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        auto* self = static_cast<WaylandPointer*>(data);
        if (self->m_surface != nullptr) {
            // A move outside tells the window system the cursor has gone.
            BackendEvent& gone = self->m_context.Queue(BackendEvent::Type::MouseMove, self->m_surface->Id());
            gone.x = -1;
            gone.y = -1;
        }
        // Cleared so that Motion and Button are ignored until the next Enter.
        self->m_surface = nullptr;
    }
    static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<WaylandPointer*>(data)->OnMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void Button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button,
                       std::uint32_t state) {
        auto* self = static_cast<WaylandPointer*>(data);
        // Kept before any filtering, so even a side button updates the serial that popup grabs and
        // interactive moves later hand to the compositor.
        self->m_context.inputSerial = serial;
        const int number = ButtonNumber(button);
        if (self->m_surface == nullptr || number == 0) {
            return;
        }
        // Any state other than pressed counts as a release.
        const BackendEvent::Type type =
            state == WL_POINTER_BUTTON_STATE_PRESSED ? BackendEvent::Type::MouseDown : BackendEvent::Type::MouseUp;
        BackendEvent& click = self->m_context.Queue(type, self->m_surface->Id());
        // Button events carry no position: the last motion's framebuffer pixels are used.
        click.x = self->m_x;
        click.y = self->m_y;
        click.button = number;
    }
    // Scroll and frame grouping are unused, but each listener slot the compositor may call still
    // gets a function.
    static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void Frame(void*, wl_pointer*) {}
    static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static void AxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
};

WaylandPointer::WaylandPointer(WaylandContext& context, wl_pointer* pointer) : m_context(context), m_pointer(pointer) {
    // Static, so the table outlives every object that registers it.
    static const wl_pointer_listener listener = {
        .enter = WaylandPointerListeners::Enter,
        .leave = WaylandPointerListeners::Leave,
        .motion = WaylandPointerListeners::Motion,
        .button = WaylandPointerListeners::Button,
        .axis = WaylandPointerListeners::Axis,
        .frame = WaylandPointerListeners::Frame,
        .axis_source = WaylandPointerListeners::AxisSource,
        .axis_stop = WaylandPointerListeners::AxisStop,
        .axis_discrete = WaylandPointerListeners::AxisDiscrete,
        .axis_value120 = WaylandPointerListeners::AxisValue120,
    };
    wl_pointer_add_listener(m_pointer, &listener, this);
}

// The cursor surface goes before the theme that owns the buffer attached to it.
WaylandPointer::~WaylandPointer() {
    if (m_cursorSurface != nullptr) {
        wl_surface_destroy(m_cursorSurface);
    }
    if (m_theme != nullptr) {
        wl_cursor_theme_destroy(m_theme);
    }
    // Release also tells the compositor the pointer is no longer wanted. Seats older than that
    // request only get the local proxy destroyed.
    if (wl_pointer_get_version(m_pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
        wl_pointer_release(m_pointer);
    } else {
        wl_pointer_destroy(m_pointer);
    }
}

// Compared by address, so this must run before the surface object is freed, or m_surface would
// dangle.
void WaylandPointer::Forget(const WaylandSurface& surface) {
    if (m_surface == &surface) {
        m_surface = nullptr;
    }
}

void WaylandPointer::OnEnter(std::uint32_t serial, WaylandSurface* surface, double x, double y) {
    m_surface = surface;
    if (surface == nullptr) {
        return;
    }
    // The scale rounds up. At 1.25 the theme loads for scale 2, that is 48 px with the default
    // size, so the cursor is sharper than needed rather than blurred.
    SetCursor(serial, static_cast<int>(std::ceil(surface->PointerScale())));
    // The enter position is reported as the first move, so the window system knows where the
    // pointer is.
    OnMotion(x, y);
}

void WaylandPointer::OnMotion(double x, double y) {
    if (m_surface == nullptr) {
        return;
    }
    const double scale = m_surface->PointerScale();
    // Logical surface coordinates are turned into framebuffer pixels. For example, x 100.6 at a
    // scale of 1.5 gives floor(150.9) = 150.
    m_x = static_cast<int>(std::floor(x * scale));
    m_y = static_cast<int>(std::floor(y * scale));
    BackendEvent& move = m_context.Queue(BackendEvent::Type::MouseMove, m_surface->Id());
    move.x = m_x;
    move.y = m_y;
}

void WaylandPointer::SetCursor(std::uint32_t serial, int scale) {
    // A scale of zero or below counts as 1.
    scale = std::max(scale, 1);
    // The theme reloads only on first use or when the surface entered has another density.
    // Entering a second window at the same scale reuses it.
    if (m_theme == nullptr || m_themeScale != scale) {
        if (m_theme != nullptr) {
            wl_cursor_theme_destroy(m_theme);
        }
        // With XCURSOR_THEME unset the name is null, which libwayland-cursor takes as the default
        // theme. The size asked for is in buffer pixels, for example 24 × 2 = 48.
        m_theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), CursorSize() * scale, m_context.shm);
        m_themeScale = scale;
    }
    // "left_ptr" is tried first, then "default".
    wl_cursor* cursor = m_theme != nullptr ? wl_cursor_theme_get_cursor(m_theme, "left_ptr") : nullptr;
    if (cursor == nullptr && m_theme != nullptr) {
        cursor = wl_cursor_theme_get_cursor(m_theme, "default");
    }
    if (cursor == nullptr || cursor->image_count == 0) {
        return;  // the compositor keeps whatever cursor it shows
    }
    // Only the first image is shown, so animated cursors stay still.
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (buffer == nullptr) {
        return;
    }
    // Created once and reused at every enter. It carries no tag, so FromHandle never takes it for
    // a window.
    if (m_cursorSurface == nullptr) {
        m_cursorSurface = wl_compositor_create_surface(m_context.compositor);
    }
    // A theme without the size asked for gives a smaller image; it shows as it is rather than
    // at a scale that does not divide it.
    const int bufferScale = (image->width % scale == 0 && image->height % scale == 0) ? scale : 1;
    // For example, a 25×25 image at scale 2 does not divide evenly, so it gets buffer scale 1 and
    // shows 25 logical pixels wide.
    wl_surface_set_buffer_scale(m_cursorSurface, bufferScale);
    wl_surface_attach(m_cursorSurface, buffer, 0, 0);
    wl_surface_damage_buffer(m_cursorSurface, 0, 0, static_cast<std::int32_t>(image->width),
                             static_cast<std::int32_t>(image->height));
    wl_surface_commit(m_cursorSurface);
    // Hotspots are in image pixels but set_cursor wants surface-local ones: hotspot 8 at buffer
    // scale 2 becomes 4. The serial must be the one from this enter.
    wl_pointer_set_cursor(m_pointer, serial, m_cursorSurface, static_cast<std::int32_t>(image->hotspot_x) / bufferScale,
                          static_cast<std::int32_t>(image->hotspot_y) / bufferScale);
}
