// The scale factor of the screen and the pixel sizes that follow from it: the dialog font's size,
// the dialog base units, the width of lines and edges.
#pragma once

#include <optional>
#include <string>

#include "platform/base/Types.h"

namespace scale {

inline constexpr double kSmallest = 1.0;
inline constexpr double kLargest = 4.0;
inline constexpr double kStep = 0.25;

// The factor everything is drawn at; 1 until the window system sets its backend's.
double Factor();
void SetFactor(double factor);

// A length of the layout at factor 1 in pixels at the current factor, halves away from zero.
int Pixels(int pixelsAtOne);
// The width of lines, frames and 3-D edges: round(factor) pixels.
int Line();
// The dialog font's size: round(11 x factor) pixels.
int FontPixels();
// The dialog base units that belong to that font size: 6 x 13 at 11 pixels, in proportion.
SIZE DialogBaseUnits();

// A picture's size at the current factor where its pixels follow the dialog units: width in
// proportion to the horizontal base unit (6 at factor 1), height to the vertical one (13).
SIZE DesignSize(int width, int height);
// A point given in a dialog's client pixels at factor 1, taken the same way to the current factor.
POINT DesignPoint(POINT atOne);
// A horizontal length at factor 1, taken the same way, unrounded.
double DesignWidth(double atOne);

// The nearest step of 0.25 to `factor`, from 1 to 4.
double Snap(double factor);
// The factor of a screen density in dots per inch (96 is 1).
double FromDpi(double dpi);
// The `scale` setting: a number from 1 to 4, snapped to a step; nothing when it is not one.
std::optional<double> FromSetting(const std::optional<std::string>& setting);
// Lowers `factor` a step at a time, never below 1, until `fits` accepts it.
template <typename Fits>
double LargestFitting(double factor, Fits fits) {
    double chosen = Snap(factor);
    while (chosen > kSmallest && !fits(chosen)) {
        chosen -= kStep;
    }
    return chosen;
}

}  // namespace scale
