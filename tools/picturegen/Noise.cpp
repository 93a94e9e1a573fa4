// Value noise: hashed lattice values blended with a smooth curve.
#include "Noise.h"

#include <cmath>

// Combines the seed and both cell coordinates into one 64-bit hash and scales its low 24 bits into
// [0, 1]. The same seed and cell always give the same value. Casting through uint32 gives negative
// coordinates a defined bit pattern.
double Noise::lattice(int x, int y) const
{
    std::uint64_t hash = seed_ ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0x9E3779B97F4A7C15ull)
                         ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full);
    hash = (hash ^ (hash >> 31)) * 0xBF58476D1CE4E5B9ull;
    hash = (hash ^ (hash >> 29)) * 0x94D049BB133111EBull;
    hash ^= hash >> 32;
    return static_cast<double>(hash & 0xFFFFFF) / 16777215.0;
}

double Noise::value(double x, double y) const
{
    const double floorX = std::floor(x);
    const double floorY = std::floor(y);
    const int cellX = static_cast<int>(floorX);
    const int cellY = static_cast<int>(floorY);
    const double fractionX = x - floorX;
    const double fractionY = y - floorY;
    // Smoothstep 3t²−2t³: it gives 0.5 at t = 0.5 and has zero slope at 0 and 1, so neighbouring
    // cells meet without creases.
    const double smoothX = fractionX * fractionX * (3 - 2 * fractionX);
    const double smoothY = fractionY * fractionY * (3 - 2 * fractionY);
    // A bilinear blend of the four corner values, first along x in rows cellY and cellY+1, then
    // between those rows along y.
    const double top = lattice(cellX, cellY) + (lattice(cellX + 1, cellY) - lattice(cellX, cellY)) * smoothX;
    const double bottom =
        lattice(cellX, cellY + 1) + (lattice(cellX + 1, cellY + 1) - lattice(cellX, cellY + 1)) * smoothX;
    return top + (bottom - top) * smoothY;
}

double Noise::fractal(double x, double y, int octaves) const
{
    double sum = 0;
    double amplitude = 1;
    double total = 0;
    // Each octave doubles the frequency and halves the weight. The offsets keep the lattices of
    // different octaves from lining up. Dividing by the total weight keeps the result in [0, 1];
    // three octaves weigh 1 + 0.5 + 0.25 = 1.75.
    for (int octave = 0; octave < octaves; ++octave) {
        sum += value(x, y) * amplitude;
        total += amplitude;
        amplitude *= 0.5;
        x = x * 2 + 17.3;
        y = y * 2 + 5.1;
    }
    return sum / total;
}
