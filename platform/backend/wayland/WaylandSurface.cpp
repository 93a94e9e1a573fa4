// A window on Wayland: its xdg role, its buffers, the frames it commits and the scale it shows at.
#include "platform/backend/wayland/WaylandSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/wayland/WaylandHeaders.h"
#include "platform/base/Scale.h"

namespace {

// Tells this program's surfaces from the cursor's, which carry no tag.
const char kSurfaceTag[] = "pyatnashki-window";
// The tag is matched by the address of this pointer, never by the text. wl_proxy_set_tag takes a
// `const char* const*`.
const char* const kSurfaceTagPointer = kSurfaceTag;

}  // namespace

// The compositor's events about one surface, forwarded to the object they belong to.
struct WaylandSurfaceListeners {
    // An output can be listed more than once if it is entered again before being left.
    static void Enter(void* data, wl_surface*, wl_output* output) {
        auto* self = static_cast<WaylandSurface*>(data);
        self->m_enteredOutputs.push_back(output);
        self->OnOutputsChanged();
    }
    static void Leave(void* data, wl_surface*, wl_output* output) {
        auto* self = static_cast<WaylandSurface*>(data);
        // std::erase drops every copy of the output.
        std::erase(self->m_enteredOutputs, output);
        self->OnOutputsChanged();
    }
    static void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t, std::int32_t, wl_array* states) {
        // The size is the window's own (minimum and maximum are equal); only the states matter.
        auto* self = static_cast<WaylandSurface*>(data);
        bool activated = false;
        // The states come as a packed array of uint32 values whose size is given in bytes.
        const auto* state = static_cast<const std::uint32_t*>(states->data);
        for (std::size_t index = 0; index < states->size / sizeof(std::uint32_t); ++index) {
            // Only the activated state is read; maximized, fullscreen and the rest are ignored.
            activated = activated || state[index] == XDG_TOPLEVEL_STATE_ACTIVATED;
        }
        // Rewritten at every configure, so a configure without the activated state clears it.
        self->m_activated = activated;
    }
    static void ToplevelClose(void* data, xdg_toplevel*) {
        auto* self = static_cast<WaylandSurface*>(data);
        // The close request is only queued as an event: nothing is torn down here.
        BackendEvent& close = self->m_context.pending.emplace_back();
        close.type = BackendEvent::Type::Close;
        close.surface = self->m_id;
    }
    static void ToplevelBounds(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height) {
        auto* self = static_cast<WaylandSurface*>(data);
        // Zero means the compositor does not know the bounds, so the last known bounds stay.
        if (width > 0 && height > 0) {
            self->m_context.bounds = SIZE{width, height};
        }
    }
    static void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
    static void PopupConfigure(void* data, xdg_popup*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
        auto* self = static_cast<WaylandSurface*>(data);
        if (self->m_parent != nullptr) {
            const double scale = self->m_parent->PointerScale();
            const POINT parent = self->m_parent->Origin();
            // The popup position comes in the parent's logical pixels and is turned into
            // framebuffer pixels. For example, x 40 at parent scale 1.5 with parent origin 100
            // gives 160.
            self->m_origin = POINT{parent.x + static_cast<int>(std::lround(x * scale)),
                                   parent.y + static_cast<int>(std::lround(y * scale))};
        }
    }
    static void PopupDone(void* data, xdg_popup*) {
        // The compositor took the popup away (a click in another program): the menu loses the
        // keyboard, which ends it.
        auto* self = static_cast<WaylandSurface*>(data);
        BackendEvent& done = self->m_context.pending.emplace_back();
        done.type = BackendEvent::Type::FocusOut;
        done.surface = self->m_id;
    }
    static void PopupRepositioned(void*, xdg_popup*, std::uint32_t) {}
    // Commit refuses to run while m_frameCallback is set, so clearing it here allows the next
    // frame. The callback fires once, so its proxy is destroyed.
    static void FrameDone(void* data, wl_callback* callback, std::uint32_t) {
        auto* self = static_cast<WaylandSurface*>(data);
        wl_callback_destroy(callback);
        self->m_frameCallback = nullptr;
    }
    static void PreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
        auto* self = static_cast<WaylandSurface*>(data);
        // The value is kept as sent, in 120ths, so 180 becomes 1.5. Snapping happens only for the
        // density in OnOutputsChanged.
        self->m_fractional = static_cast<double>(scale) / wayland_scale::kFractionalDenominator;
        self->OnOutputsChanged();
    }
    static void DecorationConfigure(void*, zxdg_toplevel_decoration_v1*, std::uint32_t) {}
};

namespace {

// Namespace-scope tables live for the whole process, since libwayland keeps pointers to them. The
// slots not named are left null.
const wl_surface_listener kSurfaceListener = {
    .enter = WaylandSurfaceListeners::Enter,
    .leave = WaylandSurfaceListeners::Leave,
};
const xdg_toplevel_listener kToplevelListener = {
    .configure = WaylandSurfaceListeners::ToplevelConfigure,
    .close = WaylandSurfaceListeners::ToplevelClose,
    .configure_bounds = WaylandSurfaceListeners::ToplevelBounds,
    .wm_capabilities = WaylandSurfaceListeners::ToplevelCapabilities,
};
const xdg_popup_listener kPopupListener = {
    .configure = WaylandSurfaceListeners::PopupConfigure,
    .popup_done = WaylandSurfaceListeners::PopupDone,
    .repositioned = WaylandSurfaceListeners::PopupRepositioned,
};
const wl_callback_listener kFrameListener = {.done = WaylandSurfaceListeners::FrameDone};
const wp_fractional_scale_v1_listener kFractionalScaleListener = {
    .preferred_scale = WaylandSurfaceListeners::PreferredScale,
};
const zxdg_toplevel_decoration_v1_listener kDecorationListener = {
    .configure = WaylandSurfaceListeners::DecorationConfigure,
};

}  // namespace

// No output has been entered yet, so the scale starts from the largest scale the context knows.
WaylandSurface::WaylandSurface(WaylandContext& context, int id, const SurfaceDescription& description)
    : m_context(context),
      m_id(id),
      m_description(description),
      m_origin{description.x, description.y},
      m_outputScale(std::max(context.LargestOutputScale(), 1)) {
    // Sizes below 1 become 1, so buffers and MapBuffer never get an empty size.
    m_description.width = std::max(m_description.width, 1);
    m_description.height = std::max(m_description.height, 1);
    m_description.icon = nullptr;  // not kept: the image belongs to the window system
    m_surface = wl_compositor_create_surface(context.compositor);
    // The tag lets FromHandle tell our windows from the cursor surface.
    wl_proxy_set_tag(reinterpret_cast<wl_proxy*>(m_surface), &kSurfaceTagPointer);
    wl_surface_add_listener(m_surface, &kSurfaceListener, this);
    // A fractional scale is asked for only with a viewporter, because only a viewport destination
    // can express it.
    if (context.fractionalScaleManager != nullptr && context.viewporter != nullptr) {
        m_fractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(context.fractionalScaleManager, m_surface);
        wp_fractional_scale_v1_add_listener(m_fractionalScale, &kFractionalScaleListener, this);
    }
    // The whole window is damaged, so the first commit copies the entire framebuffer.
    m_damage.Add(RECT{0, 0, m_description.width, m_description.height},
                 RECT{0, 0, m_description.width, m_description.height});
    ApplyMapping();  // only worked out: nothing is sent before the surface has a role
}

WaylandSurface::~WaylandSurface() {
    // Hide destroys the role objects and the xdg_surface first, as xdg-shell wants them gone
    // before the wl_surface.
    Hide();
    if (m_fractionalScale != nullptr) {
        wp_fractional_scale_v1_destroy(m_fractionalScale);
    }
    if (m_viewport != nullptr) {
        wp_viewport_destroy(m_viewport);
    }
    for (auto& buffer : m_buffers) {
        buffer.reset();
    }
    wl_surface_destroy(m_surface);
}

WaylandSurface* WaylandSurface::FromHandle(wl_surface* surface) {
    // The user data is the `this` passed to wl_surface_add_listener in the constructor.
    if (surface == nullptr || wl_proxy_get_tag(reinterpret_cast<wl_proxy*>(surface)) != &kSurfaceTagPointer) {
        return nullptr;
    }
    return static_cast<WaylandSurface*>(wl_surface_get_user_data(surface));
}

// Does nothing while shown. The parent is kept for positioning popups.
void WaylandSurface::Show(WaylandSurface* parent) {
    if (IsShown()) {
        return;
    }
    m_parent = parent;
    m_xdgSurface = xdg_wm_base_get_xdg_surface(m_context.shell, m_surface);
    static const xdg_surface_listener listener = {.configure = &WaylandSurface::OnConfigure};
    xdg_surface_add_listener(m_xdgSurface, &listener, this);
    // A popup needs a shown parent. Without one the window becomes a toplevel instead, made
    // transient for the parent if that parent has a toplevel.
    if (m_description.popup && parent != nullptr && parent->IsShown()) {
        MakePopup(parent);
    } else {
        MakeToplevel(parent);
    }
    // The mapping worked out before Show was never sent, since there was no role yet. Clearing the
    // flag makes ApplyMapping send scale, viewport and size now.
    m_mappingApplied = false;
    ApplyMapping();
    // The first commit carries no buffer: the compositor answers it with the first configure.
    wl_surface_commit(m_surface);
}

void WaylandSurface::MakeToplevel(WaylandSurface* parent) {
    m_toplevel = xdg_surface_get_toplevel(m_xdgSurface);
    xdg_toplevel_add_listener(m_toplevel, &kToplevelListener, this);
    SetTitle(m_description.title);
    xdg_toplevel_set_app_id(m_toplevel, m_context.applicationName.c_str());
    // A toplevel can be parented only to another toplevel, never to a popup.
    if (parent != nullptr && parent->m_toplevel != nullptr) {
        xdg_toplevel_set_parent(m_toplevel, parent->m_toplevel);
    }
    if (m_context.decorationManager != nullptr) {
        // A window without a caption asks for no frame at all: client-side, and we draw none.
        m_decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(m_context.decorationManager, m_toplevel);
        zxdg_toplevel_decoration_v1_add_listener(m_decoration, &kDecorationListener, this);
        // A decorated window asks the compositor for server-side frames.
        zxdg_toplevel_decoration_v1_set_mode(m_decoration, m_description.decorated
                                                               ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                                               : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
}

void WaylandSurface::MakePopup(WaylandSurface* parent) {
    const double parentScale = parent->PointerScale();
    const POINT parentOrigin = parent->Origin();
    const SIZE parentLogical = parent->m_mapping.logicalSize;
    // The point the window system asked for, relative to the parent and kept inside it, as the
    // protocol wants the anchor to be.
    const int x = std::clamp(static_cast<int>(std::lround((m_origin.x - parentOrigin.x) / parentScale)), 0,
                             std::max(parentLogical.cx - 1, 0));
    // For example, origin y 300, parent origin 100 and parent scale 2 give 100 logical pixels,
    // which is then clamped to the parent's height minus one.
    const int y = std::clamp(static_cast<int>(std::lround((m_origin.y - parentOrigin.y) / parentScale)), 0,
                             std::max(parentLogical.cy - 1, 0));
    xdg_positioner* positioner = xdg_wm_base_create_positioner(m_context.shell);
    const SIZE logical = m_mapping.logicalSize;
    xdg_positioner_set_size(positioner, std::max(logical.cx, 1), std::max(logical.cy, 1));
    // A 1×1 anchor at the point, with top-left anchor and bottom-right gravity, puts the popup's
    // corner there. Slides and a vertical flip keep it on screen.
    xdg_positioner_set_anchor_rect(positioner, x, y, 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
    m_popup = xdg_surface_get_popup(m_xdgSurface, parent->m_xdgSurface, positioner);
    // The popup keeps what the positioner described, so the positioner can go right away.
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(m_popup, &kPopupListener, this);
    // The grab sends the keyboard to the menu and tells us when a click elsewhere ends it.
    if (m_context.seat != nullptr) {
        // The grab uses the latest serial recorded by the pointer's button handler.
        xdg_popup_grab(m_popup, m_context.seat, m_context.inputSerial);
    }
}

void WaylandSurface::Hide() {
    if (!IsShown()) {
        return;
    }
    // A pending frame callback is destroyed, so no done event arrives for a hidden surface.
    if (m_frameCallback != nullptr) {
        wl_callback_destroy(m_frameCallback);
        m_frameCallback = nullptr;
    }
    if (m_decoration != nullptr) {
        zxdg_toplevel_decoration_v1_destroy(m_decoration);
        m_decoration = nullptr;
    }
    if (m_popup != nullptr) {
        xdg_popup_destroy(m_popup);
        m_popup = nullptr;
    }
    if (m_toplevel != nullptr) {
        xdg_toplevel_destroy(m_toplevel);
        m_toplevel = nullptr;
    }
    xdg_surface_destroy(m_xdgSurface);
    m_xdgSurface = nullptr;
    // Committing a null buffer unmaps the surface. The wl_surface itself stays for the next Show.
    wl_surface_attach(m_surface, nullptr, 0, 0);
    wl_surface_commit(m_surface);
    // After a later Show, Commit waits for a new configure.
    m_configured = false;
    m_activated = false;
    // Shown again, the window starts from a whole picture.
    m_damage.Add(RECT{0, 0, m_description.width, m_description.height},
                 RECT{0, 0, m_description.width, m_description.height});
}

void WaylandSurface::SetTitle(const std::string& title) {
    // The title is stored even while hidden, so MakeToplevel uses it. An empty title shows the
    // application name.
    m_description.title = title;
    if (m_toplevel != nullptr) {
        xdg_toplevel_set_title(m_toplevel, title.empty() ? m_context.applicationName.c_str() : title.c_str());
    }
}

void WaylandSurface::BeginMove() {
    if (m_toplevel != nullptr && m_context.seat != nullptr) {
        // An interactive move needs the seat and the latest input serial, usually from the button
        // press that started the drag.
        xdg_toplevel_move(m_toplevel, m_context.seat, m_context.inputSerial);
    }
}

void WaylandSurface::Minimize() {
    if (m_toplevel != nullptr) {
        xdg_toplevel_set_minimized(m_toplevel);
    }
}

void WaylandSurface::OnConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* self = static_cast<WaylandSurface*>(data);
    // Acked at once. m_configured is what lets Commit attach buffers.
    xdg_surface_ack_configure(surface, serial);
    self->m_configured = true;
}

[[gnu::hot]] void WaylandSurface::Present(const Image& framebuffer, const RECT& damage) {
    // Only a pointer to the framebuffer is kept, so it must stay alive until Commit uses it.
    // Damage is clipped to the window.
    m_framebuffer = &framebuffer;
    m_damage.Add(damage, RECT{0, 0, m_description.width, m_description.height});
}

[[gnu::hot]] void WaylandSurface::Commit() {
    // A commit needs a configure, no frame still pending, some damage and a framebuffer.
    if (!m_configured || m_frameCallback != nullptr || m_damage.IsEmpty() || m_framebuffer == nullptr) {
        return;
    }
    // After Resize, a framebuffer of the old size is skipped until one of the new size is
    // presented.
    if (m_framebuffer->Width() != m_description.width || m_framebuffer->Height() != m_description.height) {
        return;
    }
    ShmBuffer* buffer = FreeBuffer();
    if (buffer == nullptr) {
        return;  // every buffer is still the compositor's: its release brings the next commit
    }
    const RECT bounds{0, 0, m_description.width, m_description.height};
    // Every buffer collects the damage, so a buffer that missed frames while the compositor held
    // it catches up on all of them when chosen.
    for (auto& each : m_buffers) {
        if (each) {
            each->Stale().AddAll(m_damage, bounds);
        }
    }
    buffer->CopyStale(*m_framebuffer);
    // The mapping goes in the same commit as the buffer, so scale and size change together with
    // the picture.
    ApplyMapping();
    wl_surface_attach(m_surface, buffer->Handle(), 0, 0);
    // Damage is in buffer pixels, so the buffer scale and viewport need no conversion.
    for (const RECT& rect : m_damage) {
        wl_surface_damage_buffer(m_surface, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
    // The frame callback is asked for before the commit, so it belongs to this frame.
    m_frameCallback = wl_surface_frame(m_surface);
    wl_callback_add_listener(m_frameCallback, &kFrameListener, this);
    wl_surface_commit(m_surface);
    buffer->MarkBusy();
    m_damage.Clear();
    m_painted = true;
}

void WaylandSurface::Resize(int width, int height) {
    m_description.width = std::max(width, 1);
    m_description.height = std::max(height, 1);
    // Buffers of the old size go; a buffer the compositor still holds stays its own until then.
    for (auto& buffer : m_buffers) {
        buffer.reset();
    }
    // The size and scale go with the next commit, which shows the whole new framebuffer.
    m_damage.Add(RECT{0, 0, m_description.width, m_description.height},
                 RECT{0, 0, m_description.width, m_description.height});
}

ShmBuffer* WaylandSurface::FreeBuffer() {
    for (std::size_t index = 0; index < m_buffers.size(); ++index) {
        std::unique_ptr<ShmBuffer>& buffer = m_buffers[index];
        if (!buffer) {
            // A second buffer when the first is held; a third only when both are.
            buffer = std::make_unique<ShmBuffer>(m_context.shm, m_description.width, m_description.height);
            // A buffer that could not be made leaves its slot empty, and Commit tries again at the
            // next call.
            if (!buffer->IsValid()) {
                buffer.reset();
                return nullptr;
            }
            return buffer.get();
        }
        if (!buffer->IsBusy()) {
            return buffer.get();
        }
    }
    return nullptr;
}

double WaylandSurface::PointerScale() const {
    // The ratio of framebuffer pixels to logical pixels. For example, 1920 wide at a logical width
    // of 1280 gives 1.5.
    return static_cast<double>(m_description.width) / std::max(m_mapping.logicalSize.cx, 1);
}

void WaylandSurface::OnOutputsChanged() {
    int scale = 0;
    std::optional<SIZE> outputSize;
    // The largest integer scale among the outputs the surface is on. Outputs the context does not
    // know are skipped, and if none is known the last scale stays.
    for (const wl_output* output : m_enteredOutputs) {
        if (const WaylandOutput* known = m_context.FindOutput(output); known != nullptr && known->scale > scale) {
            scale = known->scale;
            outputSize = known->modeSize;
        }
    }
    // Only a shown toplevel reports the size of the output it is on; popups never do.
    if (outputSize && IsShown() && !IsPopup()) {
        m_context.windowOutputSize = outputSize;
    }
    if (scale > 0) {
        m_outputScale = scale;
    }
    const auto before = m_mapping;
    ApplyMapping();
    // The window is on outputs of another density now: the window system lays everything out
    // again at the factor they ask for; until then the mapping above keeps the pixels one for one.
    const double density = scale::Snap(
        wayland_scale::DeviceScale(m_outputScale, m_fractional, m_context.viewporter != nullptr));
    // Only shown toplevels announce a change, and only when the snapped density differs from the
    // one held in the shared context.
    if (IsShown() && !IsPopup() && density != m_context.density) {
        m_context.density = density;
        BackendEvent& changed = m_context.Queue(BackendEvent::Type::DensityChanged, m_id);
        changed.scale = density;
    }
    // A 1×1 damage keeps Commit from skipping the frame that carries the new scale.
    if (before.bufferScale != m_mapping.bufferScale || before.logicalSize.cx != m_mapping.logicalSize.cx ||
        before.logicalSize.cy != m_mapping.logicalSize.cy) {
        // The new scale takes effect with the next commit, which needs something to show.
        m_damage.Add(RECT{0, 0, 1, 1}, RECT{0, 0, m_description.width, m_description.height});
    }
}

// The mapping is worked out at every call but sent only when it changed and the surface has an
// xdg_surface.
void WaylandSurface::ApplyMapping() {
    const bool hasViewporter = m_context.viewporter != nullptr;
    const auto mapping = wayland_scale::MapBuffer(SIZE{m_description.width, m_description.height},
                                                  wayland_scale::DeviceScale(m_outputScale, m_fractional, hasViewporter),
                                                  hasViewporter);
    const bool changed = !m_mappingApplied || mapping.bufferScale != m_mapping.bufferScale ||
                         mapping.viewportDestination.has_value() != m_mapping.viewportDestination.has_value() ||
                         mapping.logicalSize.cx != m_mapping.logicalSize.cx ||
                         mapping.logicalSize.cy != m_mapping.logicalSize.cy;
    m_mapping = mapping;
    // Before Show, m_mapping is updated while m_mappingApplied stays false, so Show's call sends
    // it.
    if (!changed || m_xdgSurface == nullptr) {
        return;
    }
    m_mappingApplied = true;
    wl_surface_set_buffer_scale(m_surface, mapping.bufferScale);
    if (mapping.viewportDestination) {
        if (m_viewport == nullptr) {
            m_viewport = wp_viewporter_get_viewport(m_context.viewporter, m_surface);
        }
        wp_viewport_set_destination(m_viewport, mapping.viewportDestination->cx, mapping.viewportDestination->cy);
    } else if (m_viewport != nullptr) {
        // A destination of -1, -1 unsets the viewport, leaving the size to the buffer scale.
        wp_viewport_set_destination(m_viewport, -1, -1);
    }
    if (m_toplevel != nullptr) {
        // Equal minimum and maximum: a fixed size, which tiling compositors float.
        xdg_toplevel_set_min_size(m_toplevel, mapping.logicalSize.cx, mapping.logicalSize.cy);
        xdg_toplevel_set_max_size(m_toplevel, mapping.logicalSize.cx, mapping.logicalSize.cy);
    }
}
