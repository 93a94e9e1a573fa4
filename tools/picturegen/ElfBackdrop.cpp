// The back of "Elf": night sky and moon through the leaves, misty trunks, moonbeams, an owl, a butterfly.
#include "ElfScene.h"

#include "Gradient.h"
#include "Random.h"
#include "SceneKit.h"

#include <cmath>

using namespace sceneKit;

// The noise field has a fixed seed, and every Random in the drawing steps below is made with its
// own fixed seed too.
ElfScene::ElfScene() : noise_(2002) {}

// Painting order is back to front: each step covers what earlier steps drew, so moving a call
// changes what shows in front.
void ElfScene::draw(Painter& painter) const
{
    drawSky(painter);
    drawDistantTrees(painter);
    drawMoonbeams(painter);
    drawGround(painter);
    drawWaterfall(painter);
    drawTreeHouse(painter);
    drawCanopy(painter);
    drawOwl(painter);
    drawButterfly(painter);
    drawFerns(painter);
    drawMushrooms(painter);
    drawRabbit(painter);
    drawElf(painter);
    drawFireflies(painter);
}

void ElfScene::drawSky(Painter& painter) const
{
    // Stops are keyed by y, from deep night at the top to dark teal at the bottom.
    const Gradient sky{{-10, rgb(10, 18, 48)}, {40, rgb(26, 58, 104)}, {90, rgb(34, 96, 118)},
                       {130, rgb(26, 78, 86)}, {206, rgb(14, 44, 44)}};
    painter.shade({-10, -10, 200, 220}, [&](Point point) {
        // The noise shifts the gradient lookup by veil × 16 and scales the brightness by 30 % of
        // veil; veil 0.25 reads the colour 4 units lower and brightens it by 7.5 %.
        const double veil = noise_.fractal(point.x / 20, point.y / 14, 4) - 0.5;
        return Rgba{sky.at(point.y + veil * 16) * (1 + veil * 0.3), 1};
    });
    Random random(5);
    for (int index = 0; index < 70; ++index) {
        // Stars fall only in the upper band, x 20..130 and y −4..40, where the canopy leaves the
        // sky open.
        const Point star{random.range(20, 130), random.range(-4, 40)};
        painter.addCircle(star, random.range(0.25, 0.6));
        painter.fill(rgb(220, 236, 255), random.range(0.4, 0.9));
    }
    // The moon's centre here must match the one in drawMoonbeams, or the beams no longer start at
    // the moon.
    const Point moon{66, 24};
    glow(painter, moon, 70, rgb(120, 200, 255), 0.35);
    glow(painter, moon, 22, rgb(220, 240, 255), 0.5);
    painter.addCircle(moon, 10);
    // The gradient centre sits up and left of the disc, so that side reads as lit.
    painter.fill(radial({63, 21}, 13, rgb(250, 252, 255), rgb(190, 214, 236)));
    // Three paler discs over the moon give it surface spots.
    const Point shadows[] = {{62, 20}, {70, 27}, {67, 19}};
    const double sizes[] = {2.2, 2.8, 1.2};
    for (std::size_t index = 0; index < std::size(shadows); ++index) {
        painter.addCircle(shadows[index], sizes[index]);
        painter.fill(rgb(170, 190, 214), 0.5);
    }
}

void ElfScene::drawDistantTrees(Painter& painter) const
{
    // Two layers of trunks fading into the mist, the farther one paler.
    struct Trunk {
        double x;
        double width;
        double lean;
    };
    // Each trunk is a quadrilateral from y 160 up past the top. It narrows to 0.7 of its base
    // width and shifts by lean; for {38, 5, 2} the base spans 35.5..40.5 and the top 38.25..41.75.
    const Trunk far[] = {{38, 5, 2}, {56, 4, -1}, {86, 6, 1}, {118, 5, -2}, {132, 4, 1}, {100, 3, 0}};
    for (const Trunk& trunk : far) {
        const Point shape[] = {{trunk.x - trunk.width / 2, 160}, {trunk.x - trunk.width * 0.35 + trunk.lean, -10},
                               {trunk.x + trunk.width * 0.35 + trunk.lean, -10}, {trunk.x + trunk.width / 2, 160}};
        painter.addPolygon(shape);
        painter.fill(textured(linear({0, 0}, {0, 150}, rgb(40, 80, 120), rgb(60, 120, 130)), noise_, 2, 0.15), 0.6);
    }
    const Trunk near[] = {{46, 9, -3}, {126, 8, 3}};
    for (const Trunk& trunk : near) {
        // The near trunks flare 3 units wider on each side at the base than their width alone.
        const Point shape[] = {{trunk.x - trunk.width / 2 - 3, 160}, {trunk.x - trunk.width * 0.4 + trunk.lean, -10},
                               {trunk.x + trunk.width * 0.4 + trunk.lean, -10}, {trunk.x + trunk.width / 2 + 3, 160}};
        painter.addPolygon(shape);
        painter.fill(textured(linear({trunk.x - trunk.width / 2, 0}, {trunk.x + trunk.width / 2, 0}, rgb(20, 40, 60),
                                     rgb(70, 110, 130)),
                              noise_, 1.5, 0.2),
                     0.9);
    }
    // Mist lying low between the trees.
    painter.shade({-10, 100, 200, 70}, [&](Point point) {
        // Band strength is 1 at y 135 and falls to 0 at 105 and 165; clamp01 keeps it from going
        // negative outside.
        const double band = 1 - std::abs(point.y - 135) / 30;
        const double swirl = noise_.fractal(point.x / 18, point.y / 6, 3);
        return Rgba{rgb(120, 200, 200), clamp01(band) * swirl * 0.35};
    }, BlendMode::Add);
}

void ElfScene::drawMoonbeams(Painter& painter) const
{
    const Point moon{66, 24};
    const double directions[] = {0.95, 1.2, 1.45, 1.75};
    painter.shade({-10, 20, 200, 190}, [&](Point point) {
        // With y growing downward, atan2 gives angles between 0 and π below the moon, π/2 ≈ 1.57
        // straight down. The four directions fan from down-right (0.95) to slightly down-left
        // (1.75).
        const double angle = std::atan2(point.y - moon.y, point.x - moon.x);
        const double distance = std::hypot(point.x - moon.x, point.y - moon.y);
        double strength = 0;
        for (double direction : directions) {
            // Angle difference times distance approximates the sideways gap from a beam's centre
            // line. The half-width grows as 3 + distance × 0.05; at distance 100, an angle off by
            // 0.05 gives a gap of 5 against a half-width of 8, strength 0.375.
            const double across = std::abs(angle - direction) * distance;
            strength += clamp01(1 - across / (3 + distance * 0.05));
        }
        // The fade term is 1 out to distance 34, 0.61 at distance 100 and 0 from 204 on.
        return Rgba{rgb(150, 220, 240), strength * 0.14 * clamp01(1.2 - distance / 170)};
    }, BlendMode::Add);
}

void ElfScene::drawCanopy(Painter& painter) const
{
    Random random(7);
    // Leaf masses along the top, leaving an opening for the moon.
    for (int index = 0; index < 70; ++index) {
        // A skipped leaf uses one random draw and a kept one five, so changing the moon gap moves
        // every leaf after it.
        const double x = random.range(-12, 192);
        if (x > 44 && x < 92)
            continue;
        // Left of x 130 the leaves sink by 0.05 per unit of distance from x 68; x 20 sinks 2.4 and
        // x 130 sinks 3.1.
        const Point centre{x, random.range(-10, 8) + (x > 130 ? 0 : std::abs(x - 68) * 0.05)};
        const double radius = random.range(3.5, 7);
        painter.addEllipse(centre, radius, radius * 0.7, random.range(-0.5, 0.5));
        const double light = random.uniform();
        painter.fill(radial({centre.x - radius * 0.3, centre.y + radius * 0.4}, radius * 1.3,
                            mix(rgb(40, 120, 90), rgb(110, 200, 140), light), rgb(8, 36, 34)));
    }
    // Vines hanging from the leaves, each ending in a glowing bud.
    struct Vine {
        double x;
        double length;
        Colour bud;
    };
    const Vine vines[] = {{10, 24, rgb(255, 120, 220)}, {36, 16, rgb(120, 255, 230)},
                          {98, 34, rgb(255, 180, 90)}, {128, 20, rgb(200, 140, 255)}, {110, 14, rgb(120, 255, 230)}};
    for (const Vine& vine : vines) {
        std::vector<Point> path;
        // Eleven points from y 2 down to 2 + length. They sway by up to 1.6 sideways, and vine.x
        // also serves as the sine phase so neighbouring vines sway differently.
        for (int step = 0; step <= 10; ++step) {
            const double t = step / 10.0;
            path.push_back({vine.x + std::sin(t * 5 + vine.x) * 1.6, 2 + vine.length * t});
        }
        painter.addPolyline(path, 0.6);
        painter.fill(rgb(40, 110, 70));
        // Leaves sit at path points 1, 3, 5, 7 and 9. Points 1, 5 and 9 get a leaf to the right
        // tilted one way, and points 3 and 7 one to the left tilted the other.
        for (int leaf = 1; leaf < 10; leaf += 2) {
            const Point place = path[static_cast<std::size_t>(leaf)];
            painter.addEllipse({place.x + (leaf % 4 == 1 ? 1.2 : -1.2), place.y}, 1.3, 0.6, leaf % 4 == 1 ? 0.5 : -0.5);
        }
        painter.fill(rgb(70, 160, 90));
        // The bud sits on the vine's last point, at its lower end.
        firefly(painter, path.back(), 1.6, vine.bud);
    }
}

void ElfScene::drawOwl(Painter& painter) const
{
    const Point branch[] = {{-12, 40}, {8, 37}, {24, 36}, {40, 31}};
    // The branch the owl perches on, ending near the tree at x 40, with the owl's feet reaching
    // down to y 37.
    painter.addTaperedPolyline(branch, 4, 1.4);
    painter.fill(textured(linear({0, 32}, {0, 42}, rgb(110, 90, 80), rgb(50, 36, 36)), noise_, 1, 0.2));
    const Point leaves[] = {{36, 30}, {40, 28}, {38, 33}, {30, 33}};
    for (const Point& leaf : leaves)
        painter.addEllipse(leaf, 2, 1, 0.6);
    painter.fill(rgb(70, 160, 100));
    const Point body{20, 29};
    painter.addEllipse(body, 5, 7);
    painter.fill(radial({18, 26}, 9, rgb(190, 150, 110), rgb(90, 60, 50)));
    painter.addEllipse({20, 31.5}, 3, 4.2);
    painter.fill(rgb(230, 210, 180));
    // Four short breast stripes, at y 29.5, 31.1, 32.7 and 34.3.
    for (double y = 29.5; y < 35; y += 1.6)
        painter.addLine({18.6, y}, {21.4, y}, 0.35);
    painter.fill(rgb(150, 120, 90), 0.7);
    const Point ears[][3] = {{{15.5, 24}, {15.2, 19.6}, {18, 22.6}}, {{24.5, 24}, {24.8, 19.6}, {22, 22.6}}};
    for (const auto& ear : ears)
        painter.addPolygon(ear);
    painter.fill(rgb(110, 80, 60));
    // Each eye is built outward-in (white disc, glow, amber iris, pupil), and each fill covers the
    // previous one.
    for (double x : {17.8, 22.2}) {
        painter.addCircle({x, 24.5}, 2);
        painter.fill(rgb(250, 240, 220));
        glow(painter, {x, 24.5}, 3.5, rgb(255, 190, 60), 0.5);
        painter.addCircle({x, 24.5}, 1.3);
        painter.fill(rgb(255, 180, 40));
        painter.addCircle({x, 24.5}, 0.6);
        painter.fill(rgb(20, 10, 10));
    }
    const Point beak[] = {{19.3, 26}, {20.7, 26}, {20, 27.8}};
    painter.addPolygon(beak);
    painter.fill(rgb(240, 180, 70));
    for (double x : {18.5, 21.5}) {
        painter.addLine({x, 35.6}, {x, 37}, 0.6);
    }
    painter.fill(rgb(240, 180, 70));
}

void ElfScene::drawButterfly(Painter& painter) const
{
    const Point centre{116, 30};
    glow(painter, centre, 16, rgb(120, 200, 255), 0.45);
    // The outer wing gradient spans 9 units from the body centre, so the wing tips fade to blue.
    const Paint wing = radial(centre, 9, rgb(250, 255, 255), rgb(80, 120, 255));
    painter.addEllipse({centre.x - 4, centre.y - 3.4}, 4.6, 3.2, -0.6);
    painter.addEllipse({centre.x + 4, centre.y - 3.4}, 4.6, 3.2, 0.6);
    painter.fill(wing);
    painter.addEllipse({centre.x - 3, centre.y + 2.6}, 3, 2.2, 0.5);
    painter.addEllipse({centre.x + 3, centre.y + 2.6}, 3, 2.2, -0.5);
    painter.fill(radial(centre, 7, rgb(255, 220, 255), rgb(200, 90, 230)));
    // One pale spot on each upper wing, 4.5 units either side of the body.
    for (double x : {-4.5, 4.5}) {
        painter.addCircle({centre.x + x, centre.y - 4}, 1);
    }
    painter.fill(rgb(255, 255, 200));
    painter.addEllipse(centre, 0.7, 3.6);
    painter.fill(rgb(40, 30, 60));
    const Point antennaLeft[] = {{centre.x - 0.3, centre.y - 3}, {centre.x - 1.6, centre.y - 6.5}};
    const Point antennaRight[] = {{centre.x + 0.3, centre.y - 3}, {centre.x + 1.6, centre.y - 6.5}};
    painter.addPolyline(antennaLeft, 0.35);
    painter.addPolyline(antennaRight, 0.35);
    painter.fill(rgb(40, 30, 60));
    // A trail of sparkles behind it.
    Random random(9);
    // Sparkles trail down and right of the butterfly, jittered in y, their alpha fading from 0.9
    // to 0.26 at the ninth.
    for (int sparkle = 0; sparkle < 9; ++sparkle) {
        const Point place{centre.x + 6 + sparkle * 2.2, centre.y + 4 + sparkle * 1.4 + random.range(-1.5, 1.5)};
        painter.addCircle(place, 0.5);
        painter.fill(rgb(220, 240, 255), 0.9 - sparkle * 0.08);
    }
}
