// The drawn caption: measures at factor 1 scaled like every other line, the classic gradient,
// the glyphs of the boxes, and what a press on each part does.
#include "platform/windowing/Caption.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/base/Scale.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"
#include "platform/windowing/MenuBar.h"
#include "platform/windowing/PopupMenu.h"
#include "platform/windowing/WindowSystem.h"

namespace caption {

namespace {

constexpr int kFrameLines = 3;         // raised edge of two lines and one of face
constexpr int kCaptionHeightAtOne = 18;
constexpr int kBoxWidthAtOne = 16;
constexpr int kBoxHeightAtOne = 14;
constexpr int kIconSizeAtOne = 16;

// The classic caption's colours: a gradient from the left's to the right's.
constexpr COLORREF kActiveLeft = RGB(10, 36, 106);
constexpr COLORREF kActiveRight = RGB(166, 202, 240);
constexpr COLORREF kInactiveLeft = RGB(128, 128, 128);
constexpr COLORREF kInactiveRight = RGB(192, 192, 192);
constexpr COLORREF kActiveText = RGB(255, 255, 255);
constexpr COLORREF kInactiveText = RGB(212, 208, 200);

int Border() { return kFrameLines * scale::Line(); }

// Each channel moves in a straight line from `left` at position 0 to `right` at position width -
// 1. The divisor is held at least 1, so a bar one pixel wide or less does not divide by zero. For
// example, with width 101 and position 50, red goes from 10 to 166 as 10 + 156 * 50 / 100 = 88.
COLORREF Blend(COLORREF left, COLORREF right, int position, int width) {
    const auto mix = [&](int from, int to) {
        return static_cast<BYTE>(from + (to - from) * position / std::max(width - 1, 1));
    };
    return RGB(mix(GetRValue(left), GetRValue(right)), mix(GetGValue(left), GetGValue(right)),
               mix(GetBValue(left), GetBValue(right)));
}

// A box of the caption: a small raised button with its glyph drawn in lines of the factor's width.
void DrawBox(CDC& dc, const RECT& box, bool close) {
    // The glyph is centred in the face that DrawPushButtonFrame returns, so it follows the frame
    // drawn at the current factor.
    const RECT face = classic::DrawPushButtonFrame(dc, box, classic::Pressed::No, classic::Default::No,
                                                   classic::Flat::No);
    const int line = scale::Line();
    const int width = face.right - face.left;
    const int height = face.bottom - face.top;
    if (close) {
        // An X of two strokes, each two lines wide, in the middle of the face.
        const int size = std::min(width, height) - scale::Pixels(6);
        const int left = face.left + (width - size) / 2;
        const int top = face.top + (height - size) / 2;
        // Each step fills one pixel row of both strokes. The first runs down to the right from the
        // square's top-left, and the second runs down to the left from its top-right. Each is 2 *
        // line wide on its row, so the X thickens with the factor.
        for (int step = 0; step < size; ++step) {
            dc.FillSolidRect(RECT{left + step, top + step, left + step + 2 * line, top + step + 1}, classic::kText);
            dc.FillSolidRect(RECT{left + size - step - line, top + step, left + size - step + line, top + step + 1},
                             classic::kText);
        }
        return;
    }
    // Minimise: a bar at the bottom of the face.
    const int barWidth = scale::Pixels(6);
    const int left = face.left + scale::Pixels(3);
    // The bar's top sits 4 scaled pixels above the face's bottom and is two lines tall, so it
    // thickens with the line width.
    const int top = face.bottom - scale::Pixels(4);
    dc.FillSolidRect(RECT{left, top, left + barWidth, top + 2 * line}, classic::kText);
}

}  // namespace

bool IsDrawn(const Window& topLevel) {
    // Popup menus and undecorated windows are excluded. With no current window system the answer
    // is false rather than a failure.
    if (!topLevel.IsTopLevel() || topLevel.kind == WindowKind::PopupMenu || !window_system::IsDecorated(topLevel)) {
        return false;
    }
    WindowSystem* system = WindowSystem::CurrentOrNull();
    return system != nullptr && system->GetBackend().NeedsDrawnCaption();
}

RECT FrameInsets() {
    const int border = Border();
    // The left, right and bottom insets are the border alone, and the top adds the caption's
    // height. Where the line is 1 and Pixels leaves 18 as 18, this is {3, 21, 3, 3}.
    return RECT{border, border + scale::Pixels(kCaptionHeightAtOne), border, border};
}

RECT CaptionRect(const Window& topLevel) {
    // The rectangle is measured from the window's own top-left corner in its framebuffer, so only
    // its width is used: the bar runs between the side borders, just under the top one.
    const int border = Border();
    const int width = topLevel.rect.right - topLevel.rect.left;
    return RECT{border, border, width - border, border + scale::Pixels(kCaptionHeightAtOne)};
}

RECT IconRect(const Window& topLevel) {
    const RECT bar = CaptionRect(topLevel);
    const int size = scale::Pixels(kIconSizeAtOne);
    // The icon sits one scaled pixel in from the bar's left and is centred vertically in the bar.
    const int left = bar.left + scale::Pixels(1);
    const int top = bar.top + (bar.bottom - bar.top - size) / 2;
    return RECT{left, top, left + size, top + size};
}

RECT CloseBoxRect(const Window& topLevel) {
    const RECT bar = CaptionRect(topLevel);
    const int width = scale::Pixels(kBoxWidthAtOne);
    const int height = scale::Pixels(kBoxHeightAtOne);
    // The close box is right-aligned 2 scaled pixels short of the bar's end and centred vertically
    // in it.
    const int right = bar.right - scale::Pixels(2);
    const int top = bar.top + (bar.bottom - bar.top - height) / 2;
    return RECT{right - width, top, right, top + height};
}

RECT MinimizeBoxRect(const Window& topLevel) {
    if ((topLevel.style & WS_MINIMIZEBOX) == 0) {
        return RECT{};
    }
    // The minimise box has the close box's size and row, 2 scaled pixels to its left. It is placed
    // from the close box even when WS_SYSMENU is off and the close box is not drawn.
    const RECT close = CloseBoxRect(topLevel);
    const int width = close.right - close.left;
    const int right = close.left - scale::Pixels(2);
    return RECT{right - width, close.top, right, close.bottom};
}

void Draw(Window& topLevel) {
    Image& framebuffer = topLevel.top->framebuffer;
    const int width = topLevel.rect.right - topLevel.rect.left;
    const int height = topLevel.rect.bottom - topLevel.rect.top;
    const RECT outer{0, 0, width, height};
    // Everything is drawn into the top-level's framebuffer at origin 0,0. The whole window is the
    // context's area, and the clip is narrowed only for the title.
    CDC dc(&framebuffer, POINT{0, 0}, outer);
    const RECT inside = classic::DrawRaisedEdge(dc, outer);
    const int line = scale::Line();
    dc.Draw3dRect(inside, classic::kFace, classic::kFace);
    // Draw3dRect draws a one-pixel ring, so when a line is wider than 1, a second face ring just
    // inside widens the face band.
    if (line > 1) {
        dc.Draw3dRect(RECT{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1}, classic::kFace,
                      classic::kFace);
    }
    const bool active = topLevel.top->captionActive;
    const RECT bar = CaptionRect(topLevel);
    const int barWidth = bar.right - bar.left;
    // The gradient is filled one column at a time. Each column is coloured by its offset from the
    // bar's left against the bar's width.
    for (int x = bar.left; x < bar.right; ++x) {
        const COLORREF colour = active ? Blend(kActiveLeft, kActiveRight, x - bar.left, barWidth)
                                       : Blend(kInactiveLeft, kInactiveRight, x - bar.left, barWidth);
        dc.FillSolidRect(RECT{x, bar.top, x + 1, bar.bottom}, colour);
    }
    const RECT icon = IconRect(topLevel);
    dc.DrawImage(icon.left, icon.top, &menu_bar::SmallIcon(topLevel));
    const RECT minimize = MinimizeBoxRect(topLevel);
    const RECT close = CloseBoxRect(topLevel);
    // The title stops short of the boxes.
    const int titleRight = (minimize.right > minimize.left ? minimize.left : close.left) - scale::Pixels(2);
    // The title starts 2 scaled pixels past the icon and is centred vertically by the default
    // font's height. The old clip comes back before the boxes are drawn, so they are not cut off.
    const RECT titleClip{icon.right + scale::Pixels(2), bar.top, titleRight, bar.bottom};
    const RECT saved = dc.IntersectClip(titleClip);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(active ? kActiveText : kInactiveText);
    dc.TextOut(titleClip.left, bar.top + (bar.bottom - bar.top - Font::Default().Height()) / 2, topLevel.text);
    dc.RestoreClip(saved);
    // An empty minimise rectangle means there is no WS_MINIMIZEBOX. The close box is drawn only
    // with WS_SYSMENU, the same test HandlePress makes before closing.
    if (minimize.right > minimize.left) {
        DrawBox(dc, minimize, false);
    }
    if ((topLevel.style & WS_SYSMENU) != 0) {
        DrawBox(dc, close, true);
    }
    // Only the frame is marked damaged: the top down to one line below the bar, and the left,
    // right and bottom bands reaching two lines past the inner edge. The client area's pixels are
    // left alone.
    window_system::AddDamage(topLevel, RECT{0, 0, width, bar.bottom + line});
    window_system::AddDamage(topLevel, RECT{0, 0, inside.left + 2 * line, height});
    window_system::AddDamage(topLevel, RECT{inside.right - 2 * line, 0, width, height});
    window_system::AddDamage(topLevel, RECT{0, inside.bottom - 2 * line, width, height});
}

bool HandlePress(Window& topLevel, POINT framebufferPoint) {
    if (!IsDrawn(topLevel)) {
        return false;
    }
    const RECT insets = FrameInsets();
    const int width = topLevel.rect.right - topLevel.rect.left;
    const int height = topLevel.rect.bottom - topLevel.rect.top;
    // `inner` is the window less the frame insets, in the same framebuffer coordinates as the
    // point.
    const RECT inner{insets.left, insets.top, width - insets.right, height - insets.bottom};
    if (CRect(inner).PtInRect(framebufferPoint)) {
        return false;  // the menu bar's and the client's
    }
    Backend& backend = WindowSystem::Current().GetBackend();
    // The boxes and the icon lie inside the caption, so they are tested before the move. Close and
    // icon need WS_SYSMENU. Without it, a press on the close box falls past the other tests to the
    // caption and starts a move.
    if (CRect(CloseBoxRect(topLevel)).PtInRect(framebufferPoint) && (topLevel.style & WS_SYSMENU) != 0) {
        window_system::Send(&topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (CRect(MinimizeBoxRect(topLevel)).PtInRect(framebufferPoint)) {
        backend.Minimize(topLevel.top->surface);
    } else if (CRect(IconRect(topLevel)).PtInRect(framebufferPoint) && (topLevel.style & WS_SYSMENU) != 0) {
        menu_bar::OpenSystemMenu(topLevel);
    } else if (CRect(CaptionRect(topLevel)).PtInRect(framebufferPoint)) {
        backend.BeginMove(topLevel.top->surface);
    }
    return true;  // the frame's edges take a press and do nothing: the size is fixed
}

void SetActive(Window& topLevel, bool active) {
    // Nothing happens for a window without top-level data or when the state is unchanged, so
    // repeated activation does not repaint. The flag is kept even where the caption is not drawn.
    if (topLevel.top == nullptr || topLevel.top->captionActive == active) {
        return;
    }
    topLevel.top->captionActive = active;
    if (IsDrawn(topLevel)) {
        window_system::InvalidateFrame(&topLevel);
    }
}

}  // namespace caption
