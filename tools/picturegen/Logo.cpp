// Lettering with glow and outline made from FreeType masks; tiles drawn supersampled underneath.
#include "Logo.h"

#include "FontFace.h"
#include "FontFiles.h"
#include "Gradient.h"
#include "Painter.h"
#include "SceneKit.h"

#include <string>

using namespace sceneKit;

namespace {

// One numbered tile, placed in logo pixels at factor 1. `sliding` adds speed lines to its left.
struct Tile {
    double left;
    double top;
    int number;
    Colour colour;
    bool sliding;
};

// tileSize is in logo pixels. The tiles are drawn on a canvas `supersampling` times larger in each
// direction and then downsampled.
constexpr double tileSize = 34;
constexpr int supersampling = 4;

// The order of fills matters because each one covers the last: speed lines, a dark rounded base, a
// lighter body inset by 1.5, a top face inset by 4, then the number and its shadow.
void drawTile(Painter& painter, const FontFace& font, const Tile& tile, int density)
{
    const Rectangle outer{tile.left, tile.top, tileSize, tileSize};
    if (tile.sliding) {
        // Speed lines behind a tile that is on its way into the gap.
        for (int line = 0; line < 3; ++line) {
            const double y = tile.top + 9 + line * 8;
            const Point ends[] = {{tile.left - 24 + line * 4, y}, {tile.left - 5, y}};
            painter.addTaperedPolyline(ends, 0.4, 2.2);
            painter.fill(tile.colour * 1.1, 0.7);
        }
    }
    painter.addPolygon(roundedRectangle(outer, 6));
    painter.fill(tile.colour * 0.5);
    painter.addPolygon(roundedRectangle({tile.left + 1.5, tile.top + 1.5, tileSize - 4, tileSize - 4}, 5));
    painter.fill(linear({0, tile.top}, {0, tile.top + tileSize}, mix(tile.colour, rgb(255, 255, 255), 0.45), tile.colour));
    painter.addPolygon(roundedRectangle({tile.left + 4, tile.top + 4, tileSize - 8, tileSize - 9}, 4));
    painter.fill(linear({0, tile.top}, {0, tile.top + tileSize}, mix(tile.colour, rgb(255, 255, 255), 0.25), tile.colour * 0.85));

    const std::string digits = std::to_string(tile.number);
    // Text is rendered directly in canvas pixels, so the font size and the tile centre are both
    // scaled by this factor. At density 2 the factor is 8, and the 19-pixel digits render at 152.
    const int pixels = supersampling * density;  // canvas pixels per pixel of the logo at factor 1
    const RenderedText text = font.render(std::u32string(digits.begin(), digits.end()), 19 * pixels, 0);
    const double centreX = (tile.left + tileSize / 2) * pixels;
    const double centreY = (tile.top + tileSize / 2 - 0.5) * pixels;
    // Centres the ink box, not the advance box, on the tile centre. Subtracting inkLeft and inkTop
    // turns the wanted ink position into the mask origin.
    const int left = static_cast<int>(centreX - (text.inkRight - text.inkLeft) / 2.0) - text.inkLeft;
    const int top = static_cast<int>(centreY - (text.inkBottom - text.inkTop) / 2.0) - text.inkTop;
    // The shadow goes down first, one logo pixel right and down (`pixels` canvas pixels), at 45%
    // opacity. The white digits go on top of it.
    painter.fillMask(text.mask, left + pixels, top + pixels, [](Point) { return rgb(0, 0, 0); }, 0.45);
    painter.fillMask(text.mask, left, top, [](Point) { return rgb(255, 255, 255); });
}

}

// Works in two stages. Tiles and sparkles are drawn on a supersampled canvas and shrunk. The
// lettering is then rendered straight at the final resolution on top, so FreeType's own
// antialiasing is not downsampled again.
Canvas Logo::make(int density) const
{
    // Measures below are pixels at factor 1; the canvas has `density` pixels for each.
    const int d = density;
    const FontFace sans(fontFiles::sansBold);
    const FontFace serif(fontFiles::serifBold);

    // Tiles and sparkles, supersampled.
    Canvas large(width * supersampling * d, height * supersampling * d);
    {
        // The painter takes the logo's own 571 by 192 coordinates, so the tile and sparkle
        // positions are the same at any density.
        Painter painter(large, {0, 0, width, height});
        const Tile tiles[] = {{30, 136, 1, rgb(230, 64, 72), false},   {68, 136, 2, rgb(250, 150, 40), false},
                              {128, 136, 3, rgb(110, 196, 60), true},  {404, 136, 13, rgb(40, 176, 196), false},
                              {442, 136, 14, rgb(80, 110, 230), false}, {508, 136, 15, rgb(170, 90, 220), true}};
        for (const Tile& tile : tiles)
            drawTile(painter, sans, tile, d);
        const Point sparkles[] = {{34, 40}, {530, 30}, {548, 96}, {20, 104}, {488, 18}, {262, 12}};
        const Colour sparkleColours[] = {rgb(255, 220, 120), rgb(150, 220, 255), rgb(255, 160, 220),
                                         rgb(180, 255, 180), rgb(255, 240, 200), rgb(200, 180, 255)};
        // Odd-indexed sparkles get size 7 and even-indexed ones size 5.
        for (std::size_t index = 0; index < std::size(sparkles); ++index)
            twinkle(painter, sparkles[index], index % 2 ? 7 : 5, sparkleColours[index]);
    }
    // Averaging each 4 by 4 block gives the vector shapes smooth edges at density d.
    Canvas canvas = large.downsampled(supersampling);
    Painter painter(canvas, {0, 0, width, height});

    // The name: a warm glow, a dark outline, then letters in a golden gradient.
    const int padding = 18 * d;
    // Padding of 18 logo pixels around the letters leaves room for the dilated outline and the
    // blurred glow, since both filters keep the mask's size.
    const RenderedText title = serif.render(U"Пятнашки", 104 * d, padding, 2 * d);
    // Centres the ink horizontally on the canvas. titleTop places the top of the ink at 14 logo
    // pixels plus half the padding, which is 23 logo pixels.
    const int titleLeft = (width * d - (title.inkRight - title.inkLeft)) / 2 - title.inkLeft;
    const int titleTop = 14 * d - title.inkTop + padding / 2;
    // The glow is the dilated mask, blurred. The outline is the same dilation with no blur.
    // Drawing the glow, then the outline, then the letters leaves the outline as a 3d-wide dark
    // rim around the gold.
    const Mask glowMask = title.mask.dilated(3 * d).blurred(6 * d);
    painter.fillMask(glowMask, titleLeft, titleTop, [](Point) { return rgb(255, 120, 30); }, 0.75);
    painter.fillMask(title.mask.dilated(3 * d), titleLeft, titleTop, [](Point) { return rgb(70, 14, 4); });
    // The painter's points are the logo's own pixels at factor 1; the gradient runs over canvas rows.
    const double inkTop = (titleTop + title.inkTop) / static_cast<double>(d);
    const double inkHeight = (title.inkBottom - title.inkTop) / static_cast<double>(d);
    const Gradient gold{{0, rgb(255, 252, 200)}, {0.45, rgb(255, 212, 70)}, {0.55, rgb(255, 176, 40)}, {1, rgb(236, 90, 30)}};
    // Points above or below the ink clamp to the end colours inside Gradient::at.
    painter.fillMask(title.mask, titleLeft, titleTop, [&](Point point) { return gold.at((point.y - inkTop) / inkHeight); });

    const RenderedText subtitle = sans.render(U"pyatnashki", 26 * d, 8 * d, 5 * d);
    const int subtitleLeft = (width * d - (subtitle.inkRight - subtitle.inkLeft)) / 2 - subtitle.inkLeft;
    // The top of the subtitle ink sits at 143 logo pixels, inside the band of the tile row (136 to
    // 170) and between its two groups of tiles.
    const int subtitleTop = 143 * d - subtitle.inkTop;
    // A blurred light-blue halo at 90% opacity comes first, then the crisp pale letters over it.
    painter.fillMask(subtitle.mask.blurred(3 * d), subtitleLeft, subtitleTop, [](Point) { return rgb(60, 170, 255); }, 0.9);
    painter.fillMask(subtitle.mask, subtitleLeft, subtitleTop, [](Point) { return rgb(220, 244, 255); });
    return canvas;
}
