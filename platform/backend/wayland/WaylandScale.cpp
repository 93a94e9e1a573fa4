// The buffer scale and viewport of a surface, worked out from the output's density.
#include "platform/backend/wayland/WaylandScale.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Scale.h"

namespace wayland_scale {

double FactorFromFractional(unsigned numerator) {
    return scale::Snap(static_cast<double>(numerator) / kFractionalDenominator);
}

double DeviceScale(int outputScale, std::optional<double> fractional, bool hasViewporter) {
    if (fractional && hasViewporter && *fractional > 0) {
        return *fractional;
    }
    return std::max(outputScale, 1);
}

BufferMapping MapBuffer(SIZE framebuffer, double deviceScale, bool hasViewporter) {
    const int width = std::max(framebuffer.cx, 1);
    const int height = std::max(framebuffer.cy, 1);
    const double whole = std::round(deviceScale);
    const int integer = static_cast<int>(std::max(whole, 1.0));
    if (whole == deviceScale && width % integer == 0 && height % integer == 0) {
        return BufferMapping{integer, std::nullopt, SIZE{width / integer, height / integer}};
    }
    if (hasViewporter) {
        const SIZE logical{std::max(1, static_cast<int>(std::lround(width / deviceScale))),
                           std::max(1, static_cast<int>(std::lround(height / deviceScale)))};
        return BufferMapping{1, logical, logical};
    }
    // The protocol wants the buffer to be a whole number of scaled pixels: the largest scale not
    // above the density that divides the size keeps the picture sharp, if larger than meant.
    for (int candidate = std::min(integer, static_cast<int>(std::floor(deviceScale))); candidate > 1; --candidate) {
        if (width % candidate == 0 && height % candidate == 0) {
            return BufferMapping{candidate, std::nullopt, SIZE{width / candidate, height / candidate}};
        }
    }
    return BufferMapping{1, std::nullopt, SIZE{width, height}};
}

}  // namespace wayland_scale
