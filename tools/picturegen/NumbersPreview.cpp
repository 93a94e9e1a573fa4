// Raised grey tiles in a sunken well, drawn pixel by pixel so the bevels stay crisp.
#include "NumbersPreview.h"

#include "FontFace.h"
#include "FontFiles.h"
#include "Painter.h"

#include <string>

namespace {

// The four shades of the raised grey look: tile face, light edge, shadow edge and dark outer
// shadow.
const Colour face = rgb(212, 208, 200);
const Colour highlight = rgb(255, 255, 255);
const Colour shadow = rgb(128, 128, 128);
const Colour darkShadow = rgb(64, 64, 64);

// Overwrites pixels outright, with no blending, and uses canvas pixels rather than logo pixels.
void fillRectangle(Canvas& canvas, int left, int top, int width, int height, Colour colour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            canvas.at(x, y) = colour;
}

// Two-line bevel, each line `line` pixels wide: outer and inner lines on each side, as classic
// raised or sunken frames.
void bevel(Canvas& canvas, int left, int top, int width, int height, int line, Colour outerTopLeft,
           Colour innerTopLeft, Colour innerBottomRight, Colour outerBottomRight)
{
    const int right = left + width - line;
    const int bottom = top + height - line;
    fillRectangle(canvas, left, top, width, line, outerTopLeft);
    fillRectangle(canvas, left, top, line, height, outerTopLeft);
    // The bottom and right lines are drawn after the top and left ones, so the top-right and
    // bottom-left corners take the bottom-right colour.
    fillRectangle(canvas, left, bottom, width, line, outerBottomRight);
    fillRectangle(canvas, right, top, line, height, outerBottomRight);
    fillRectangle(canvas, left + line, top + line, width - 2 * line, line, innerTopLeft);
    fillRectangle(canvas, left + line, top + line, line, height - 2 * line, innerTopLeft);
    fillRectangle(canvas, left + line, bottom - line, width - 2 * line, line, innerBottomRight);
    fillRectangle(canvas, right - line, top + line, line, height - 2 * line, innerBottomRight);
}

}

Canvas NumbersPreview::make(int density) const
{
    constexpr int frame = 4;
    constexpr int gap = 2;
    // (210 − 8 − 6) / 4 = 49 and (226 − 8 − 6) / 4 = 53. The static_assert catches any size that
    // would not divide exactly.
    constexpr int tileWidth = (width - 2 * frame - 3 * gap) / 4;
    constexpr int tileHeight = (height - 2 * frame - 3 * gap) / 4;
    static_assert(2 * frame + 4 * tileWidth + 3 * gap == width && 2 * frame + 4 * tileHeight + 3 * gap == height,
                  "the tiles must fill the preview exactly");

    // Every measure in pixels at factor 1, times the density: the same drawing, finer.
    const int d = density;
    Canvas canvas(width * d, height * d, rgb(150, 146, 140));
    // Dark lines on the top and left with light ones on the bottom and right make the frame look
    // sunken.
    bevel(canvas, 0, 0, width * d, height * d, d, shadow, darkShadow, face, highlight);

    const FontFace font(fontFiles::sansBold);
    Painter painter(canvas, {0, 0, static_cast<double>(width), static_cast<double>(height)});
    for (int number = 1; number <= 15; ++number) {
        // Numbers run row by row, four to a row, leaving the bottom-right cell empty as on a
        // solved board. Number 6 is in column 1 and row 1: its left edge is (4 + 49 + 2)·d and its
        // top is (4 + 53 + 2)·d.
        const int left = (frame + ((number - 1) % 4) * (tileWidth + gap)) * d;
        const int top = (frame + ((number - 1) / 4) * (tileHeight + gap)) * d;
        fillRectangle(canvas, left, top, tileWidth * d, tileHeight * d, face);
        // Light on the top and left with dark on the bottom and right makes the tile look raised.
        bevel(canvas, left, top, tileWidth * d, tileHeight * d, d, highlight, face * 1.0, shadow, darkShadow);
        const std::string digits = std::to_string(number);
        const RenderedText text = font.render(std::u32string(digits.begin(), digits.end()), 26 * d, 0);
        const int textWidth = text.inkRight - text.inkLeft;
        const int textHeight = text.inkBottom - text.inkTop;
        // Offsets the mask so that the ink box, not the mask, is centred in the tile in canvas
        // pixels.
        painter.fillMask(text.mask, left + (tileWidth * d - textWidth) / 2 - text.inkLeft,
                         top + (tileHeight * d - textHeight) / 2 - text.inkTop, [](Point) { return rgb(0, 0, 0); });
    }
    return canvas;
}
