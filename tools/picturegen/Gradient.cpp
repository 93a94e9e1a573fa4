// Piecewise linear interpolation between colour stops.
#include "Gradient.h"

#include <cassert>

Gradient::Gradient(std::initializer_list<Stop> stops) : stops_(stops)
{
    assert(!stops_.empty() && "a gradient needs at least one stop");
}

// Stops are scanned in order, so their positions must ascend. The first stop at or past `position`
// ends the search. For example, with stops at 0 and 1, position 0.25 gives a colour a quarter of
// the way from the first stop to the second.
Colour Gradient::at(double position) const
{
    if (position <= stops_.front().position)
        return stops_.front().colour;
    for (std::size_t index = 1; index < stops_.size(); ++index) {
        const Stop& previous = stops_[index - 1];
        const Stop& next = stops_[index];
        if (position <= next.position) {
            const double span = next.position - previous.position;
            // Two stops at the same position give a zero span, which takes the later colour
            // instead of dividing by zero.
            return mix(previous.colour, next.colour, span > 0 ? (position - previous.position) / span : 1);
        }
    }
    return stops_.back().colour;
}
