// Raised grey tiles in a sunken well, drawn pixel by pixel so the bevels stay crisp.
#include "NumbersPreview.h"

#include "FontFace.h"
#include "FontFiles.h"
#include "Painter.h"

#include <string>

namespace {

const Colour face = rgb(212, 208, 200);
const Colour highlight = rgb(255, 255, 255);
const Colour shadow = rgb(128, 128, 128);
const Colour darkShadow = rgb(64, 64, 64);

void fillRectangle(Canvas& canvas, int left, int top, int width, int height, Colour colour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            canvas.at(x, y) = colour;
}

// Two-pixel bevel: outer and inner lines on each side, as classic raised or sunken frames.
void bevel(Canvas& canvas, int left, int top, int width, int height, Colour outerTopLeft, Colour innerTopLeft,
           Colour innerBottomRight, Colour outerBottomRight)
{
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    fillRectangle(canvas, left, top, width, 1, outerTopLeft);
    fillRectangle(canvas, left, top, 1, height, outerTopLeft);
    fillRectangle(canvas, left, bottom, width, 1, outerBottomRight);
    fillRectangle(canvas, right, top, 1, height, outerBottomRight);
    fillRectangle(canvas, left + 1, top + 1, width - 2, 1, innerTopLeft);
    fillRectangle(canvas, left + 1, top + 1, 1, height - 2, innerTopLeft);
    fillRectangle(canvas, left + 1, bottom - 1, width - 2, 1, innerBottomRight);
    fillRectangle(canvas, right - 1, top + 1, 1, height - 2, innerBottomRight);
}

}

Canvas NumbersPreview::make() const
{
    constexpr int frame = 4;
    constexpr int gap = 2;
    constexpr int tileWidth = (width - 2 * frame - 3 * gap) / 4;
    constexpr int tileHeight = (height - 2 * frame - 3 * gap) / 4;
    static_assert(2 * frame + 4 * tileWidth + 3 * gap == width && 2 * frame + 4 * tileHeight + 3 * gap == height,
                  "the tiles must fill the preview exactly");

    Canvas canvas(width, height, rgb(150, 146, 140));
    bevel(canvas, 0, 0, width, height, shadow, darkShadow, face, highlight);

    const FontFace font(fontFiles::sansBold);
    Painter painter(canvas, {0, 0, width, height});
    for (int number = 1; number <= 15; ++number) {
        const int left = frame + ((number - 1) % 4) * (tileWidth + gap);
        const int top = frame + ((number - 1) / 4) * (tileHeight + gap);
        fillRectangle(canvas, left, top, tileWidth, tileHeight, face);
        bevel(canvas, left, top, tileWidth, tileHeight, highlight, face * 1.0, shadow, darkShadow);
        const std::string digits = std::to_string(number);
        const RenderedText text = font.render(std::u32string(digits.begin(), digits.end()), 26, 0);
        const int textWidth = text.inkRight - text.inkLeft;
        const int textHeight = text.inkBottom - text.inkTop;
        painter.fillMask(text.mask, left + (tileWidth - textWidth) / 2 - text.inkLeft,
                         top + (tileHeight - textHeight) / 2 - text.inkTop, [](Point) { return rgb(0, 0, 0); });
    }
    return canvas;
}
