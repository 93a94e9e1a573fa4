// Pixel storage, blending and resampling for the picture generator.
#include "Canvas.h"

#include <cassert>
#include <cmath>

// Pixels are stored row by row, top to bottom, all starting as the background colour.
Canvas::Canvas(int width, int height, Colour background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, background)
{
    assert(width > 0 && height > 0 && "a canvas needs a positive size");
}

Colour& Canvas::at(int x, int y)
{
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "pixel outside the canvas");
    // Row-major index: pixel (3, 2) on a 10-wide canvas is element 2 × 10 + 3 = 23.
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

const Colour& Canvas::at(int x, int y) const
{
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "pixel outside the canvas");
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

// Unlike at, blend silently ignores points off the canvas and alphas of zero or below, so shapes
// can spill over the edges.
void Canvas::blend(int x, int y, Colour colour, double alpha, BlendMode mode)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0)
        return;
    Colour& target = at(x, y);
    // Add mode scales the colour by alpha without clamping, so channels may pass 1; toByte clamps
    // them when bytes are written. Normal mode caps alpha at 1 before mixing.
    if (mode == BlendMode::Add)
        target = target + colour * alpha;
    else
        target = mix(target, colour, std::min(alpha, 1.0));
}

Canvas Canvas::downsampled(int factor) const
{
    assert(width_ % factor == 0 && height_ % factor == 0 && "size must be a multiple of the factor");
    Canvas result(width_ / factor, height_ / factor);
    // Each source pixel weighs 1/factor²; with factor 4, 16 pixels each add 1/16 of their colour.
    const double weight = 1.0 / (factor * factor);
    for (int y = 0; y < result.height_; ++y) {
        for (int x = 0; x < result.width_; ++x) {
            Colour sum;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    sum = sum + at(x * factor + dx, y * factor + dy);
            result.at(x, y) = sum * weight;
        }
    }
    return result;
}

Canvas Canvas::cropped(int left, int top, int width, int height) const
{
    assert(left >= 0 && top >= 0 && left + width <= width_ && top + height <= height_
           && "crop rectangle must lie inside the canvas");
    Canvas result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.at(x, y) = at(left + x, top + y);
    return result;
}

// Each source pixel becomes a factor × factor block, with no smoothing.
Canvas Canvas::scaledNearest(int factor) const
{
    Canvas result(width_ * factor, height_ * factor);
    for (int y = 0; y < result.height_; ++y)
        for (int x = 0; x < result.width_; ++x)
            result.at(x, y) = at(x / factor, y / factor);
    return result;
}

// An example from width 180 to 120, where scaleX is 1.5: target x = 1 spans 1.5..3.0. Source pixel
// 1 adds half its colour and pixel 2 all of it, and the sum is divided by the total weight 1.5.
Canvas Canvas::resampled(int width, int height) const
{
    // Each target pixel averages the source area it covers, weighting partly covered pixels.
    Canvas result(width, height);
    const double scaleX = static_cast<double>(width_) / width;
    const double scaleY = static_cast<double>(height_) / height;
    for (int y = 0; y < height; ++y) {
        const double top = y * scaleY;
        const double bottom = (y + 1) * scaleY;
        for (int x = 0; x < width; ++x) {
            const double left = x * scaleX;
            const double right = (x + 1) * scaleX;
            Colour sum;
            double total = 0;
            // The `sy < height_` and `sx < width_` bounds stop floating-point rounding of the last
            // span from reading one pixel past the edge.
            for (int sy = static_cast<int>(top); sy < bottom && sy < height_; ++sy) {
                const double coverY = std::min<double>(bottom, sy + 1) - std::max<double>(top, sy);
                for (int sx = static_cast<int>(left); sx < right && sx < width_; ++sx) {
                    const double cover = coverY * (std::min<double>(right, sx + 1) - std::max<double>(left, sx));
                    sum = sum + at(sx, sy) * cover;
                    total += cover;
                }
            }
            result.at(x, y) = sum * (1.0 / total);
        }
    }
    return result;
}

// Parts of the source off this canvas are dropped. Pixels inside are overwritten, not blended.
void Canvas::paste(const Canvas& source, int left, int top)
{
    for (int y = 0; y < source.height_; ++y)
        for (int x = 0; x < source.width_; ++x)
            if (left + x >= 0 && top + y >= 0 && left + x < width_ && top + y < height_)
                at(left + x, top + y) = source.at(x, y);
}

std::vector<std::uint8_t> Canvas::rgbBytes() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * 3);
    for (const Colour& pixel : pixels_) {
        // toByte clamps each channel to 0..1 and rounds, so channels that Add blending pushed
        // above 1 become 255.
        bytes.push_back(toByte(pixel.red));
        bytes.push_back(toByte(pixel.green));
        bytes.push_back(toByte(pixel.blue));
    }
    return bytes;
}
