// The sky of "Once": dusk colours, stars, the moon, clouds, a shooting star, the setting sun, birds.
#include "OnceScene.h"

#include "Gradient.h"
#include "Random.h"
#include "SceneKit.h"

#include <cmath>

using namespace sceneKit;

// The fixed seed gives every noise-textured drawing in the scene the same pattern on each render.
OnceScene::OnceScene() : noise_(1001) {}

// Layers are painted back to front, so each covers the ones before it. The mountains go over the
// sun, and the oak, drawn last, overlaps everything.
void OnceScene::draw(Painter& painter) const
{
    drawSky(painter);
    drawStars(painter);
    drawMoon(painter);
    drawSunset(painter);
    drawClouds(painter);
    drawShootingStar(painter);
    drawMountains(painter);
    drawDragon(painter);
    drawBirds(painter);
    drawHills(painter);
    drawWater(painter);
    drawRoad(painter);
    drawWoods(painter);
    drawCastle(painter);
    drawWindmill(painter);
    drawInn(painter);
    drawMeadowDetails(painter);
    drawSwan(painter);
    drawCoach(painter);
    drawSignpost(painter);
    drawOak(painter);
}

void OnceScene::drawSky(Painter& painter) const
{
    // Gradient stops are keyed by y. The colour runs from deep night blue at the top to warm gold
    // at y 120, just behind the hills.
    const Gradient sky{{-10, rgb(10, 12, 44)},   {22, rgb(34, 28, 88)},    {50, rgb(84, 48, 126)},
                       {74, rgb(176, 84, 124)},  {90, rgb(238, 134, 108)}, {104, rgb(255, 190, 120)},
                       {120, rgb(255, 222, 150)}};
    // The shaded box covers x -10 to 190 and y -10 to 130, past every visible edge.
    painter.shade({-10, -10, 200, 140}, [&](Point point) {
        // A faint veil of noise keeps even the empty sky from being one flat colour.
        const double veil = noise_.fractal(point.x / 26, point.y / 9, 4) - 0.5;
        // The veil both shifts the gradient lookup and scales brightness. For example, a veil of
        // 0.2 samples the colour 2 units lower and makes it 5 % brighter.
        return Rgba{sky.at(point.y + veil * 10) * (1 + veil * 0.25), 1};
    });
}

void OnceScene::drawStars(Painter& painter) const
{
    // All four values are drawn before the skip test, so every candidate uses exactly four draws
    // and skipped stars never shift the rest.
    Random random(11);
    for (int index = 0; index < 260; ++index) {
        const Point centre{random.range(-10, 190), random.range(-10, 84)};
        const double size = random.range(0.25, 0.75);
        const double tint = random.uniform();
        const double visibility = random.uniform();
        // Fade is 1 at y -10 and 0 at y 80. For example, a star at y 35 gets a fade of 0.5,
        // survives only if visibility ≤ 0.575, and is drawn at alpha 0.75.
        const double fade = 1 - clamp01((centre.y + 10) / 90);
        if (visibility > fade * 1.15)
            continue;
        painter.addCircle(centre, size);
        painter.fill(mix(rgb(200, 215, 255), rgb(255, 240, 200), tint), 0.5 + 0.5 * fade);
    }
    // The positions and sizes are parallel arrays, so both must keep the same length, nine each.
    const Point bright[] = {{62, 7}, {140, 11}, {8, 47}, {41, 40}, {111, 34}, {172, 58}, {73, 30}, {30, 4}, {130, 60}};
    const double sizes[] = {3.4, 2.6, 2.8, 2.2, 2.4, 2.2, 2.0, 2.3, 1.9};
    for (std::size_t index = 0; index < std::size(bright); ++index)
        twinkle(painter, bright[index], sizes[index], rgb(255, 246, 220));
}

void OnceScene::drawMoon(Painter& painter) const
{
    const Point centre{23, 21};
    // The wide soft glow goes down first, then the disc, whose highlight is centred up and to the
    // left at (19,17).
    glow(painter, centre, 38, rgb(255, 220, 170), 0.45);
    painter.addCircle(centre, 11.5);
    painter.fill(radial({19, 17}, 15, rgb(255, 252, 228), rgb(226, 208, 160)));
    const Point craters[] = {{19, 17}, {27, 24}, {22, 27}, {29, 15}, {16, 24}};
    const double sizes[] = {2.6, 3.0, 1.6, 1.4, 1.2};
    for (std::size_t index = 0; index < std::size(craters); ++index) {
        painter.addCircle(craters[index], sizes[index]);
        painter.fill(rgb(196, 176, 140), 0.55);
        // Each crater is a dark disc overlaid by a lighter one shifted down and right by a quarter
        // of its size, at 70 % of its radius. This leaves a dark rim on the upper left.
        painter.addCircle({craters[index].x + sizes[index] * 0.25, craters[index].y + sizes[index] * 0.25},
                          sizes[index] * 0.7);
        painter.fill(rgb(240, 228, 196), 0.5);
    }
}

void OnceScene::drawSunset(Painter& painter) const
{
    // The sun sits low behind the right-hand range, which is drawn later and hides its lower part.
    const Point sun{164, 99};
    glow(painter, sun, 90, rgb(255, 140, 60), 0.35);
    glow(painter, sun, 30, rgb(255, 220, 140), 0.6);
    painter.addCircle(sun, 9);
    painter.fill(radial(sun, 9, rgb(255, 250, 210), rgb(255, 196, 100)));
    // Thin sunbeams fanning out over the sky.
    for (int ray = 0; ray < 9; ++ray) {
        // The angles run from 3.3 to 5.94 radians, which lies between π and 2π. With y pointing
        // down, every beam fans upward.
        const double angle = 3.3 + ray * 0.33;
        // Each beam is a thin triangle from radius 13 out to a base 0.08 radians wide at radius
        // 30.
        const Point ends[] = {{sun.x + std::cos(angle) * 13, sun.y + std::sin(angle) * 13},
                              {sun.x + std::cos(angle - 0.04) * 30, sun.y + std::sin(angle - 0.04) * 30},
                              {sun.x + std::cos(angle + 0.04) * 30, sun.y + std::sin(angle + 0.04) * 30}};
        painter.addPolygon(ends);
        // Additive blending only brightens the sky under each beam.
        painter.fill(rgb(255, 230, 170), 0.35, BlendMode::Add);
    }
}

void OnceScene::drawClouds(Painter& painter) const
{
    struct Cloud {
        Point centre;
        double width;
        double height;
    };
    // Each cloud is given by its centre, width and height.
    const Cloud clouds[] = {{{30, 70}, 40, 7}, {{150, 74}, 50, 6}, {{100, 18}, 36, 5}, {{172, 86}, 30, 4}};
    Random random(23);
    for (const Cloud& cloud : clouds) {
        for (int puff = 0; puff < 9; ++puff) {
            // Nine puffs spread evenly across the width and rise most in the middle. Puff 4 has
            // along = 0 and lifts 0.6 × height, while the end puffs do not lift at all.
            const double along = (puff / 8.0 - 0.5) * cloud.width;
            const double rise = (1 - std::abs(along) / cloud.width * 2) * cloud.height * 0.6;
            painter.addEllipse({cloud.centre.x + along, cloud.centre.y - rise + random.range(-1, 1)},
                               cloud.width * random.range(0.12, 0.2), cloud.height * random.range(0.5, 0.8));
        }
        const double top = cloud.centre.y - cloud.height;
        const double bottom = cloud.centre.y + cloud.height * 0.6;
        // All nine puffs of a cloud share one vertical gradient, violet at the top to rose at the
        // bottom.
        painter.fill(linear({0, top}, {0, bottom}, rgb(120, 80, 150), rgb(255, 168, 150)), 0.85);
    }
}

void OnceScene::drawShootingStar(Painter& painter) const
{
    const Point head{116, 16};
    const Point tail{140, 4};
    const double lengthX = tail.x - head.x;
    const double lengthY = tail.y - head.y;
    const double lengthSquared = lengthX * lengthX + lengthY * lengthY;
    // The box bounds the trail with a 3-unit margin: x from 113 to 143 and y from 1 to 19.
    painter.shade({head.x - 3, tail.y - 3, lengthX + 6, head.y - tail.y + 6}, [&](Point point) {
        const double along = clamp01(((point.x - head.x) * lengthX + (point.y - head.y) * lengthY) / lengthSquared);
        const double nearestX = head.x + lengthX * along;
        const double nearestY = head.y + lengthY * along;
        const double distance = std::hypot(point.x - nearestX, point.y - nearestY);
        // The trail thins and fades from head to tail. For example, halfway along it is 0.85 wide
        // and at most 0.5 strong.
        const double width = 1.3 * (1 - along) + 0.2;
        const double strength = clamp01(1 - distance / width) * (1 - along);
        return Rgba{rgb(255, 240, 200), strength};
    }, BlendMode::Add);
    twinkle(painter, head, 2.2, rgb(255, 250, 230));
}

void OnceScene::drawBirds(Painter& painter) const
{
    const Point birds[] = {{14, 84}, {22, 80}, {30, 86}, {19, 90}, {36, 79}};
    for (const Point& bird : birds) {
        // Each bird is a five-point V whose wingtips rise 1.4 units above the body point.
        const Point wing[] = {{bird.x - 3, bird.y - 1.4}, {bird.x - 1.4, bird.y - 1.6}, {bird.x, bird.y},
                              {bird.x + 1.4, bird.y - 1.6}, {bird.x + 3, bird.y - 1.4}};
        painter.addPolyline(wing, 0.7);
        painter.fill(rgb(50, 30, 60));
    }
}
