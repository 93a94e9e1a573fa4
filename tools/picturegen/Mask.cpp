// Coverage images with the blur and grow filters that outlines and shadows are made from.
#include "Mask.h"

#include <algorithm>
#include <cassert>

// Every value starts at 0, which is empty. Rows lie one after another, width_ values each.
Mask::Mask(int width, int height)
    : width_(width), height_(height), values_(static_cast<std::size_t>(width) * height, 0.0)
{
    assert(width > 0 && height > 0 && "a mask needs a positive size");
}

double& Mask::at(int x, int y)
{
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "mask position outside the mask");
    // Row-major indexing: (x, y) is stored at y·width + x. The arithmetic is done in size_t.
    return values_[static_cast<std::size_t>(y) * width_ + x];
}

double Mask::at(int x, int y) const
{
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "mask position outside the mask");
    return values_[static_cast<std::size_t>(y) * width_ + x];
}

double Mask::sample(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return at(x, y);
}

// Each pass averages 2·radius+1 samples along a row and then along a column. Samples outside the
// mask read as 0, so coverage fades near the borders. A radius of 0 returns an unchanged copy. The
// work per pixel grows linearly with the radius.
Mask Mask::blurred(int radius) const
{
    // Three box passes in each direction come close to a Gaussian and stay cheap.
    Mask current = *this;
    for (int pass = 0; pass < 3; ++pass) {
        Mask horizontal(width_, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                double sum = 0;
                for (int d = -radius; d <= radius; ++d)
                    sum += current.sample(x + d, y);
                // For example, a lone full pixel with radius 1 becomes 1/3 in itself and in its
                // two horizontal neighbours after this step.
                horizontal.at(x, y) = sum / (2 * radius + 1);
            }
        Mask vertical(width_, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                double sum = 0;
                for (int d = -radius; d <= radius; ++d)
                    sum += horizontal.sample(x, y + d);
                vertical.at(x, y) = sum / (2 * radius + 1);
            }
        // Each pass filters the previous pass's result, so three passes widen the kernel to
        // 3·(2·radius)+1 pixels per axis.
        current = vertical;
    }
    return current;
}

// Each output pixel takes the largest value within a disc of `radius`. With radius 1, the disc
// holds the pixel and its four direct neighbours, so a single full pixel grows into a plus of
// five.
Mask Mask::dilated(int radius) const
{
    Mask result(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            double best = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (dx * dx + dy * dy <= radius * radius)
                        best = std::max(best, sample(x + dx, y + dy));
            result.at(x, y) = best;
        }
    return result;
}
