// The logo of the About box: the game's name in bright letters over a few sliding tiles, on black.
#pragma once

#include "Canvas.h"

class Logo {
public:
    static constexpr int width = 571;
    static constexpr int height = 192;

    // The logo at `density` pixels for each of its pixels at factor 1.
    Canvas make(int density) const;
};
