// Smooth value noise over the plane, for textures of stone, grass, water and foliage.
#pragma once

#include <cstdint>

class Noise {
public:
    explicit Noise(std::uint64_t seed) : seed_(seed) {}

    // Smoothly varying value in [0, 1] with features about one unit apart.
    double value(double x, double y) const;
    // Several octaves of value noise, still in [0, 1].
    double fractal(double x, double y, int octaves) const;

private:
    double lattice(int x, int y) const;

    std::uint64_t seed_;
};
