// Shared drawing pieces: each one is a few shapes with a deliberate light and shade.
#include "SceneKit.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace sceneKit {

// The colour at a point follows its projection onto the line from start to end. t is the dot
// product over the squared length, clamped to 0..1, so colours hold beyond both ends. With start
// (0,0) and end (10,0), the point (5,3) gets t 0.5.
Paint linear(Point start, Point end, Colour from, Colour to)
{
    const double deltaX = end.x - start.x;
    const double deltaY = end.y - start.y;
    const double lengthSquared = deltaX * deltaX + deltaY * deltaY;
    return [=](Point point) {
        const double t = ((point.x - start.x) * deltaX + (point.y - start.y) * deltaY) / lengthSquared;
        return mix(from, to, clamp01(t));
    };
}

Paint radial(Point centre, double radius, Colour centreColour, Colour edgeColour)
{
    return [=](Point point) {
        const double distance = std::hypot(point.x - centre.x, point.y - centre.y);
        // Distance over radius is clamped, so everything past the radius has the edge colour.
        return mix(centreColour, edgeColour, clamp01(distance / radius));
    };
}

Paint textured(Paint base, const Noise& noise, double featureSize, double amount)
{
    // The noise is held by reference, so it must outlive the returned paint. A noise value of 0.5
    // leaves the colour alone; with amount 0.2, a value of 0.75 gives variation 0.1 and the colour
    // times 1.1.
    return [base = std::move(base), &noise, featureSize, amount](Point point) {
        const double variation = (noise.fractal(point.x / featureSize, point.y / featureSize, 3) - 0.5) * 2 * amount;
        return base(point) * (1 + variation);
    };
}

void glow(Painter& painter, Point centre, double radius, Colour colour, double strength)
{
    painter.shade({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius},
                  [=](Point point) {
                      // Strength falls with the square of the remaining distance and is added to
                      // the canvas. Halfway out the alpha is 0.25 times strength, and nothing lies
                      // past the radius.
                      const double distance = std::hypot(point.x - centre.x, point.y - centre.y) / radius;
                      const double falloff = distance < 1 ? (1 - distance) * (1 - distance) : 0;
                      return Rgba{colour, falloff * strength};
                  },
                  BlendMode::Add);
}

void twinkle(Painter& painter, Point centre, double size, Colour colour)
{
    // The glow goes first so the sharp star is drawn over it. The two thin diamonds and the middle
    // circle are filled together, so their overlap blends once.
    glow(painter, centre, size * 2.2, colour, 0.5);
    const double thin = size * 0.18;
    const Point vertical[] = {{centre.x, centre.y - size}, {centre.x + thin, centre.y},
                              {centre.x, centre.y + size}, {centre.x - thin, centre.y}};
    const Point horizontal[] = {{centre.x - size, centre.y}, {centre.x, centre.y - thin},
                                {centre.x + size, centre.y}, {centre.x, centre.y + thin}};
    painter.addPolygon(vertical);
    painter.addPolygon(horizontal);
    painter.addCircle(centre, size * 0.22);
    painter.fill(colour);
}

void pine(Painter& painter, Point base, double height, double width, Colour dark, Colour light)
{
    // The trunk is 14% of the width wide and reaches 15% of the height up from the base.
    painter.addRectangle({base.x - width * 0.07, base.y - height * 0.15, width * 0.14, height * 0.15});
    painter.fill(rgb(60, 40, 30));
    constexpr int tiers = 4;
    for (int tier = 0; tier < tiers; ++tier) {
        // Each tier starts 20% of the height higher and is 20% narrower than the one below. Tier 3
        // has its bottom at 0.7 of the height and would reach 1.12, so its tip is clamped to the
        // full height.
        const double bottom = base.y - height * (0.1 + 0.2 * tier);
        const double top = bottom - height * 0.42;
        const double halfWidth = width / 2 * (1 - 0.2 * tier);
        const Point shape[] = {{base.x, std::max(top, base.y - height)},
                               {base.x + halfWidth, bottom},
                               {base.x + halfWidth * 0.3, bottom - height * 0.04},
                               {base.x - halfWidth * 0.3, bottom - height * 0.04},
                               {base.x - halfWidth, bottom}};
        painter.addPolygon(shape);
        // Each tier is filled on its own, so upper tiers cover the lower ones. The gradient runs
        // from light at the left edge to dark at the right.
        painter.fill(linear({base.x - halfWidth, 0}, {base.x + halfWidth, 0}, light, dark));
    }
}

void leafyTree(Painter& painter, Point base, double height, double crownRadius, Colour trunk, Colour leaves,
               Random& random)
{
    const Point stem[] = {{base.x - crownRadius * 0.18, base.y},
                          {base.x - crownRadius * 0.1, base.y - height + crownRadius},
                          {base.x + crownRadius * 0.1, base.y - height + crownRadius},
                          {base.x + crownRadius * 0.18, base.y}};
    painter.addPolygon(stem);
    painter.fill(trunk);
    const Point crown{base.x, base.y - height + crownRadius * 0.2};
    // Each blob takes three random draws (angle, distance, radius) in this order, so the same seed
    // gives the same crown. All seven circles fill at once, with a highlight toward the upper
    // left.
    for (int blob = 0; blob < 7; ++blob) {
        const double angle = random.range(0, 2 * std::numbers::pi);
        const double distance = random.range(0.2, 0.55) * crownRadius;
        const Point centre{crown.x + std::cos(angle) * distance, crown.y + std::sin(angle) * distance * 0.8};
        painter.addCircle(centre, crownRadius * random.range(0.45, 0.6));
    }
    painter.fill(radial({crown.x - crownRadius * 0.4, crown.y - crownRadius * 0.5}, crownRadius * 1.6,
                        leaves * 1.45, leaves * 0.6));
}

void flower(Painter& painter, Point centre, double size, Colour petal, Colour middle)
{
    for (int index = 0; index < 5; ++index) {
        // The five petals sit 72 degrees apart, with the first toward smaller y. Each ellipse is
        // turned along its own direction.
        const double angle = index * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
        painter.addEllipse({centre.x + std::cos(angle) * size * 0.5, centre.y + std::sin(angle) * size * 0.5},
                           size * 0.42, size * 0.28, angle);
    }
    painter.fill(petal);
    painter.addCircle(centre, size * 0.28);
    painter.fill(middle);
}

void grassTuft(Painter& painter, Point base, double height, Colour colour, Random& random)
{
    // Blades sit at offsets -2..2 times 12% of the height. Each blade takes three draws (lean,
    // height, brightness) and is filled alone with its own shade.
    for (int blade = 0; blade < 5; ++blade) {
        const double lean = random.range(-0.5, 0.5) * height;
        const double bladeHeight = height * random.range(0.6, 1.0);
        const double offset = (blade - 2) * height * 0.12;
        const Point shape[] = {{base.x + offset - height * 0.06, base.y},
                               {base.x + offset + lean, base.y - bladeHeight},
                               {base.x + offset + height * 0.06, base.y}};
        painter.addPolygon(shape);
        painter.fill(colour * random.range(0.8, 1.25));
    }
}

void mushroom(Painter& painter, Point base, double height, double capRadius, Colour cap, Colour spots,
              Colour stem)
{
    const Point stalk[] = {{base.x - capRadius * 0.3, base.y},
                           {base.x - capRadius * 0.22, base.y - height},
                           {base.x + capRadius * 0.22, base.y - height},
                           {base.x + capRadius * 0.3, base.y}};
    painter.addPolygon(stalk);
    painter.fill(linear({base.x - capRadius * 0.3, 0}, {base.x + capRadius * 0.3, 0}, stem, stem * 0.7));
    // The cap is the upper half of an ellipse with a slightly curled rim.
    std::vector<Point> capShape;
    // Angles from π to 2π have negative sines, so these 25 points trace the upper half of a
    // flattened ellipse from left to right. The two points after them pull the rim in and slightly
    // down before the outline closes.
    for (int index = 0; index <= 24; ++index) {
        const double angle = std::numbers::pi + index * std::numbers::pi / 24;
        capShape.push_back({base.x + std::cos(angle) * capRadius, base.y - height + std::sin(angle) * capRadius * 0.8});
    }
    capShape.push_back({base.x + capRadius * 0.8, base.y - height + capRadius * 0.12});
    capShape.push_back({base.x - capRadius * 0.8, base.y - height + capRadius * 0.12});
    painter.addPolygon(capShape);
    painter.fill(radial({base.x - capRadius * 0.35, base.y - height - capRadius * 0.5}, capRadius * 1.3, cap * 1.35,
                        cap * 0.65));
    const double spotRadius = capRadius * 0.16;
    const Point spotPlaces[] = {{-0.45, -0.35}, {0.05, -0.6}, {0.5, -0.3}, {-0.1, -0.2}};
    // The four spots are filled together in one pass, over the cap.
    for (const Point& place : spotPlaces)
        painter.addEllipse({base.x + place.x * capRadius, base.y - height + place.y * capRadius}, spotRadius,
                           spotRadius * 0.8);
    painter.fill(spots);
}

void firefly(Painter& painter, Point centre, double size, Colour colour)
{
    // A wide glow of four times the size comes first, then a small core mixed halfway toward
    // white.
    glow(painter, centre, size * 4, colour, 0.55);
    painter.addCircle(centre, size * 0.5);
    painter.fill(mix(colour, rgb(255, 255, 255), 0.5));
}

}

namespace sceneKit {

std::vector<Point> roundedRectangle(Rectangle rectangle, double radius)
{
    const double right = rectangle.left + rectangle.width;
    const double bottom = rectangle.top + rectangle.height;
    const Point centres[] = {{right - radius, bottom - radius}, {rectangle.left + radius, bottom - radius},
                             {rectangle.left + radius, rectangle.top + radius}, {right - radius, rectangle.top + radius}};
    std::vector<Point> outline;
    // Each corner takes 9 points over a quarter turn, in the order bottom-right, bottom-left,
    // top-left, top-right with y growing downward, giving 36 points in all. The straight sides are
    // the edges between the last point of one corner and the first of the next.
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step <= 8; ++step) {
            const double angle = (corner + step / 8.0) * std::numbers::pi / 2;
            outline.push_back({centres[corner].x + std::cos(angle) * radius, centres[corner].y + std::sin(angle) * radius});
        }
    return outline;
}

}
