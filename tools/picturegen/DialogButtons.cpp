// Button faces drawn pixel by pixel; the pressed face inverts the bevel and nudges the word.
#include "DialogButtons.h"

#include "FontFiles.h"
#include "Painter.h"

namespace {

// The face colour, used for the whole background before the bevel strips are drawn.
const Colour navy = rgb(18, 35, 63);

// Fills a solid rectangle through at, so it must lie fully on the canvas.
void line(Canvas& canvas, int left, int top, int width, int height, Colour colour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            canvas.at(x, y) = colour;
}

}

DialogButtons::DialogButtons() : font_(fontFiles::serifBold) {}

Canvas DialogButtons::make(std::u32string_view word, ButtonState state, int density) const
{
    const Colour light = rgb(132, 156, 204);
    const Colour softLight = rgb(62, 86, 130);
    const Colour softDark = rgb(10, 20, 38);
    const Colour dark = rgb(0, 4, 12);
    const bool pressed = state == ButtonState::Pressed;

    // Every measure in pixels at factor 1, times the density: the same face, finer.
    const int d = density;
    // At density 2 the face is 198 × 64 and each bevel strip is 2 pixels thick.
    const int w = width * d;
    const int h = height * d;
    Canvas canvas(w, h, navy);
    // Pressing swaps the light and dark bevel colours, so the raised face reads as sunken.
    const Colour outerTopLeft = pressed ? dark : light;
    const Colour innerTopLeft = pressed ? softDark : softLight;
    const Colour innerBottomRight = pressed ? softLight : softDark;
    const Colour outerBottomRight = pressed ? light : dark;
    // The outer bottom and right strips are drawn last, so the top-right and bottom-left corner
    // pixels take the bottom-right colour.
    line(canvas, 0, 0, w, d, outerTopLeft);
    line(canvas, 0, 0, d, h, outerTopLeft);
    line(canvas, d, d, w - 2 * d, d, innerTopLeft);
    line(canvas, d, d, d, h - 2 * d, innerTopLeft);
    line(canvas, d, h - 2 * d, w - 2 * d, d, innerBottomRight);
    line(canvas, w - 2 * d, d, d, h - 2 * d, innerBottomRight);
    line(canvas, 0, h - d, w, d, outerBottomRight);
    line(canvas, w - d, 0, d, h, outerBottomRight);

    const RenderedText text = font_.render(word, 17 * d, 0, d);
    const int textWidth = text.inkRight - text.inkLeft;
    const int textHeight = text.inkBottom - text.inkTop;
    // When pressed the word moves one unscaled pixel right and down, along with the inverted
    // bevel.
    const int shift = pressed ? d : 0;
    Painter painter(canvas, {0, 0, width, height});
    // The word is centred on its inked box, not its advance, within the scaled face.
    painter.fillMask(text.mask, (w - textWidth) / 2 - text.inkLeft + shift,
                     (h - textHeight) / 2 - text.inkTop + shift, [](Point) { return rgb(255, 255, 255); });
    return canvas;
}
