// A new density while the game runs: the fitting of the factor and the laying out again of every
// window, its pictures, its framebuffer and its surface.
#include "platform/windowing/Density.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/Backend.h"
#include "platform/base/Resources.h"
#include "platform/base/Scale.h"
#include "platform/graphics/Bitmap.h"
#include "platform/windowing/Caption.h"
#include "platform/windowing/MenuBar.h"
#include "platform/windowing/WindowSystem.h"

namespace density {

SIZE TemplateWindowSize(SIZE clientUnits, bool menuBar) {
    const RECT client = DialogUnitsToPixels(0, 0, clientUnits.cx, clientUnits.cy);
    return SIZE{client.right, client.bottom + (menuBar ? menu_bar::BarHeight() : 0)};
}

double FittingFactor(Backend& backend, double requested, SIZE clientUnits, bool menuBar) {
    const double before = scale::Factor();
    const RECT work = backend.WorkArea();
    const bool drawnCaption = backend.NeedsDrawnCaption();
    const double chosen = scale::LargestFitting(requested, [&](double factor) {
        scale::SetFactor(factor);
        // A frame the window system draws grows with the factor; a desktop's is told by the backend.
        const RECT frame = drawnCaption ? caption::FrameInsets() : backend.FrameAllowance();
        const SIZE size = TemplateWindowSize(clientUnits, menuBar);
        return size.cx + frame.left + frame.right <= work.right - work.left &&
               size.cy + frame.top + frame.bottom <= work.bottom - work.top;
    });
    scale::SetFactor(before);
    return chosen;
}

bool TakeTemplatePicture(Window& control, UINT imageId) {
    const BinaryResource* bitmap = FindBitmapResource(imageId);
    if (bitmap == nullptr) {
        return false;
    }
    // The picture at the size the dialog's units give it at the current factor, from the
    // density drawn for that factor: as it is where the sizes agree, made smaller otherwise.
    const Image picture = DecodeBitmapResource(*bitmap);
    const SIZE scaled = scale::DesignSize(picture.Width() / picture.Density(), picture.Height() / picture.Density());
    control.picture.ownedImage = std::make_unique<Image>(
        scaled.cx == picture.Width() && scaled.cy == picture.Height() ? picture
                                                                     : ResampleSharp(picture, scaled.cx, scaled.cy));
    control.picture.image = control.picture.ownedImage.get();
    control.picture.resourceId = imageId;
    // A picture static takes the size of its picture, as the classic control does.
    const RECT insets = window_system::EdgeInsets(control);
    RECT rect = control.rect;
    rect.right = rect.left + control.picture.image->Width() + insets.left + insets.right;
    rect.bottom = rect.top + control.picture.image->Height() + insets.top + insets.bottom;
    window_system::Move(control, rect, false);
    return true;
}

void ApplyTemplate(Window& window) {
    const RECT& units = window.dialogUnits;
    if (units.right <= units.left || units.bottom <= units.top) {
        return;
    }
    if (window.IsTopLevel()) {
        const RECT client = DialogUnitsToPixels(0, 0, units.right, units.bottom);
        window_system::SetClientSize(window, SIZE{client.right, client.bottom});
        return;
    }
    window_system::Move(window, DialogUnitsToPixels(units.left, units.top, units.right - units.left, units.bottom - units.top),
                        false);
    if (window.kind == WindowKind::Static && window.StaticType() == SS_BITMAP && window.picture.resourceId != 0) {
        TakeTemplatePicture(window, window.picture.resourceId);
    }
}

}  // namespace density

namespace {

// What was worked out at the old factor and is kept between paints goes; the next paint makes
// it again at the new one.
void ForgetScaledState(Window& window) {
    window.button.scaledImage = Image();
    window.button.scaledFrom = nullptr;
    window.button.scaledFingerprint = 0;
    window.edit.scroll = 0;
    if (window.top != nullptr) {
        window.top->menuIcon = Image();
    }
}

// Children first, the deepest first, so that a window's answer finds its children laid out.
void SendToChildren(Window& window, WPARAM dpi) {
    std::vector<Window*> children;
    for (const auto& child : window.children) {
        children.push_back(child.get());
    }
    for (Window* child : children) {
        if (!window_system::IsAlive(child)) {
            continue;
        }
        SendToChildren(*child, dpi);
        ForgetScaledState(*child);
        window_system::Send(child, WM_DPICHANGED_BEFOREPARENT, dpi, 0);
    }
}

RECT MovedTo(const RECT& rect, POINT origin) {
    return RECT{origin.x, origin.y, origin.x + rect.right - rect.left, origin.y + rect.bottom - rect.top};
}

RECT KeptInside(RECT rect, const RECT& area) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int left = std::max(area.left, std::min<int>(rect.left, area.right - width));
    const int top = std::max(area.top, std::min<int>(rect.top, area.bottom - height));
    return RECT{left, top, left + width, top + height};
}

}  // namespace

void WindowSystem::ChangeDensity(const BackendEvent& event) {
    // The factor is fitted to the main window as at the start: the first window of the
    // application's own made from a captioned template.
    Window* main = nullptr;
    for (const auto& window : m_topLevels) {
        if (main == nullptr && window->owner == nullptr && window->kind == WindowKind::Dialog &&
            window->dialogUnits.right > 0 && (window->style & WS_CAPTION) == WS_CAPTION) {
            main = window.get();
        }
    }
    const double requested = m_backend->RequestedScaleFactor();
    const double factor =
        main != nullptr ? density::FittingFactor(*m_backend, requested,
                                                 SIZE{main->dialogUnits.right, main->dialogUnits.bottom},
                                                 main->top->menuBar != nullptr)
                        : scale::Snap(requested);
    Window* moved = TopLevelBySurface(event.surface);
    const bool suggested = moved != nullptr && event.place.right > event.place.left && event.place.bottom > event.place.top;
    if (factor == scale::Factor()) {
        // Nothing is laid out again, but the desktop's suggested place is still taken.
        if (suggested) {
            m_backend->ResizeSurface(moved->top->surface, moved->rect.right - moved->rect.left,
                                     moved->rect.bottom - moved->rect.top);
            moved->rect = MovedTo(moved->rect, m_backend->SurfaceOrigin(moved->top->surface));
            const Image& framebuffer = moved->top->framebuffer;
            window_system::AddDamage(*moved, RECT{0, 0, framebuffer.Width(), framebuffer.Height()});
            RequestPaint();
        }
        return;
    }
    // An open popup menu was laid out for the old factor: it closes, as a click elsewhere closes it.
    for (ModalFrame* frame : m_modalFrames) {
        if (IsAlive(frame->window) && frame->window->kind == WindowKind::PopupMenu) {
            window_system::Show(*frame->window, false);
            if (frame->forceEnd) {
                frame->forceEnd();
            }
        }
    }
    scale::SetFactor(factor);
    m_backend->SetScaleFactor(factor);
    ReloadBitmapsForFactor();

    const auto dpi = static_cast<WPARAM>(std::lround(96 * factor));
    const WPARAM dpiBoth = MAKEWPARAM(static_cast<int>(dpi), static_cast<int>(dpi));
    const RECT work = m_backend->WorkArea();
    std::vector<Window*> windows;
    for (const auto& window : m_topLevels) {
        if (window->kind != WindowKind::PopupMenu) {
            windows.push_back(window.get());
        }
    }
    for (Window* window : windows) {
        if (!IsAlive(window)) {
            continue;
        }
        const POINT centre{(window->rect.left + window->rect.right) / 2, (window->rect.top + window->rect.bottom) / 2};
        SendToChildren(*window, dpiBoth);
        if (!IsAlive(window)) {
            continue;
        }
        ForgetScaledState(*window);
        const bool here = window == moved && suggested;
        window_system::Send(window, WM_DPICHANGED, dpiBoth, here ? reinterpret_cast<LPARAM>(&event.place) : 0);
        if (!IsAlive(window)) {
            continue;
        }
        const RECT laidOut = window->rect;
        if (here && window->top->surface != 0) {
            // The backend put the surface where the desktop suggested when it took the new size.
            window->rect = MovedTo(laidOut, m_backend->SurfaceOrigin(window->top->surface));
        } else {
            // Elsewhere a window keeps its centre, as far as the work area lets it.
            const int width = laidOut.right - laidOut.left;
            const int height = laidOut.bottom - laidOut.top;
            const RECT place = KeptInside(
                RECT{centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width, centre.y - height / 2 + height},
                work);
            window_system::Move(*window, place, true);
        }
        window_system::Invalidate(window, nullptr, true);
        const Image& framebuffer = window->top->framebuffer;
        window_system::AddDamage(*window, RECT{0, 0, framebuffer.Width(), framebuffer.Height()});
    }
}
