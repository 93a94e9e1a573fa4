// The progress bar window class: range, position and its own sunken look with blue blocks.
#include <algorithm>

#include "platform/base/Scale.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/ClassProcedures.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/DC.h"

namespace {

// The fill is width·(position − lower) / span, computed in 64 bits. With range 0–100, position 25
// and a 200-pixel width, 50 pixels are filled. A span of at least 1 keeps an empty or reversed
// range from dividing by zero.
void Paint(Window& window, CDC& dc) {
    const RECT client = window_system::ClientRect(window);
    dc.FillSolidRect(client, classic::kFace);
    const RECT inside = classic::DrawStaticEdge(dc, client);
    const ProgressState& state = window.progress;
    const int span = std::max(state.upper - state.lower, 1);
    const int line = scale::Line();
    const int width = inside.right - inside.left - 2 * line;
    const int filled = static_cast<int>(static_cast<long long>(width) * (state.position - state.lower) / span);
    const int top = inside.top + line;
    const int bottom = inside.bottom - line;
    if ((window.style & PBS_SMOOTH) != 0) {
        dc.FillSolidRect(RECT{inside.left + line, top, inside.left + line + filled, bottom}, classic::kSelection);
        return;
    }
    // Blocks two thirds as wide as the bar is high, with a gap of two lines between them.
    const int block = std::max((bottom - top) * 2 / 3, 2);
    // A block starts at every step short of the fill point, so the last block may reach past the
    // fill by up to one block. It is clipped only at the inner edge. With a 12-pixel-high inside
    // and one line, blocks are 8 wide and start every 10 pixels.
    for (int x = inside.left + line; x < inside.left + line + filled; x += block + 2 * line) {
        const int right = std::min(x + block, inside.right - line);
        dc.FillSolidRect(RECT{x, top, right, bottom}, classic::kSelection);
    }
}

}  // namespace

LRESULT ProgressProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    ProgressState& state = window.progress;
    switch (message) {
    case WM_PAINT:
        return PaintControl(window, &Paint);
    case WM_ERASEBKGND:
        if (auto* dc = reinterpret_cast<CDC*>(wParam)) {
            dc->FillSolidRect(window_system::ClientRect(window), classic::kFace);
        }
        return TRUE;
    case PBM_SETRANGE: {
        AccessibleChangeScope change(window);
        // The old range is packed with lower in the low word and upper in the high word.
        const LRESULT previous = MAKELPARAM(state.lower, state.upper);
        // Each word is read as a signed 16-bit value.
        state.lower = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        state.upper = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        // The upper bound is max(lower, upper), so std::clamp always gets lo ≤ hi. With a reversed
        // range the position is pinned to lower.
        state.position = std::clamp(state.position, state.lower, std::max(state.lower, state.upper));
        window_system::Invalidate(&window, nullptr, false);
        return previous;
    }
    case PBM_GETRANGE:
        // Nonzero wParam asks for the lower bound, zero for the upper bound.
        return wParam != 0 ? state.lower : state.upper;
    case PBM_SETPOS: {
        AccessibleChangeScope change(window);
        const int previous = state.position;
        // Clamps into the current range and returns the previous position.
        state.position = std::clamp(static_cast<int>(wParam), state.lower, std::max(state.lower, state.upper));
        window_system::Invalidate(&window, nullptr, false);
        return previous;
    }
    case PBM_GETPOS:
        return state.position;
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}
