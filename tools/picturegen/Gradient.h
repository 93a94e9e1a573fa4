// A colour ramp through a list of stops, used for skies, water and lit surfaces.
#pragma once

#include "Colour.h"

#include <initializer_list>
#include <vector>

class Gradient {
public:
    struct Stop {
        double position;
        Colour colour;
    };

    Gradient(std::initializer_list<Stop> stops);

    // Clamps outside the first and last stop.
    Colour at(double position) const;

private:
    std::vector<Stop> stops_;
};
