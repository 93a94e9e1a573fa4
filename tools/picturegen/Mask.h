// A single-channel coverage image (0 nothing, 1 full) used for text and soft effects.
#pragma once

#include <vector>

class Mask {
public:
    Mask(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    double& at(int x, int y);
    double at(int x, int y) const;
    // Reads outside the mask are empty, which keeps the filters simple at the borders.
    double sample(int x, int y) const;

    // Both filters return a mask of the same size; callers add padding when they need room.
    Mask blurred(int radius) const;
    Mask dilated(int radius) const;

private:
    int width_;
    int height_;
    std::vector<double> values_;
};
