// The scale factor and the pixel sizes that follow from it.
#include "platform/base/Scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/Resources.h"

namespace scale {

namespace {

// Only SetFactor changes this, always to a snapped value from 1 to 4; it starts at 1.
double g_factor = 1.0;
// SetFactor recomputes this with g_factor, so the two never disagree.
int g_line = 1;  // asked for by every edge of every paint, so worked out once

// std::lround takes halves away from zero: Pixels(5) at factor 1.5 is 7.5, giving 8.
int RoundAway(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

double Factor() { return g_factor; }

void SetFactor(double factor) {
    g_factor = Snap(factor);
    // At 1.25 this is 1 pixel, at 1.5 it is 2; the max keeps lines at least one pixel wide.
    g_line = std::max(1, RoundAway(g_factor));
}

[[gnu::hot]] int Pixels(int pixelsAtOne) { return RoundAway(pixelsAtOne * g_factor); }

[[gnu::hot]] int Line() { return g_line; }

[[gnu::hot]] int FontPixels() { return RoundAway(11 * g_factor); }

SIZE DialogBaseUnits() {
    const int font = FontPixels();
    // At factor 1.5 the font is lround(16.5) = 17, giving MulDiv(6, 17, 11) = 9 and MulDiv(13, 17,
    // 11) = 20.
    return SIZE{MulDiv(kBaseUnitX, font, 11), MulDiv(kBaseUnitY, font, 11)};
}

SIZE DesignSize(int width, int height) {
    const SIZE units = DialogBaseUnits();
    return SIZE{MulDiv(width, units.cx, kBaseUnitX), MulDiv(height, units.cy, kBaseUnitY)};
}

POINT DesignPoint(POINT atOne) {
    const SIZE units = DialogBaseUnits();
    return POINT{MulDiv(atOne.x, units.cx, kBaseUnitX), MulDiv(atOne.y, units.cy, kBaseUnitY)};
}

double DesignWidth(double atOne) { return atOne * DialogBaseUnits().cx / kBaseUnitX; }

double Snap(double factor) {
    if (!std::isfinite(factor)) {
        return kSmallest;
    }
    // 1.3 / 0.25 = 5.2 rounds to 5, giving 1.25; NaN or infinity would get past the clamp, hence
    // the check above.
    return std::clamp(std::round(factor / kStep) * kStep, kSmallest, kLargest);
}

// 144 dpi gives 1.5.
double FromDpi(double dpi) { return Snap(dpi / 96.0); }

std::optional<double> FromSetting(const std::optional<std::string>& setting) {
    if (!setting || setting->empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(setting->c_str(), &end);
    // Trailing text such as "2x" fails the end check; values outside 1 to 4 are refused here, not
    // clamped as Snap would.
    if (*end != '\0' || !std::isfinite(value) || value < kSmallest || value > kLargest) {
        return std::nullopt;
    }
    return Snap(value);
}

}  // namespace scale
