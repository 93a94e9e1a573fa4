// The logo of the About box: the game's name in bright letters over a few sliding tiles, on black.
#pragma once

#include "Canvas.h"

class Logo {
public:
    static constexpr int width = 571;
    static constexpr int height = 192;

    Canvas make() const;
};
