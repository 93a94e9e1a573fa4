// Button faces drawn pixel by pixel; the pressed face inverts the bevel and nudges the word.
#include "DialogButtons.h"

#include "FontFiles.h"
#include "Painter.h"

namespace {

const Colour navy = rgb(18, 35, 63);

void line(Canvas& canvas, int left, int top, int width, int height, Colour colour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            canvas.at(x, y) = colour;
}

}

DialogButtons::DialogButtons() : font_(fontFiles::serifBold) {}

Canvas DialogButtons::make(std::u32string_view word, ButtonState state) const
{
    const Colour light = rgb(132, 156, 204);
    const Colour softLight = rgb(62, 86, 130);
    const Colour softDark = rgb(10, 20, 38);
    const Colour dark = rgb(0, 4, 12);
    const bool pressed = state == ButtonState::Pressed;

    Canvas canvas(width, height, navy);
    const Colour outerTopLeft = pressed ? dark : light;
    const Colour innerTopLeft = pressed ? softDark : softLight;
    const Colour innerBottomRight = pressed ? softLight : softDark;
    const Colour outerBottomRight = pressed ? light : dark;
    line(canvas, 0, 0, width, 1, outerTopLeft);
    line(canvas, 0, 0, 1, height, outerTopLeft);
    line(canvas, 1, 1, width - 2, 1, innerTopLeft);
    line(canvas, 1, 1, 1, height - 2, innerTopLeft);
    line(canvas, 1, height - 2, width - 2, 1, innerBottomRight);
    line(canvas, width - 2, 1, 1, height - 2, innerBottomRight);
    line(canvas, 0, height - 1, width, 1, outerBottomRight);
    line(canvas, width - 1, 0, 1, height, outerBottomRight);

    const RenderedText text = font_.render(word, 17, 0, 1);
    const int textWidth = text.inkRight - text.inkLeft;
    const int textHeight = text.inkBottom - text.inkTop;
    const int shift = pressed ? 1 : 0;
    Painter painter(canvas, {0, 0, width, height});
    painter.fillMask(text.mask, (width - textWidth) / 2 - text.inkLeft + shift,
                     (height - textHeight) / 2 - text.inkTop + shift, [](Point) { return rgb(255, 255, 255); });
    return canvas;
}
