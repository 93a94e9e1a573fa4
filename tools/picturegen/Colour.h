// Colours as floating-point sRGB triples, with the small arithmetic the drawings need.
#pragma once

#include <algorithm>
#include <cstdint>

struct Colour {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// A colour together with how much of it covers what lies below (0 none, 1 all).
struct Rgba {
    Colour colour;
    double alpha = 0;
};

constexpr Colour rgb(int red, int green, int blue)
{
    return Colour{red / 255.0, green / 255.0, blue / 255.0};
}

constexpr Colour operator+(Colour a, Colour b)
{
    return Colour{a.red + b.red, a.green + b.green, a.blue + b.blue};
}

constexpr Colour operator*(Colour a, double factor)
{
    return Colour{a.red * factor, a.green * factor, a.blue * factor};
}

constexpr Colour mix(Colour from, Colour to, double amount)
{
    return from * (1 - amount) + to * amount;
}

inline double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

inline double smoothstep(double edge0, double edge1, double value)
{
    const double t = clamp01((value - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

inline std::uint8_t toByte(double channel)
{
    return static_cast<std::uint8_t>(clamp01(channel) * 255.0 + 0.5);
}
