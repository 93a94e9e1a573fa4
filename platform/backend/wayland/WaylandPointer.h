// The seat's pointer: positions in framebuffer pixels, the buttons, and the cursor from the theme.
#pragma once

#include <cstdint>

#include "platform/backend/wayland/WaylandContext.h"

struct wl_cursor_theme;
struct wl_pointer;
struct wl_surface;
class WaylandSurface;

class WaylandPointer {
public:
    WaylandPointer(WaylandContext& context, wl_pointer* pointer);
    ~WaylandPointer();
    WaylandPointer(const WaylandPointer&) = delete;
    WaylandPointer& operator=(const WaylandPointer&) = delete;

    // The surface is going: no more pointer events for it.
    void Forget(const WaylandSurface& surface);

private:
    friend struct WaylandPointerListeners;
    void OnEnter(std::uint32_t serial, WaylandSurface* surface, double x, double y);
    void OnMotion(double x, double y);
    void SetCursor(std::uint32_t serial, int scale);

    WaylandContext& m_context;
    wl_pointer* m_pointer;
    WaylandSurface* m_surface = nullptr;  // the surface the pointer is over, if it is ours
    int m_x = 0;                          // where on it, in framebuffer pixels
    int m_y = 0;
    // The theme loads at the first enter, at the density of the surface entered.
    wl_cursor_theme* m_theme = nullptr;
    int m_themeScale = 0;
    wl_surface* m_cursorSurface = nullptr;
};
