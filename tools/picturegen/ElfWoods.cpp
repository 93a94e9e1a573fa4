// The forest of "Elf": the waterfall and its pool, the floor with mushrooms, ferns and a rabbit, fireflies.
#include "ElfScene.h"

#include "Random.h"
#include "SceneKit.h"

#include <cmath>
#include <vector>

using namespace sceneKit;

void ElfScene::drawWaterfall(Painter& painter) const
{
    // The cliff runs off the left edge and down to y 152, behind the pool.
    const Point cliff[] = {{-12, 34}, {4, 40}, {22, 45}, {36, 51}, {44, 64}, {47, 96}, {43, 126}, {50, 146}, {-12, 152}};
    painter.addPolygon(cliff);
    painter.fill([&](Point point) {
        const double rock = noise_.fractal(point.x / 4, point.y / 3, 4);
        const Colour stone = mix(rgb(44, 56, 80), rgb(124, 136, 160), rock);
        // Adding 40 to x samples a different patch of noise, so the moss does not follow the rock
        // shading. Moss starts at a noise value of 0.55, is full at 0.7, and never covers more
        // than 80%.
        const double moss = smoothstep(0.55, 0.7, noise_.fractal(point.x / 6 + 40, point.y / 5, 3));
        return mix(stone, rgb(60, 140, 90), moss * 0.8);
    });
    // Ledges catch the moonlight.
    const Point ledges[][3] = {{{2, 41}, {22, 46.5}, {36, 52.5}}, {{34, 78}, {40, 76}, {46, 79}}, {{0, 100}, {8, 98}, {16, 101}}};
    // The ledge polylines are all added before one moonlight fill.
    for (const auto& ledge : ledges)
        painter.addPolyline(ledge, 0.9);
    painter.fill(rgb(170, 210, 230), 0.7);

    // The shaded rectangle covers x 14–38 and y 46–146. It must contain the whole fall, whose
    // centre drifts from x 26 at y 50 to about 27.9 at y 146 while its half-width grows from 5.5
    // to about 9.3.
    painter.shade({14, 46, 24, 100}, [&](Point point) {
        const double centreX = 26 + (point.y - 50) * 0.02;
        const double halfWidth = 5.5 + (point.y - 50) * 0.04;
        // across is 0 on the fall's centre line and 1 at its edge. Points beyond the edge, or
        // above the lip at y 48, return an empty Rgba.
        const double across = std::abs(point.x - centreX) / halfWidth;
        if (across > 1 || point.y < 48)
            return Rgba{};
        // Scaling x by 1.4 but y by only 0.1 stretches the noise into long vertical streaks, and
        // the -x·0.1 term slants them slightly.
        const double streak = noise_.value(point.x * 1.4, point.y * 0.1 - point.x * 0.1);
        // Alpha falls from 0.92 on the centre line to 0.52 at the edges.
        return Rgba{mix(rgb(90, 170, 220), rgb(235, 252, 255), streak), 0.92 - across * across * 0.4};
    });
    // A faint rainbow in the spray at the foot of the fall.
    const Colour bands[] = {rgb(255, 80, 80), rgb(255, 200, 60), rgb(120, 255, 120), rgb(90, 170, 255), rgb(190, 110, 255)};
    // The five bands shrink in radius by 0.9 each, from 14 to 10.4, so they nest. Angles π to 2π
    // draw the upper half-arc over (26, 146), flattened to 0.9 vertically.
    for (std::size_t band = 0; band < std::size(bands); ++band) {
        std::vector<Point> arc;
        const double radius = 14 - band * 0.9;
        for (int step = 0; step <= 20; ++step) {
            const double angle = 3.14159265 + step * 3.14159265 / 20;
            arc.push_back({26 + std::cos(angle) * radius, 146 + std::sin(angle) * radius * 0.9});
        }
        painter.addPolyline(arc, 0.9);
        // Additive blending at low strength lets the cliff and the spray show through the bands.
        painter.fill(bands[band], 0.32, BlendMode::Add);
    }
    // Flowers in the cracks of the cliff.
    const Point blossoms[] = {{6, 60}, {10, 64}, {38, 66}, {41, 71}, {4, 84}, {40, 90}, {8, 118}, {36, 112}};
    for (std::size_t index = 0; index < std::size(blossoms); ++index) {
        glow(painter, blossoms[index], 4, rgb(255, 140, 220), 0.3);
        // Blossoms with an odd index are pink and those with an even index are yellow.
        flower(painter, blossoms[index], 1.8, index % 2 ? rgb(255, 150, 220) : rgb(255, 240, 140), rgb(255, 255, 220));
    }
    // The white lip sits at y 48, the line above which the fall's shader returns nothing.
    const Point lip[] = {{20.5, 48}, {31.5, 48.5}};
    painter.addPolyline(lip, 1.4);
    painter.fill(rgb(245, 255, 255));

    // The pool, with the moon's reflection and rings.
    painter.addEllipse({28, 154}, 38, 11);
    painter.fill([&](Point point) {
        const double ripple = noise_.value(point.x * 0.3, point.y * 2.4);
        // The water darkens from y 144 to y 164 and is clamped outside that range.
        const Colour water = mix(rgb(30, 110, 130), rgb(16, 50, 80), clamp01((point.y - 144) / 20));
        // Highlights appear only where the ripple noise is above 0.75 and reach 80% at 0.93. The
        // y·2.4 scaling makes them thin horizontal streaks.
        return mix(water, rgb(200, 250, 255), smoothstep(0.75, 0.93, ripple) * 0.8);
    });
    glow(painter, {27, 146}, 22, rgb(200, 250, 255), 0.55);
    for (double radius : {8.0, 14.0, 20.0}) {
        // The ripple rings are flattened to a quarter of their width, matching the pool's
        // perspective.
        painter.addPolyline(ellipsePoints({27, 149}, radius, radius * 0.25, 48), 0.4);
        painter.fill(rgb(220, 250, 255), 0.45);
    }
    // The outline reuses the pool ellipse's centre and radii, with 96 points for a smooth rim.
    painter.addPolyline(ellipsePoints({28, 154}, 38, 11, 96), 1.2);
    painter.fill(rgb(30, 60, 50), 0.8);
    // Lily pads and a frog.
    const Point pads[] = {{6, 158}, {48, 160}, {14, 152}};
    for (const Point& pad : pads) {
        painter.addEllipse(pad, 3.6, 1.4);
        painter.fill(rgb(60, 150, 80));
    }
    flower(painter, {48.5, 159}, 1.5, rgb(255, 170, 230), rgb(255, 240, 150));
    // The frog sits on the first pad, 2 above its centre, and the flower sits on the second pad.
    const Point frog{6, 156};
    painter.addEllipse(frog, 2.6, 1.8);
    painter.fill(rgb(110, 200, 80));
    painter.addCircle({4.8, 154.4}, 0.9);
    painter.addCircle({7.2, 154.4}, 0.9);
    painter.fill(rgb(130, 220, 90));
    painter.addCircle({4.8, 154.2}, 0.45);
    painter.addCircle({7.2, 154.2}, 0.45);
    painter.fill(rgb(10, 20, 10));
}

void ElfScene::drawGround(Painter& painter) const
{
    // The ground extends past the left, right and bottom, and its top edge dips to y 166 under the
    // elf.
    const Point ground[] = {{-12, 210}, {-12, 150}, {30, 152}, {60, 158}, {90, 166}, {120, 162}, {150, 156}, {194, 158}, {194, 210}};
    painter.addPolygon(ground);
    painter.fill([&](Point point) {
        const double texture = noise_.fractal(point.x / 2.5, point.y / 2, 4);
        // The light green fades with depth. The factor is clamped to 1 down to y 171 and falls to
        // about 0.44 at y 210.
        return mix(rgb(16, 50, 40), rgb(60, 120, 70), texture * clamp01(1.3 - (point.y - 150) / 70));
    });
    // Glowing moss dots.
    Random random(13);
    for (int index = 0; index < 40; ++index) {
        const Point place{random.range(-8, 188), random.range(162, 204)};
        painter.addCircle(place, random.range(0.3, 0.6));
        painter.fill(rgb(140, 255, 200), 0.7);
    }
    // The mossy stone the elf stands on.
    painter.addEllipse({99, 181}, 21, 7);
    painter.fill(textured(linear({99, 174}, {99, 188}, rgb(130, 140, 160), rgb(50, 56, 74)), noise_, 1.5, 0.2));
    painter.addEllipse({97, 176.5}, 17, 3);
    painter.fill(textured([](Point) { return rgb(70, 150, 80); }, noise_, 1, 0.3));
}

void ElfScene::drawMushrooms(Painter& painter) const
{
    struct Toadstool {
        Point base;
        double height;
        double radius;
        Colour cap;
    };
    const Toadstool toadstools[] = {
        {{58, 188}, 8, 6.5, rgb(60, 220, 255)}, {{71, 182}, 6, 4.6, rgb(90, 240, 250)},
        {{49, 181}, 4, 3.2, rgb(120, 200, 255)}, {{82, 192}, 5, 3.6, rgb(80, 230, 240)},
        {{152, 190}, 7, 5.2, rgb(255, 90, 220)}, {{164, 196}, 5, 4, rgb(230, 110, 255)},
        {{142, 198}, 4, 3, rgb(255, 120, 200)}, {{24, 194}, 5, 4, rgb(255, 170, 60)},
    };
    // All the glows are painted before any mushroom, so no glow covers a neighbouring toadstool.
    // Each glow is centred at cap height with 3.2 times the cap radius; the first one, for
    // example, is centred at (58, 180) with radius 20.8.
    for (const Toadstool& toadstool : toadstools)
        glow(painter, {toadstool.base.x, toadstool.base.y - toadstool.height}, toadstool.radius * 3.2, toadstool.cap, 0.45);
    for (const Toadstool& toadstool : toadstools)
        mushroom(painter, toadstool.base, toadstool.height, toadstool.radius, toadstool.cap,
                 mix(toadstool.cap, rgb(255, 255, 255), 0.75), rgb(220, 230, 220));
}

void ElfScene::drawFerns(Painter& painter) const
{
    struct Frond {
        Point base;
        double length;
        double angle;
        double bend;
    };
    const Frond fronds[] = {{{2, 198}, 24, -1.1, 0.02}, {{6, 198}, 20, -0.6, 0.025}, {{40, 198}, 18, -1.9, -0.02},
                            {{120, 200}, 20, -1.2, 0.02}, {{126, 200}, 15, -0.7, 0.03}, {{188, 196}, 20, -2.3, -0.02},
                            {{108, 200}, 16, -2.1, -0.03}, {{94, 202}, 14, -1.5, 0.02}};
    for (const Frond& frond : fronds) {
        std::vector<Point> spine;
        // The angles are in radians, with y growing downward, so negative angles point up: -1.1
        // leans right and -1.9 leans left.
        double angle = frond.angle;
        Point point = frond.base;
        for (int step = 0; step <= 12; ++step) {
            spine.push_back(point);
            point = {point.x + std::cos(angle) * frond.length / 12, point.y + std::sin(angle) * frond.length / 12};
            // Each step turns by bend·48/length, 0.04 rad for the first frond. Shorter fronds
            // therefore curl more per step.
            angle += frond.bend * 12 / frond.length * 4;
        }
        painter.addTaperedPolyline(spine, 0.9, 0.3);
        // Leaves skip the first and last spine points. Their size shrinks from about 2.95 at index
        // 1 to about 0.49 at index 11.
        for (std::size_t index = 1; index + 1 < spine.size(); ++index) {
            const double size = 3.2 * (1 - static_cast<double>(index) / spine.size());
            const double direction = std::atan2(spine[index + 1].y - spine[index].y, spine[index + 1].x - spine[index].x);
            for (double side : {-1.0, 1.0}) {
                // Each leaf points 1.1 rad to either side of the local spine direction and sits
                // 0.6 of its size along that angle.
                const double leafAngle = direction + side * 1.1;
                painter.addEllipse({spine[index].x + std::cos(leafAngle) * size * 0.6,
                                    spine[index].y + std::sin(leafAngle) * size * 0.6},
                                   size * 0.6, size * 0.22, leafAngle);
            }
        }
        // One fill covers the spine and all of its leaves, with a gradient that is light at the
        // frond's tip height and dark at its base.
        painter.fill(linear({frond.base.x, frond.base.y - frond.length}, frond.base, rgb(120, 210, 110), rgb(30, 90, 50)));
    }
}

void ElfScene::drawRabbit(Painter& painter) const
{
    const Point body{174, 182};
    // The tail, body, head and ears are all added before one radial fill, so they read as one
    // white shape. The eye and nose at negative x offsets turn the rabbit to face left.
    painter.addEllipse({body.x + 4.6, body.y + 1}, 1.6, 1.6);
    painter.addEllipse(body, 5.2, 4);
    painter.addCircle({body.x - 5, body.y - 3.8}, 2.9);
    painter.addEllipse({body.x - 5.2, body.y - 9}, 1.1, 3.4, -0.15);
    painter.addEllipse({body.x - 3.2, body.y - 8.6}, 1.1, 3.4, 0.25);
    painter.fill(radial({body.x - 4, body.y - 5}, 10, rgb(250, 248, 244), rgb(170, 170, 190)));
    painter.addEllipse({body.x - 5.2, body.y - 9}, 0.45, 2.4, -0.15);
    painter.addEllipse({body.x - 3.2, body.y - 8.6}, 0.45, 2.4, 0.25);
    painter.fill(rgb(250, 170, 190));
    painter.addCircle({body.x - 6, body.y - 4.2}, 0.6);
    painter.fill(rgb(30, 20, 30));
    painter.addCircle({body.x - 7.8, body.y - 3.2}, 0.4);
    painter.fill(rgb(240, 130, 150));
}

void ElfScene::drawFireflies(Painter& painter) const
{
    Random random(21);
    const Colour colours[] = {rgb(230, 255, 120), rgb(255, 230, 120), rgb(160, 255, 220)};
    for (int index = 0; index < 34; ++index) {
        // x and y are drawn for every firefly, but the size is drawn only for fireflies that are
        // kept. Changing the skipped box therefore shifts the random values of every later
        // firefly.
        const Point place{random.range(-6, 186), random.range(40, 200)};
        const bool onElf = place.x > 84 && place.x < 120 && place.y > 76 && place.y < 180;
        if (onElf)
            continue;
        // The colour follows the loop index, so skipped fireflies still advance the colour cycle.
        firefly(painter, place, random.range(0.8, 1.3), colours[index % 3]);
    }
}
