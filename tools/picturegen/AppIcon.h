// The program's icon: a small sliding-tile board with one empty cell, at any size.
#pragma once

#include "Canvas.h"
#include "Mask.h"

#include <cstdint>
#include <vector>

class AppIcon {
public:
    // Straight (not premultiplied) colours with their coverage.
    struct Image {
        Canvas colour;
        Mask coverage;
    };

    Image make(int size) const;

    static std::vector<std::uint8_t> rgba(const Image& image);
    // For formats without alpha: pure magenta marks the transparent pixels.
    static Canvas magentaKeyed(const Image& image);
};
