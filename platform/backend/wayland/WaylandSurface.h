// One top-level window or popup on Wayland: its wl_surface with an xdg role, the buffers that
// show the framebuffer, and the scale at which its pixels meet the output's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/wayland/DamageList.h"
#include "platform/backend/wayland/ShmBuffer.h"
#include "platform/backend/wayland/WaylandContext.h"
#include "platform/backend/wayland/WaylandScale.h"

struct wl_callback;
struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct xdg_popup;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

class WaylandSurface {
public:
    // A surface for the framebuffer the description gives the size of; it starts out assuming
    // the densest output until the compositor says which outputs it is on.
    WaylandSurface(WaylandContext& context, int id, const SurfaceDescription& description);
    ~WaylandSurface();
    WaylandSurface(const WaylandSurface&) = delete;
    WaylandSurface& operator=(const WaylandSurface&) = delete;

    // The surface of ours that a wl_surface belongs to; nullptr for any other (the cursor's).
    static WaylandSurface* FromHandle(wl_surface* surface);

    int Id() const { return m_id; }
    wl_surface* Handle() const { return m_surface; }
    const SurfaceDescription& Description() const { return m_description; }
    bool IsPopup() const { return m_description.popup && m_parent != nullptr; }
    bool IsShown() const { return m_xdgSurface != nullptr; }
    WaylandSurface* Parent() const { return m_parent; }
    bool IsActivated() const { return m_activated; }
    // TRUE once a picture has gone to the compositor.
    bool IsPainted() const { return m_painted; }

    // Shows the window as a toplevel (`parent` for a dialog's owner) or as a popup of `parent`,
    // placed at the description's point relative to the parent's origin; hides it again.
    void Show(WaylandSurface* parent);
    void Hide();
    void SetTitle(const std::string& title);
    // Starts a move by the compositor, as a press on a drawn caption asks.
    void BeginMove();
    void Minimize();

    // A framebuffer of another size comes (the factor changed): new buffers, and the next commit
    // sets the buffer scale or viewport and the fixed size for it.
    void Resize(int width, int height);
    // Takes a damaged part of the framebuffer; it reaches the screen at the next Commit.
    void Present(const Image& framebuffer, const RECT& damage);
    // Sends the damaged parts to the compositor, unless it has not yet shown the last frame.
    void Commit();

    // Where the framebuffer's top-left is in the window system's screen pixels: for a popup the
    // compositor's choice, for a toplevel the place the window system gave it (Wayland keeps
    // the real place to itself).
    POINT Origin() const { return m_origin; }
    void SetOrigin(POINT origin) { m_origin = origin; }
    // Framebuffer pixels per logical pixel of the pointer's positions.
    double PointerScale() const;
    // The output left or joined: the scale of the outputs under the surface may have changed.
    void OnOutputsChanged();

private:
    static void OnConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
    void MakeToplevel(WaylandSurface* parent);
    void MakePopup(WaylandSurface* parent);
    void ApplyMapping();
    ShmBuffer* FreeBuffer();
    friend struct WaylandSurfaceListeners;

    WaylandContext& m_context;
    int m_id;
    SurfaceDescription m_description;
    wl_surface* m_surface = nullptr;
    xdg_surface* m_xdgSurface = nullptr;
    xdg_toplevel* m_toplevel = nullptr;
    xdg_popup* m_popup = nullptr;
    zxdg_toplevel_decoration_v1* m_decoration = nullptr;
    wp_viewport* m_viewport = nullptr;
    wp_fractional_scale_v1* m_fractionalScale = nullptr;
    wl_callback* m_frameCallback = nullptr;
    bool m_configured = false;
    bool m_activated = false;
    bool m_painted = false;
    WaylandSurface* m_parent = nullptr;  // the owner a dialog is set above or a popup drops from
    POINT m_origin{};

    // The framebuffer last presented and what of it the compositor has not been shown yet.
    const Image* m_framebuffer = nullptr;
    DamageList m_damage;
    // Two buffers, a third only while the compositor holds both.
    std::array<std::unique_ptr<ShmBuffer>, 3> m_buffers;

    // The outputs the surface is on and the scale they and the compositor ask for.
    std::vector<const wl_output*> m_enteredOutputs;
    int m_outputScale;
    std::optional<double> m_fractional;
    wayland_scale::BufferMapping m_mapping;
    bool m_mappingApplied = false;
};
