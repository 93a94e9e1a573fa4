// The classic grey 3-D look: frames, edges, group boxes, radio buttons, text and message icons.
#include "platform/graphics/ClassicLook.h"

#include <array>
#include <string_view>

#include "platform/base/Scale.h"
#include "platform/graphics/DC.h"

namespace classic {

namespace {

// Draws a frame one line wide (round(factor) pixels) and moves the rectangle inside it.
void Frame(CDC& dc, RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    // Each pass draws one ring one pixel wide and shrinks the rectangle by one pixel on every
    // side. At Line() == 2, the frame is two pixels thick and the rectangle ends two pixels
    // smaller on each side. Callers then draw into what is left.
    for (int pass = scale::Line(); pass > 0; --pass) {
        dc.Draw3dRect(rect, topLeft, bottomRight);
        rect.left += 1;
        rect.top += 1;
        rect.right -= 1;
        rect.bottom -= 1;
    }
}

// One pixel of a glyph drawn at factor 1 becomes this block at the current factor.
void FillGlyphPixel(CDC& dc, int x, int y, int column, int row, COLORREF color) {
    // The block runs from Pixels(column) to Pixels(column + 1), so neighbouring glyph pixels share
    // their edges at any factor: no gaps and no overlaps.
    const RECT block{x + scale::Pixels(column), y + scale::Pixels(row), x + scale::Pixels(column + 1),
                     y + scale::Pixels(row + 1)};
    dc.FillSolidRect(block, color);
}

// The 12 x 12 radio glyph: 'S' shadow, 'H' highlight, 'D' dark shadow, 'F' face, 'W' the well,
// on the arcs of the classic round button; '.' stays the background.
constexpr std::array<std::string_view, 12> kRadioGlyph = {
    "....SSSS....",
    "..SSDDDDSS..",
    ".SDDWWWWDDH.",
    ".SDWWWWWWFH.",
    "SDWWWWWWWWFH",
    "SDWWWWWWWWFH",
    "SDWWWWWWWWFH",
    "SDWWWWWWWWFH",
    ".SDWWWWWWFH.",
    ".SDFWWWWFFH.",
    "..HHFFFFHH..",
    "....HHHH....",
};
// The dot is placed four glyph pixels in from the glyph's corner, over the middle 4 x 4 of the
// well.
constexpr std::array<std::string_view, 4> kRadioDot = {".XX.", "XXXX", "XXXX", ".XX."};
constexpr int kRadioSize = 12;
constexpr int kRadioTextGap = 4;
constexpr int kGroupCaptionIndent = 8;

// Only 'X' cells are painted in the one colour; any other character leaves the background. Rows
// may differ in length.
template <std::size_t Rows>
void DrawPattern(CDC& dc, int x, int y, const std::array<std::string_view, Rows>& pattern, COLORREF color) {
    for (std::size_t row = 0; row < Rows; ++row) {
        for (std::size_t column = 0; column < pattern[row].size(); ++column) {
            if (pattern[row][column] == 'X') {
                FillGlyphPixel(dc, x, y, static_cast<int>(column), static_cast<int>(row), color);
            }
        }
    }
}

// Message icon shapes, tested at pixel centres so that edges are hard, without antialiasing.
struct Point {
    double x;
    double y;
};

// Normalised ellipse test: a point on the boundary counts as inside. With centre 15.5, radius 14,
// the point (29.5, 15.5) gives u = 1, v = 0, sum 1.
bool InEllipse(Point point, Point centre, double radiusX, double radiusY) {
    const double u = (point.x - centre.x) / radiusX;
    const double v = (point.y - centre.y) / radiusY;
    return u * u + v * v <= 1.0;
}

// side is the cross product of the edge and the point. The point is inside when all three have the
// same sign, whatever the order of the corners. A zero, on an edge, counts as inside.
bool InTriangle(Point point, Point first, Point second, Point third) {
    const auto side = [](Point from, Point to, Point at) {
        return (to.x - from.x) * (at.y - from.y) - (to.y - from.y) * (at.x - from.x);
    };
    const double a = side(first, second, point);
    const double b = side(second, third, point);
    const double c = side(third, first, point);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

// Fills a shape with an outline of one pixel wherever a pixel's neighbour lies outside it.
// The shapes are drawn at the icon's size at the current factor, outlines one line wide.
template <typename Inside>
void PaintShape(CDC& dc, int x, int y, Inside inside, COLORREF fill, COLORREF outline) {
    const double factor = scale::Factor();
    const int line = scale::Line();
    const auto at = [&](int column, int row) {
        // Device pixel centres are mapped back to icon units at factor 1. At factor 2, column 31
        // tests x = 15.75.
        return inside(Point{(column + 0.5) / factor, (row + 0.5) / factor});
    };
    const int size = scale::Pixels(kMessageIconSize);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            if (!at(column, row)) {
                continue;
            }
            // Neighbours are looked at Line() device pixels away, so the outline is about one line
            // thick. Coordinates beyond the icon square are still passed to the shape test.
            const bool edge = !at(column - line, row) || !at(column + line, row) || !at(column, row - line) ||
                              !at(column, row + line);
            dc.SetPixel(x + column, y + row, edge ? outline : fill);
        }
    }
}

bool InBalloon(Point point) {
    // An elliptic body with a triangular tail at its lower left.
    return InEllipse(point, Point{15.5, 12.5}, 14.0, 11.5) ||
           InTriangle(point, Point{7.0, 19.0}, Point{14.0, 22.0}, Point{4.5, 30.0});
}

constexpr COLORREF kIconBlue = RGB(0, 0, 255);
constexpr COLORREF kIconRed = RGB(255, 0, 0);
constexpr COLORREF kIconDarkRed = RGB(128, 0, 0);
constexpr COLORREF kIconYellow = RGB(255, 255, 0);

constexpr std::array<std::string_view, 12> kQuestionMark = {
    "..XXXXXX..", ".XXXXXXXX.", "XXX....XXX", "XXX....XXX", "......XXX.", ".....XXX..",
    "....XXX...", "....XXX...", "....XXX...", "..........", "....XXX...", "....XXX...",
};
constexpr std::array<std::string_view, 12> kLetterI = {
    ".XXX.", ".XXX.", ".....", ".....", "XXXX.", ".XXX.",
    ".XXX.", ".XXX.", ".XXX.", ".XXX.", ".XXX.", "XXXXX",
};
constexpr std::array<std::string_view, 14> kExclamationMark = {
    ".XX.", "XXXX", "XXXX", "XXXX", "XXXX", ".XX.", ".XX.",
    ".XX.", ".XX.", "....", "....", ".XX.", "XXXX", ".XX.",
};

void DrawErrorIcon(CDC& dc, int x, int y) {
    // The shadow is the same disc moved two units right and down. It is drawn first, so the red
    // disc leaves only a crescent of it showing at the lower right.
    PaintShape(dc, x, y, [](Point p) { return InEllipse(p, Point{17.5, 17.5}, 14.0, 14.0); }, kShadow, kShadow);
    PaintShape(dc, x, y, [](Point p) { return InEllipse(p, Point{15.5, 15.5}, 14.0, 14.0); }, kIconRed, kIconDarkRed);
    const double factor = scale::Factor();
    const int size = scale::Pixels(kMessageIconSize);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const double u = (column + 0.5) / factor - 15.5;
            const double v = (row + 0.5) / factor - 15.5;
            // Two diagonal bands, |u - v| <= 1.5 and |u + v| <= 1.5, clipped to a 13-unit square
            // around the centre, make the highlight cross. For example, u = v = 3 gives u - v = 0,
            // which lies in the first band.
            const bool inCross = u >= -6.5 && u <= 6.5 && v >= -6.5 && v <= 6.5 && (u - v <= 1.5 && v - u <= 1.5);
            const bool inOtherArm = u >= -6.5 && u <= 6.5 && v >= -6.5 && v <= 6.5 && (u + v <= 1.5 && -u - v <= 1.5);
            if (inCross || inOtherArm) {
                dc.SetPixel(x + column, y + row, kHighlight);
            }
        }
    }
}

void DrawBalloonIcon(CDC& dc, int x, int y) {
    // Testing p - (2, 1) moves the balloon two units right and one down for the shadow.
    PaintShape(dc, x, y, [](Point p) { return InBalloon(Point{p.x - 2.0, p.y - 1.0}); }, kShadow, kShadow);
    PaintShape(dc, x, y, InBalloon, kHighlight, kText);
}

void DrawExclamationIcon(CDC& dc, int x, int y) {
    PaintShape(
        dc, x, y, [](Point p) { return InTriangle(p, Point{15.5, 0.5}, Point{0.5, 30.5}, Point{31.0, 30.5}); },
        kIconYellow, kText);
    // The mark is placed inside the triangle, over its wide lower part.
    DrawPattern(dc, x + scale::Pixels(14), y + scale::Pixels(11), kExclamationMark, kText);
}

}  // namespace

RECT DrawPushButtonFrame(CDC& dc, const RECT& rect, Pressed pressed, Default isDefault, Flat flat) {
    RECT inner = rect;
    // A default button gets an extra black frame outside the others.
    if (isDefault == Default::Yes) {
        Frame(dc, inner, kText, kText);
    }
    // A flat button has a black frame instead of the 3-D edges.
    if (flat == Flat::Yes) {
        Frame(dc, inner, kText, kText);
    } else if (pressed == Pressed::Yes) {
        // One shadow line, and the face where the unpressed button has its inner frame.
        Frame(dc, inner, kShadow, kShadow);
        dc.FillSolidRect(inner, kFace);
        const int line = scale::Line();
        // One frame plus one line of face: the rectangle returned is the one an unpressed button
        // gives after its two frames.
        return RECT{inner.left + line, inner.top + line, inner.right - line, inner.bottom - line};
    } else {
        Frame(dc, inner, kHighlight, kDarkShadow);
        Frame(dc, inner, kFace, kShadow);
    }
    dc.FillSolidRect(inner, kFace);
    return inner;
}

RECT DrawClientEdge(CDC& dc, const RECT& rect) {
    RECT inner = rect;
    Frame(dc, inner, kShadow, kHighlight);
    Frame(dc, inner, kDarkShadow, kFace);
    return inner;
}

RECT DrawStaticEdge(CDC& dc, const RECT& rect) {
    RECT inner = rect;
    Frame(dc, inner, kShadow, kHighlight);
    return inner;
}

RECT DrawRaisedEdge(CDC& dc, const RECT& rect) {
    RECT inner = rect;
    Frame(dc, inner, kFace, kDarkShadow);
    Frame(dc, inner, kHighlight, kShadow);
    return inner;
}

RECT DrawThinBorder(CDC& dc, const RECT& rect, COLORREF color) {
    RECT inner = rect;
    Frame(dc, inner, color, color);
    return inner;
}

void DrawGroupBox(CDC& dc, const RECT& rect, const CString& caption, Enabled enabled) {
    const CSize textSize = dc.GetTextExtent(caption);
    // The etched line runs through the middle of the caption's text cell.
    RECT line{rect.left, rect.top + textSize.cy / 2, rect.right, rect.bottom};
    Frame(dc, line, kShadow, kHighlight);
    // Shadow over highlight, then highlight over shadow, gives the etched look of two parallel
    // lines.
    Frame(dc, line, kHighlight, kShadow);
    if (caption.IsEmpty()) {
        return;
    }
    const int textX = rect.left + scale::Pixels(kGroupCaptionIndent);
    const int gap = scale::Pixels(2);
    // Face colour behind the caption, two units wider on each side, so that the line breaks around
    // the text.
    dc.FillSolidRect(RECT{textX - gap, rect.top, textX + textSize.cx + gap, rect.top + textSize.cy}, kFace);
    DrawText(dc, textX, rect.top, caption, enabled);
}

void DrawRadioButton(CDC& dc, const RECT& rect, const CString& caption, Checked checked, Pressed pressed,
                     Enabled enabled, Focused focused) {
    const int glyphX = rect.left;
    // The glyph is centred vertically. A 20-pixel rectangle at factor 1 puts its top four pixels
    // down.
    const int glyphY = rect.top + (rect.bottom - rect.top - scale::Pixels(kRadioSize)) / 2;
    // The well is white, and face-coloured while the button is held down or disabled.
    const COLORREF well = (pressed == Pressed::Yes || enabled == Enabled::No) ? kFace : kWindow;
    for (int row = 0; row < kRadioSize; ++row) {
        for (int column = 0; column < kRadioSize; ++column) {
            COLORREF color = 0;
            switch (kRadioGlyph[row][column]) {
                case 'S': color = kShadow; break;
                case 'H': color = kHighlight; break;
                case 'D': color = kDarkShadow; break;
                case 'F': color = kFace; break;
                case 'W': color = well; break;
                // '.' leaves the background showing around the round glyph.
                default: continue;
            }
            FillGlyphPixel(dc, glyphX, glyphY, column, row, color);
        }
    }
    if (checked == Checked::Yes) {
        DrawPattern(dc, glyphX + scale::Pixels(4), glyphY + scale::Pixels(4), kRadioDot,
                    enabled == Enabled::Yes ? kText : kGrayText);
    }
    if (caption.IsEmpty()) {
        return;
    }
    const CSize textSize = dc.GetTextExtent(caption);
    // The caption starts after the glyph's width and a four-unit gap.
    const int textX = rect.left + scale::Pixels(kRadioSize + kRadioTextGap);
    const int textY = rect.top + (rect.bottom - rect.top - textSize.cy) / 2;
    DrawText(dc, textX, textY, caption, enabled);
    if (focused == Focused::Yes) {
        // The focus outline extends one pixel past the text on the left and right.
        DrawFocusRect(dc, RECT{textX - 1, textY, textX + textSize.cx + 1, textY + textSize.cy});
    }
}

void DrawFocusRect(CDC& dc, const RECT& rect) {
    // Every other pixel of the outline, in a pattern anchored at the rectangle's corner.
    const auto dot = [&](int x, int y) {
        // The parity is taken from the rectangle's corner, so the dots stand the same wherever the
        // rectangle is.
        if (((x - rect.left) + (y - rect.top)) % 2 == 0) {
            dc.SetPixel(x, y, kText);
        }
    };
    for (int x = rect.left; x < rect.right; ++x) {
        dot(x, rect.top);
        dot(x, rect.bottom - 1);
    }
    // The side runs skip the top and bottom rows, which the first loop has dotted already.
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        dot(rect.left, y);
        dot(rect.right - 1, y);
    }
}

void DrawText(CDC& dc, int x, int y, const CString& text, Enabled enabled) {
    // With a transparent background, text does not paint over the face or frames behind it. The
    // previous mode is put back at the end.
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    if (enabled == Enabled::Yes) {
        dc.TextOut(x, y, text);
    } else {
        // Disabled text is a highlight copy offset one line down and right, with grey text drawn
        // over it. This gives an embossed look, and the text colour is restored afterwards.
        const COLORREF previousColor = dc.SetTextColor(kHighlight);
        dc.TextOut(x + scale::Line(), y + scale::Line(), text);
        dc.SetTextColor(kGrayText);
        dc.TextOut(x, y, text);
        dc.SetTextColor(previousColor);
    }
    dc.SetBkMode(previousMode);
}

RECT DrawCenteredText(CDC& dc, const RECT& rect, const CString& text, Enabled enabled) {
    const CSize textSize = dc.GetTextExtent(text);
    // Centred in both directions. A 100-pixel-wide rectangle and 40-pixel text start 30 pixels in.
    // The text's own box is returned, for example for a focus outline.
    const int x = rect.left + (rect.right - rect.left - textSize.cx) / 2;
    const int y = rect.top + (rect.bottom - rect.top - textSize.cy) / 2;
    DrawText(dc, x, y, text, enabled);
    return RECT{x, y, x + textSize.cx, y + textSize.cy};
}

void DrawMessageIcon(CDC& dc, int x, int y, MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            break;
        case MessageIcon::Error:
            DrawErrorIcon(dc, x, y);
            break;
        case MessageIcon::Question:
            DrawBalloonIcon(dc, x, y);
            // Question and Information share the balloon and differ only in the glyph drawn on it
            // and its offset.
            DrawPattern(dc, x + scale::Pixels(11), y + scale::Pixels(7), kQuestionMark, kIconBlue);
            break;
        case MessageIcon::Exclamation:
            DrawExclamationIcon(dc, x, y);
            break;
        case MessageIcon::Information:
            DrawBalloonIcon(dc, x, y);
            DrawPattern(dc, x + scale::Pixels(13), y + scale::Pixels(7), kLetterI, kIconBlue);
            break;
    }
}

}  // namespace classic
