// The non-client edges of windows (borders, static, client and raised edges) and the menu bar.
#include <algorithm>

#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/DC.h"
#include "platform/windowing/Caption.h"
#include "platform/windowing/MenuBar.h"
#include "platform/windowing/Window.h"

namespace window_system {

// Returns early when there are neither edges nor a bar; edges are judged from the left inset
// alone. Everything is drawn into the root's framebuffer, clipped for a child to its parent's
// visible client area.
void DrawNonClient(Window& window) {
    const RECT insets = EdgeInsets(window);
    const bool hasEdges = insets.left != 0;
    const bool hasMenu = window.IsTopLevel() && menu_bar::Height(window) != 0;
    if (!hasEdges && !hasMenu) {
        return;
    }
    Window* root = window.Root();
    Image& framebuffer = root->top->framebuffer;
    RECT outer = WindowRectInFramebuffer(window);
    RECT clip = outer;
    if (!window.IsTopLevel()) {
        // A child's edges are cut off where its parent's client area ends.
        const RECT parentClient = VisibleClientInFramebuffer(*window.parent);
        clip = RECT{std::max(clip.left, parentClient.left), std::max(clip.top, parentClient.top),
                    std::min(clip.right, parentClient.right), std::min(clip.bottom, parentClient.bottom)};
        if (clip.right <= clip.left || clip.bottom <= clip.top) {
            return;
        }
    }
    if (window.IsTopLevel() && caption::IsDrawn(window)) {
        caption::Draw(window);
    } else if (hasEdges) {
        CDC dc(&framebuffer, POINT{0, 0}, clip);
        RECT rect = outer;
        if ((window.exStyle & WS_EX_DLGMODALFRAME) != 0) {
            rect = classic::DrawRaisedEdge(dc, rect);
        }
        const bool clientEdge = (window.exStyle & WS_EX_CLIENTEDGE) != 0;
        const bool border = (window.style & WS_BORDER) != 0;
        const bool borderAsClientEdge = border && window.kind == WindowKind::Edit;
        if (border && !borderAsClientEdge) {
            rect = classic::DrawThinBorder(dc, rect, RGB(0, 0, 0));
        }
        if ((window.exStyle & WS_EX_STATICEDGE) != 0) {
            rect = classic::DrawStaticEdge(dc, rect);
        }
        if (clientEdge || borderAsClientEdge) {
            rect = classic::DrawClientEdge(dc, rect);
        }
    }
    // The bar is drawn after the edges so that it sits inside them. The final damage covers the
    // clipped outer rect.
    if (hasMenu) {
        menu_bar::Draw(window);
    }
    AddDamage(*root, clip);
}

}  // namespace window_system
