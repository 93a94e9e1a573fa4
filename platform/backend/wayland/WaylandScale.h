// How a framebuffer drawn at the window system's factor is shown on an output of another density,
// one buffer pixel for one output pixel: the buffer scale or the viewport that says so.
#pragma once

#include <optional>

#include "platform/base/Types.h"

namespace wayland_scale {

// The compositor's preferred fractional scale arrives in 120ths (1.5 is 180).
inline constexpr int kFractionalDenominator = 120;

// A factor of the window system's steps (1 to 4, in quarters) from the compositor's fractional scale.
double FactorFromFractional(unsigned numerator);

// What the surface asks of the compositor for its buffer.
struct BufferMapping {
    int bufferScale = 1;                   // wl_surface.set_buffer_scale
    std::optional<SIZE> viewportDestination;  // wp_viewport.set_destination, logical pixels
    SIZE logicalSize;                      // the window's size as the compositor lays it out
};

// The density of the output pixels under the surface: the fractional scale where the compositor
// prefers one and a viewport can say it, else the integer scale of its outputs.
double DeviceScale(int outputScale, std::optional<double> fractional, bool hasViewporter);

// How a `framebuffer` is mapped so that each of its pixels covers one output pixel at
// `deviceScale`: a whole scale that divides the size goes to the buffer scale; anything else
// needs a viewport, and without one the nearest whole scale that divides the size is used.
BufferMapping MapBuffer(SIZE framebuffer, double deviceScale, bool hasViewporter);

}  // namespace wayland_scale
