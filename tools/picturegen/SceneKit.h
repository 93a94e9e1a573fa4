// Small drawing pieces shared by the pictures: glows, stars, trees, flowers, mushrooms, lights.
#pragma once

#include "Noise.h"
#include "Painter.h"
#include "Random.h"

#include <vector>

namespace sceneKit {

// A paint that runs from colour `from` at point `start` to colour `to` at point `end`.
Paint linear(Point start, Point end, Colour from, Colour to);
// A paint that runs from `centre` colour at `centre` to `edge` colour at `radius` and beyond.
Paint radial(Point centre, double radius, Colour centreColour, Colour edgeColour);
// A paint that roughens a colour with noise, `amount` being the brightness swing.
Paint textured(Paint base, const Noise& noise, double featureSize, double amount);

// Light added on top, fading from the centre to nothing at `radius`.
void glow(Painter& painter, Point centre, double radius, Colour colour, double strength);
// A four-pointed twinkling star with a soft halo.
void twinkle(Painter& painter, Point centre, double size, Colour colour);
// A conifer of stacked tiers; `light` is the side that faces the light.
void pine(Painter& painter, Point base, double height, double width, Colour dark, Colour light);
// A leafy tree with a trunk and a lumpy crown made of overlapping blobs.
void leafyTree(Painter& painter, Point base, double height, double crownRadius, Colour trunk, Colour leaves,
               Random& random);
void flower(Painter& painter, Point centre, double size, Colour petal, Colour middle);
void grassTuft(Painter& painter, Point base, double height, Colour colour, Random& random);
void mushroom(Painter& painter, Point base, double height, double capRadius, Colour cap, Colour spots,
              Colour stem);
// A small light in the dark: a bright dot inside its own glow.
void firefly(Painter& painter, Point centre, double size, Colour colour);

}

namespace sceneKit {

// The outline of a rectangle with circular corners.
std::vector<Point> roundedRectangle(Rectangle rectangle, double radius);

}
