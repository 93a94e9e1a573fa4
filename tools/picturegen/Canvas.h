// A rectangle of colour pixels that the drawings paint into and the writers read from.
#pragma once

#include "Colour.h"

#include <cstdint>
#include <vector>

enum class BlendMode { Normal, Add };

class Canvas {
public:
    Canvas(int width, int height, Colour background = {});

    int width() const { return width_; }
    int height() const { return height_; }

    Colour& at(int x, int y);
    const Colour& at(int x, int y) const;

    void blend(int x, int y, Colour colour, double alpha, BlendMode mode);

    // Averages factor × factor blocks; this is how supersampled drawings get smooth edges.
    Canvas downsampled(int factor) const;
    Canvas cropped(int left, int top, int width, int height) const;
    Canvas scaledNearest(int factor) const;
    // Box-filtered resampling to any size, for previews made from a finished picture.
    Canvas resampled(int width, int height) const;
    void paste(const Canvas& source, int left, int top);

    // Rows top to bottom, three bytes red, green, blue per pixel.
    std::vector<std::uint8_t> rgbBytes() const;

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};
