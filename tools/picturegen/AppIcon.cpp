// Icon drawn on the pixel grid: square at small sizes so it stays sharp, rounded and numbered when large.
#include "AppIcon.h"

#include "FontFace.h"
#include "FontFiles.h"
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Share of a pixel inside a rectangle with round corners, from 4 × 4 samples.
double roundedCoverage(int x, int y, double left, double top, double right, double bottom, double radius)
{
    // Each pixel is sampled at a 4 × 4 grid of points at quarter offsets 0.125, 0.375, 0.625 and
    // 0.875, so the result moves in steps of 1/16; a pixel wholly inside gives 16/16 = 1.
    int inside = 0;
    for (int sampleY = 0; sampleY < 4; ++sampleY)
        for (int sampleX = 0; sampleX < 4; ++sampleX) {
            const double pointX = x + (sampleX + 0.5) / 4;
            const double pointY = y + (sampleY + 0.5) / 4;
            if (pointX < left || pointX > right || pointY < top || pointY > bottom)
                continue;
            // Clamping to the rectangle shrunk by the radius gives the nearest point of that inner
            // rectangle. Only samples in a corner square can end up farther than the radius from
            // it, so the straight edges stay hard. With radius 0 the nearest point is the sample
            // itself, and every sample in the box counts.
            const double nearestX = std::clamp(pointX, left + radius, right - radius);
            const double nearestY = std::clamp(pointY, top + radius, bottom - radius);
            if (std::hypot(pointX - nearestX, pointY - nearestY) <= radius)
                ++inside;
        }
    return inside / 16.0;
}

// Fifteen colours, one for each tile of the 4 × 4 board, indexed 0 to 14.
const Colour tileColours[] = {rgb(255, 196, 60), rgb(255, 150, 50), rgb(244, 90, 70),  rgb(226, 60, 110),
                              rgb(250, 120, 60), rgb(236, 80, 90),  rgb(210, 70, 150), rgb(170, 80, 200),
                              rgb(220, 70, 130), rgb(180, 80, 190), rgb(120, 100, 220), rgb(70, 130, 230),
                              rgb(150, 90, 210), rgb(90, 120, 230), rgb(50, 170, 220)};

}

AppIcon::Image AppIcon::make(int size) const
{
    // Below 32 pixels a 3 × 3 board with 8 tiles keeps each tile wide enough to read.
    const int gridSize = size < 32 ? 3 : 4;
    // The sizes for a 48-pixel icon: frame lround(3) = 3, gap 1, tile (48 − 6 − 3) / 4 = 9, spare
    // 48 − (6 + 36 + 3) = 3, origin 3 + 1 = 4. The pixels lost to integer division are split
    // around the board. At 16 pixels: frame 1, gap 1, tile 4, spare 0.
    const int frame = std::max(1, static_cast<int>(std::lround(size / 16.0)));
    const int gap = std::max(1, size / 32);
    const int tile = (size - 2 * frame - (gridSize - 1) * gap) / gridSize;
    const int spare = size - (2 * frame + gridSize * tile + (gridSize - 1) * gap);
    const int origin = frame + spare / 2;
    const bool large = size >= 48;
    // Small sizes only lose their corner pixels, which keeps the edges crisp.
    const double boardRadius = large ? size / 10.0 : 2.0;
    const double tileRadius = large ? tile / 7.0 : 0;
    const int bevelWidth = std::max(1, tile / 12);
    const int rim = std::max(1, size / 64);

    // The coverage mask becomes the icon's alpha, set once per pixel by the rounded board outline
    // below.
    Image image{Canvas(size, size), Mask(size, size)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            image.coverage.at(x, y) = roundedCoverage(x, y, 0, 0, size, size, boardRadius);
            // The well, with a thin lit rim along its top edge.
            image.colour.at(x, y) = y < rim ? rgb(80, 96, 156) : mix(rgb(34, 44, 88), rgb(20, 26, 56), static_cast<double>(y) / size);
        }

    const FontFace font(fontFiles::sansBold);
    Painter painter(image.colour, {0, 0, static_cast<double>(size), static_cast<double>(size)});
    const int tileCount = gridSize * gridSize - 1;
    for (int index = 0; index < tileCount; ++index) {
        const int column = index % gridSize;
        const int row = index / gridSize;
        const int left = origin + column * (tile + gap);
        const int top = origin + row * (tile + gap);
        // The colours run across the whole palette whatever the grid size.
        const Colour colour = tileColours[index * 14 / (tileCount - 1)];
        for (int y = top; y < top + tile; ++y)
            for (int x = left; x < left + tile; ++x) {
                // Small icons have tileRadius 0, so every pixel of a tile is fully covered.
                const double cover = roundedCoverage(x, y, left, top, left + tile, top + tile, tileRadius);
                Colour shade = mix(colour * 1.12, colour * 0.88, static_cast<double>(y - top) / tile);
                // The top and left strips are lit and the bottom and right strips darkened. At the
                // two corners where both apply, the lit test runs first and wins.
                if (x - left < bevelWidth || y - top < bevelWidth)
                    shade = mix(shade, rgb(255, 255, 255), 0.45);
                else if (left + tile - 1 - x < bevelWidth || top + tile - 1 - y < bevelWidth)
                    shade = shade * 0.62;
                // Tile coverage blends the tile over the well, so rounded tile corners let the
                // well show through.
                image.colour.at(x, y) = mix(image.colour.at(x, y), shade, cover);
            }
        if (large) {
            const std::string digits = std::to_string(index + 1);
            // Two-digit numbers get a smaller glyph size (half the tile instead of 0.6) so they
            // fit across it.
            const int pixelSize = static_cast<int>(tile * (index + 1 >= 10 ? 0.5 : 0.6));
            const RenderedText text = font.render(std::u32string(digits.begin(), digits.end()), pixelSize, 0);
            // Centres the glyph's inked box rather than its advance box, so the digits sit
            // visually centred in the tile.
            const int textLeft = left + (tile - (text.inkRight - text.inkLeft)) / 2 - text.inkLeft;
            const int textTop = top + (tile - (text.inkBottom - text.inkTop)) / 2 - text.inkTop;
            const int shadowOffset = std::max(1, size / 64);
            // The black shadow is filled first, offset down and right, then the white digits cover
            // it.
            painter.fillMask(text.mask, textLeft + shadowOffset, textTop + shadowOffset, [](Point) { return rgb(0, 0, 0); }, 0.45);
            painter.fillMask(text.mask, textLeft, textTop, [](Point) { return rgb(255, 255, 255); });
        }
    }
    return image;
}

// The colour canvas and the coverage mask are interleaved into R, G, B, A bytes, row by row, with
// coverage as the unpremultiplied alpha.
std::vector<std::uint8_t> AppIcon::rgba(const Image& image)
{
    std::vector<std::uint8_t> bytes;
    const std::vector<std::uint8_t> colours = image.colour.rgbBytes();
    for (int y = 0; y < image.colour.height(); ++y)
        for (int x = 0; x < image.colour.width(); ++x) {
            // Three bytes per pixel in rgbBytes, so the pixel's offset is its row-major index
            // times 3.
            const std::size_t index = (static_cast<std::size_t>(y) * image.colour.width() + x) * 3;
            const double alpha = image.coverage.at(x, y);
            bytes.insert(bytes.end(), {colours[index], colours[index + 1], colours[index + 2], toByte(alpha)});
        }
    return bytes;
}

// Pixels less than half covered become the key colour. The rest keep their colour at full
// strength, so soft edges turn hard.
Canvas AppIcon::magentaKeyed(const Image& image)
{
    Canvas keyed = image.colour;
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if (image.coverage.at(x, y) < 0.5)
                keyed.at(x, y) = rgb(255, 0, 255);
    return keyed;
}
