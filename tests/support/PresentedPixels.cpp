// PresentedPixels: a mask of the framebuffer pixels that recorded presents sent.
#include "PresentedPixels.h"

#include <algorithm>

#include "platform/windowing/Window.h"

namespace {

RECT FramebufferRectOf(CWnd* control) { return window_system::WindowRectInFramebuffer(*control->m_hWnd); }

}  // namespace

// One flag per pixel of the root window's framebuffer; only presents to the root's surface count,
// each raising Rectangles and marking its rectangle clipped to the framebuffer, so a present past
// the edge marks only the part inside.
PresentedPixels::PresentedPixels(const HeadlessBackend& backend, CWnd* window) {
    const Window* topLevel = window->m_hWnd->Root();
    m_width = topLevel->top->framebuffer.Width();
    m_height = topLevel->top->framebuffer.Height();
    m_presented.assign(static_cast<std::size_t>(m_width) * m_height, false);
    for (const HeadlessBackend::PresentedPart& part : backend.Presents()) {
        if (part.surface != topLevel->top->surface) {
            continue;
        }
        ++m_rectangles;
        for (int y = std::max(0, part.rect.top); y < std::min(m_height, part.rect.bottom); ++y) {
            for (int x = std::max(0, part.rect.left); x < std::min(m_width, part.rect.right); ++x) {
                // Row by row: in a framebuffer 100 wide, pixel (3, 2) is flag 203.
                m_presented[static_cast<std::size_t>(y) * m_width + x] = true;
            }
        }
    }
}

bool PresentedPixels::Covers(CWnd* control) const {
    const RECT rect = FramebufferRectOf(control);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            // A control reaching outside the framebuffer is never covered; an empty rectangle is
            // covered trivially.
            if (x < 0 || y < 0 || x >= m_width || y >= m_height || !m_presented[static_cast<std::size_t>(y) * m_width + x]) {
                return false;
            }
        }
    }
    return true;
}

int PresentedPixels::CountOutside(const std::vector<CWnd*>& controls) const {
    std::vector<RECT> allowed;
    for (CWnd* control : controls) {
        allowed.push_back(FramebufferRectOf(control));
    }
    return CountOutside(allowed);
}

int PresentedPixels::CountOutsideClientOf(CWnd* control) const {
    // The visible client rectangle is the only allowed one, so borders and caption count as
    // outside.
    return CountOutside({window_system::VisibleClientInFramebuffer(*control->m_hWnd)});
}

int PresentedPixels::CountOutside(const std::vector<RECT>& allowed) const {
    int outside = 0;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (!m_presented[static_cast<std::size_t>(y) * m_width + x]) {
                continue;
            }
            // Right and bottom edges are exclusive; with no rectangles every presented pixel
            // counts as outside.
            const bool inside = std::any_of(allowed.begin(), allowed.end(), [x, y](const RECT& rect) {
                return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            });
            outside += inside ? 0 : 1;
        }
    }
    return outside;
}
