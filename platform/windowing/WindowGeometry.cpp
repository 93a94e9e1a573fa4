// Window geometry: edges, client and screen coordinates, drawing targets and invalidation.
#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/base/Scale.h"
#include "platform/graphics/DC.h"
#include "platform/windowing/Caption.h"
#include "platform/windowing/MenuBar.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// Each edge is the larger of the two starts and the smaller of the two ends; for (0,0,10,10) and
// (5,5,20,20) that is (5,5,10,10). When the rectangles only touch or do not meet, the result is
// the all-zero RECT, so callers can test it with IsRectEmpty.
[[gnu::hot]] RECT Intersect(const RECT& first, const RECT& second) {
    RECT result{std::max(first.left, second.left), std::max(first.top, second.top),
                std::min(first.right, second.right), std::min(first.bottom, second.bottom)};
    if (result.right <= result.left || result.bottom <= result.top) {
        return RECT{};
    }
    return result;
}

// An empty side adds nothing, so an all-zero update or damage rectangle does not drag the bounding
// box out to the origin.
[[gnu::hot]] RECT Union(const RECT& first, const RECT& second) {
    if (CRect(first).IsRectEmpty()) {
        return second;
    }
    if (CRect(second).IsRectEmpty()) {
        return first;
    }
    return RECT{std::min(first.left, second.left), std::min(first.top, second.top),
                std::max(first.right, second.right), std::max(first.bottom, second.bottom)};
}

RECT Offset(RECT rect, int dx, int dy) {
    CRect moved(rect);
    moved.OffsetRect(dx, dy);
    return moved;
}

// An edit's thin border is drawn as the sunken client edge, as dialogs with the 3-D look do.
bool BorderIsClientEdge(const Window& window) { return window.kind == WindowKind::Edit; }

// Damage is kept on the top-level window because the whole tree draws into the root's one
// framebuffer.
void MarkDamage(Window& window, const RECT& framebufferRect) { window_system::AddDamage(*window.Root(), framebufferRect); }

// What sending a rectangle to the screen costs: its pixels and the requests that carry them.
constexpr long kRequestBytes = 64;
// Limit on the number of separate rectangles each top-level window keeps for its next present.
constexpr std::size_t kMostDamageRects = 16;

// Four bytes per pixel plus the fixed request cost; a 10x10 rectangle costs 400 + 64 = 464.
long UploadBytes(const RECT& rect) {
    return static_cast<long>(rect.right - rect.left) * (rect.bottom - rect.top) * 4 + kRequestBytes;
}

}  // namespace

namespace window_system {

// Both bits of WS_CAPTION must be set, not just one of them.
bool IsDecorated(const Window& topLevel) { return (topLevel.style & WS_CAPTION) == WS_CAPTION; }

// --- Geometry -------------------------------------------------------------------------------

[[gnu::hot]] RECT EdgeInsets(const Window& window) {
    // Decorated top-level windows and popup menus get the caption module's frame insets, or none
    // when it draws no frame; every other window adds up its edge lines below.
    if (window.IsTopLevel() && (IsDecorated(window) || window.kind == WindowKind::PopupMenu)) {
        // The window manager draws the frame, or where it draws none the window system does;
        // popups draw their own.
        return caption::IsDrawn(window) ? caption::FrameInsets() : RECT{};
    }
    int width = 0;
    // Each flag adds its own lines, so the styles stack: a plain window with WS_BORDER and
    // WS_EX_CLIENTEDGE gets 1 + 2 = 3 lines.
    if ((window.exStyle & WS_EX_DLGMODALFRAME) != 0) {
        width += 2;
    }
    const bool clientEdge = (window.exStyle & WS_EX_CLIENTEDGE) != 0;
    if ((window.style & WS_BORDER) != 0) {
        // For an edit, WS_BORDER counts as the two-line client edge, and counts nothing when
        // WS_EX_CLIENTEDGE already draws that edge, so the edge is never doubled.
        if (!BorderIsClientEdge(window)) {
            width += 1;
        } else if (!clientEdge) {
            width += 2;
        }
    }
    if ((window.exStyle & WS_EX_STATICEDGE) != 0) {
        width += 1;
    }
    if (clientEdge) {
        width += 2;
    }
    // Each line of an edge is round(factor) pixels wide.
    width *= scale::Line();
    return RECT{width, width, width, width};
}

int MenuBarHeight(const Window& topLevel) { return menu_bar::Height(topLevel); }

[[gnu::hot]] RECT ClientRect(const Window& window) {
    const RECT insets = EdgeInsets(window);
    // Only top-level windows carry a menu bar, and it sits below the top inset.
    const int menu = window.IsTopLevel() ? MenuBarHeight(window) : 0;
    const int width = (window.rect.right - window.rect.left) - insets.left - insets.right;
    const int height = (window.rect.bottom - window.rect.top) - insets.top - insets.bottom - menu;
    // The client rectangle always starts at 0,0 in its own coordinates; a 100x80 window with
    // 2-pixel insets and a 20-pixel menu bar gives (0,0,96,56). Sizes are clamped so a window
    // smaller than its edges yields an empty rectangle, not a negative one.
    return RECT{0, 0, std::max(width, 0), std::max(height, 0)};
}

[[gnu::hot]] POINT ClientOriginInFramebuffer(const Window& window) {
    const RECT insets = EdgeInsets(window);
    if (window.IsTopLevel()) {
        // The root's framebuffer covers the whole window, frame included, so its client starts
        // after the insets and menu bar.
        return POINT{insets.left, insets.top + MenuBarHeight(window)};
    }
    // A child's rect is in its parent's client coordinates, so the origin is built by walking up
    // to the root, one parent per call.
    const POINT parentOrigin = ClientOriginInFramebuffer(*window.parent);
    return POINT{parentOrigin.x + window.rect.left + insets.left, parentOrigin.y + window.rect.top + insets.top};
}

RECT WindowRectInFramebuffer(const Window& window) {
    if (window.IsTopLevel()) {
        // Top-level windows always sit at 0,0 of their own framebuffer, whatever their screen
        // position.
        return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
    }
    const POINT parentOrigin = ClientOriginInFramebuffer(*window.parent);
    return Offset(window.rect, parentOrigin.x, parentOrigin.y);
}

POINT FramebufferOriginOnScreen(const Window& topLevel) {
    // Once a surface exists, the backend's idea of where it is wins over window.rect, which may be
    // stale after the window manager moved it.
    if (topLevel.top->surface != 0) {
        if (WindowSystem* system = WindowSystem::CurrentOrNull()) {
            return system->GetBackend().SurfaceOrigin(topLevel.top->surface);
        }
    }
    return POINT{topLevel.rect.left, topLevel.rect.top};
}

POINT ClientOriginOnScreen(const Window& window) {
    const POINT framebuffer = FramebufferOriginOnScreen(*window.Root());
    const POINT client = ClientOriginInFramebuffer(window);
    return POINT{framebuffer.x + client.x, framebuffer.y + client.y};
}

RECT WindowRectOnScreen(const Window& window) {
    const POINT framebuffer = FramebufferOriginOnScreen(*window.Root());
    return Offset(WindowRectInFramebuffer(window), framebuffer.x, framebuffer.y);
}

[[gnu::hot]] RECT VisibleClientInFramebuffer(const Window& window) {
    if (!window.IsVisible()) {
        return RECT{};
    }
    const POINT origin = ClientOriginInFramebuffer(window);
    // The window's client area is cut by every ancestor's client area in turn, so a child scrolled
    // or sized past its parent's edge draws only the shared part.
    RECT visible = Offset(ClientRect(window), origin.x, origin.y);
    for (const Window* ancestor = window.parent; ancestor != nullptr; ancestor = ancestor->parent) {
        const POINT ancestorOrigin = ClientOriginInFramebuffer(*ancestor);
        visible = Intersect(visible, Offset(ClientRect(*ancestor), ancestorOrigin.x, ancestorOrigin.y));
    }
    return visible;
}

// --- Drawing targets ------------------------------------------------------------------------

namespace {

// Drawing goes straight to the root framebuffer, offset to this window's client origin and clipped
// to its visible client area.
DrawTarget TargetOf(Window& window) {
    DrawTarget target;
    target.framebuffer = &window.Root()->top->framebuffer;
    target.origin = ClientOriginInFramebuffer(window);
    target.clip = VisibleClientInFramebuffer(window);
    return target;
}

}  // namespace

// A dead window gets an empty target. Any drawing through the target may touch its whole clip, so
// all of it is marked for the next present.
DrawTarget ClientDrawTarget(Window* window) {
    if (!IsAlive(window)) {
        return DrawTarget{};
    }
    DrawTarget target = TargetOf(*window);
    MarkDamage(*window, target.clip);
    return target;
}

[[gnu::hot]] DrawTarget BeginPaint(Window* window) {
    if (!IsAlive(window)) {
        return DrawTarget{};
    }
    DrawTarget target = TargetOf(*window);
    // The erase request is cleared before WM_ERASEBKGND is sent, so an invalidation made by the
    // handler can ask for erasing again.
    if (window->eraseRequested) {
        window->eraseRequested = false;
        CDC eraseContext(target.framebuffer, target.origin, target.clip);
        Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&eraseContext));
    }
    // The update region is emptied before the caller draws; anything invalidated while painting
    // starts a new region for the next pass.
    window->update = RECT{};
    window->painting = true;
    MarkDamage(*window, target.clip);
    return target;
}

[[gnu::hot]] void EndPaint(Window* window) {
    if (IsAlive(window)) {
        window->painting = false;
    }
}

[[gnu::hot]] void AddDamage(Window& topLevel, const RECT& framebufferRect) {
    std::vector<RECT>& damage = topLevel.top->damage;
    RECT added = framebufferRect;
    // Empty rectangles would only add request costs, so they are dropped here.
    if (CRect(added).IsRectEmpty()) {
        return;
    }
    // Two rectangles become one where the pixels of their union cost no more than both apart
    // plus the requests of a second upload; a grown rectangle may swallow others, so look again.
    for (std::size_t index = 0; index < damage.size();) {
        // Two 10x10 squares side by side cost 864 together against 928 apart, so they merge; the
        // same squares 90 pixels apart would cost 4464 as one, so they stay separate.
        const RECT merged = Union(damage[index], added);
        if (UploadBytes(merged) < UploadBytes(damage[index]) + UploadBytes(added)) {
            added = merged;
            damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(index));
            // The scan restarts from the front because the merged rectangle may now also pay off
            // against rectangles that were already passed.
            index = 0;
        } else {
            ++index;
        }
    }
    // The list can only be this full when no merge happened. Folding one entry into the new part
    // before the push keeps the list at this size.
    if (damage.size() == kMostDamageRects) {
        // Past this many, the one whose union with the new part grows least takes it.
        auto cheapest = std::min_element(damage.begin(), damage.end(), [&](const RECT& left, const RECT& right) {
            return UploadBytes(Union(left, added)) - UploadBytes(left) <
                   UploadBytes(Union(right, added)) - UploadBytes(right);
        });
        added = Union(*cheapest, added);
        damage.erase(cheapest);
    }
    damage.push_back(added);
}

// --- Invalidation ---------------------------------------------------------------------------

[[gnu::hot]] void Invalidate(Window* window, const RECT* rect, bool erase) {
    if (!IsAlive(window)) {
        return;
    }
    const RECT client = ClientRect(*window);
    // With no rectangle, the whole client area counts and the non-client part is marked as well; a
    // rectangle is cut to the client area first.
    const RECT part = rect != nullptr ? Intersect(*rect, client) : client;
    if (rect == nullptr) {
        window->ncInvalid = true;
        if (window->IsTopLevel()) {
            window->top->frameInvalid = true;
        }
    }
    if (!CRect(part).IsRectEmpty()) {
        window->update = Union(window->update, part);
        // Erasing is requested if any pending invalidation asked for it, not only the latest one.
        window->eraseRequested = window->eraseRequested || erase;
        // Dialogs do not clip their children, so whatever the parent paints there must be
        // painted over by the children again.
        for (const auto& child : window->children) {
            // Child rects and the part share the parent's client coordinates, so a child is
            // repainted whole when it overlaps the part at all.
            if (!CRect(Intersect(child->rect, part)).IsRectEmpty()) {
                Invalidate(child.get(), nullptr, erase);
            }
        }
    }
    // Paint is requested even when only the frame was marked or the part came out empty.
    RequestPaintOf(*window);
}

void RequestPaintOf(Window& window) {
    for (Window* ancestor = window.parent; ancestor != nullptr; ancestor = ancestor->parent) {
        // PaintTree descends only into branches marked this way, so each ancestor up to the root
        // is flagged.
        ancestor->paintBelow = true;
    }
    WindowSystem::Current().RequestPaint();
}

void InvalidateFrame(Window* window) {
    if (!IsAlive(window)) {
        return;
    }
    window->ncInvalid = true;
    if (window->IsTopLevel()) {
        window->top->frameInvalid = true;
    }
    RequestPaintOf(*window);
}

void Validate(Window* window) {
    if (IsAlive(window)) {
        // Clearing the update region and the erase request here lets a WM_PAINT handler that never
        // called BeginPaint still count as painted.
        window->update = RECT{};
        window->eraseRequested = false;
    }
}

}  // namespace window_system
