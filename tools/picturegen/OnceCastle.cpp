// The castle of "Once", lit by the sunset from the right, and the red dragon circling it.
#include "OnceScene.h"

#include "Random.h"
#include "SceneKit.h"

#include <cmath>
#include <vector>

using namespace sceneKit;

namespace {

// Each wall is painted from stoneShade on its left to stoneLit on its right, which matches light
// coming from the right.
const Colour stoneLit = rgb(236, 202, 180);
const Colour stoneShade = rgb(132, 104, 142);
const Colour windowLight = rgb(255, 214, 110);

// Draws a glow first, then an arched window: straight sides, with the top closed by a half circle
// of radius width/2. The window's total height stays `height`.
void litWindow(Painter& painter, Point centre, double width, double height)
{
    glow(painter, centre, width * 2.4, rgb(255, 180, 80), 0.35);
    const double halfWidth = width / 2;
    // The outline starts at the bottom-left corner and climbs the left side to the line where the
    // arch springs.
    std::vector<Point> shape{{centre.x - halfWidth, centre.y + height / 2}, {centre.x - halfWidth, centre.y - height / 2 + halfWidth}};
    for (int step = 1; step < 8; ++step) {
        // Angles from π toward 2π give negative sines, which move the points up. This traces the
        // arch over the top from left to right in seven steps.
        const double angle = 3.14159265 + step * 3.14159265 / 8;
        shape.push_back({centre.x + std::cos(angle) * halfWidth, centre.y - height / 2 + halfWidth + std::sin(angle) * halfWidth});
    }
    shape.push_back({centre.x + halfWidth, centre.y - height / 2 + halfWidth});
    shape.push_back({centre.x + halfWidth, centre.y + height / 2});
    painter.addPolygon(shape);
    painter.fill(linear({0, centre.y - height / 2}, {0, centre.y + height / 2}, rgb(255, 240, 170), windowLight));
}

void pennant(Painter& painter, Point top, Colour colour, double direction)
{
    // The pole rises 7 units above `top`. direction 1 flies the flag to the right and −1 to the
    // left.
    painter.addLine(top, {top.x, top.y - 7}, 0.6);
    painter.fill(rgb(70, 50, 40));
    const Point flag[] = {{top.x, top.y - 7},
                          {top.x + direction * 4, top.y - 7.5},
                          {top.x + direction * 8, top.y - 5.8},
                          {top.x + direction * 4.5, top.y - 5.2},
                          {top.x, top.y - 4.2}};
    painter.addPolygon(flag);
    painter.fill(colour);
}

void battlements(Painter& painter, double left, double right, double top, const Paint& paint)
{
    // Merlons are 2.6 wide and start every 4.4 units from `left`, for as long as one still fits
    // before `right`. The 0.01 absorbs rounding in the repeated additions. On the keep (64 to 116)
    // this gives twelve merlons, the last starting at 112.4.
    for (double x = left; x + 2.6 <= right + 0.01; x += 4.4)
        painter.addRectangle({x, top - 3, 2.6, 3.2});
    painter.fill(paint);
}

}

void OnceScene::drawTower(Painter& painter, double centreX, double top, double bottom, double halfWidth,
                          double roofHeight, Colour roof) const
{
    // The texture comes from noise_, so every tower and wall shares one pattern for a given seed.
    const Paint stone = textured(linear({centreX - halfWidth, 0}, {centreX + halfWidth, 0}, stoneShade, stoneLit),
                                 noise_, 2.5, 0.12);
    painter.addRectangle({centreX - halfWidth, top, halfWidth * 2, bottom - top});
    painter.fill(stone);
    // Mortar courses every 3.2 units are gathered into one path and filled once at 45% opacity.
    for (double y = top + 3; y < bottom; y += 3.2)
        painter.addLine({centreX - halfWidth, y}, {centreX + halfWidth, y}, 0.25);
    painter.fill(stoneShade * 0.7, 0.45);
    // The conical roof, darker on the side away from the sunset.
    const Point cone[] = {{centreX, top - roofHeight}, {centreX + halfWidth + 2.5, top + 1}, {centreX - halfWidth - 2.5, top + 1}};
    painter.addPolygon(cone);
    painter.fill(linear({centreX - halfWidth, 0}, {centreX + halfWidth, 0}, roof * 0.55, roof * 1.35));
    for (int band = 1; band <= 3; ++band) {
        // Band k sits k/4 of the way down from the apex, with a half width that grows in the same
        // proportion, so it lies on the cone's sides.
        const double y = top - roofHeight + roofHeight * band / 4.0;
        const double half = (halfWidth + 2.5) * band / 4.0;
        painter.addLine({centreX - half, y}, {centreX + half, y}, 0.5);
    }
    painter.fill(roof * 0.45, 0.6);
}

void OnceScene::drawCastle(Painter& painter) const
{
    // Towers stand behind the keep and the curtain wall.
    drawTower(painter, 57, 46, 108, 7, 24, rgb(176, 40, 62));
    drawTower(painter, 123, 42, 108, 7, 24, rgb(176, 40, 62));
    drawTower(painter, 93, 30, 80, 9, 30, rgb(52, 72, 176));
    // Each pennant stands on its tower's apex, top − roofHeight: 46 − 24 = 22, 42 − 24 = 18 and 30
    // − 30 = 0.
    pennant(painter, {57, 22}, rgb(255, 210, 80), 1);
    pennant(painter, {123, 18}, rgb(255, 210, 80), -1);
    pennant(painter, {93, 0}, rgb(230, 40, 60), 1);

    const Paint keepStone = textured(linear({64, 0}, {122, 0}, stoneShade, stoneLit), noise_, 2.5, 0.12);
    painter.addRectangle({64, 64, 52, 40});
    painter.fill(keepStone);
    battlements(painter, 64, 116, 64, keepStone);
    // The small tower is drawn after the keep so that it stands in front of the keep.
    drawTower(painter, 72, 56, 70, 4, 12, rgb(176, 40, 62));

    // Lit windows give every part of the castle its own pattern.
    litWindow(painter, {57, 58}, 3, 6);
    litWindow(painter, {57, 76}, 3, 6);
    litWindow(painter, {123, 54}, 3, 6);
    litWindow(painter, {123, 72}, 3, 6);
    litWindow(painter, {80, 76}, 4, 8);
    litWindow(painter, {106, 76}, 4, 8);
    litWindow(painter, {72, 63}, 2, 4);
    glow(painter, {93, 44}, 10, rgb(255, 170, 70), 0.45);
    painter.addCircle({93, 44}, 4.2);
    painter.fill(rgb(120, 60, 60));
    painter.addCircle({93, 44}, 3.4);
    painter.fill(radial({93, 44}, 3.4, rgb(255, 250, 200), rgb(255, 150, 70)));
    for (int spoke = 0; spoke < 4; ++spoke) {
        const double angle = spoke * 3.14159265 / 4;
        painter.addLine({93 - std::cos(angle) * 3.4, 44 - std::sin(angle) * 3.4},
                        {93 + std::cos(angle) * 3.4, 44 + std::sin(angle) * 3.4}, 0.5);
    }
    painter.fill(rgb(120, 60, 60));
    // A balcony under the rose window.
    painter.addRectangle({86, 56, 14, 2});
    painter.fill(stoneLit);
    // Balusters 0.6 wide every 2 units, from 87 to 99, standing between 52.5 and 56.
    for (double x = 87; x < 100; x += 2)
        painter.addRectangle({x, 52.5, 0.6, 3.5});
    painter.fill(stoneShade);
    litWindow(painter, {93, 64}, 3.5, 7);

    // A royal banner on the keep, and ivy climbing the right tower.
    const Point banner[] = {{66, 79}, {72, 79}, {72, 92}, {69, 89.5}, {66, 92}};
    painter.addPolygon(banner);
    painter.fill(linear({66, 0}, {72, 0}, rgb(30, 50, 140), rgb(70, 100, 220)));
    painter.addCircle({69, 84}, 1.5);
    painter.fill(rgb(255, 210, 80));
    painter.addRectangle({65.5, 78.2, 7, 1});
    painter.fill(rgb(255, 210, 80));
    // The fixed seed gives the same ivy on every run.
    Random random(17);
    for (int leaf = 0; leaf < 34; ++leaf) {
        const double height = random.range(0, 1);
        // A leaf's height runs from 0 at y 92 to 1 at y 70. Higher leaves spread less to the
        // sides, and the sine bends the climb as it rises.
        const Point place{118 + random.range(-2, 9) * (1 - height * 0.4) + std::sin(height * 9) * 1.5,
                          92 - height * 22};
        painter.addCircle(place, random.range(0.9, 1.5));
        painter.fill(mix(rgb(50, 110, 50), rgb(130, 170, 70), random.uniform()));
    }

    // The curtain wall with its gate, where the road begins.
    const Paint wallStone = textured(linear({44, 0}, {136, 0}, stoneShade * 0.95, stoneLit * 0.95), noise_, 2, 0.14);
    painter.addRectangle({44, 92, 92, 20});
    painter.fill(wallStone);
    battlements(painter, 44, 136, 92, wallStone);
    for (double y = 96; y < 112; y += 3.2)
        painter.addLine({44, y}, {136, y}, 0.25);
    painter.fill(stoneShade * 0.7, 0.5);
    glow(painter, {80, 104}, 14, rgb(255, 170, 70), 0.5);
    // The gate's sides run from 112 up to 102. A semicircle of radius 5 centred at (80, 102)
    // closes the top, with eleven points between its ends.
    std::vector<Point> gate{{75, 112}, {75, 102}};
    for (int step = 1; step < 12; ++step) {
        const double angle = 3.14159265 + step * 3.14159265 / 12;
        gate.push_back({80 + std::cos(angle) * 5, 102 + std::sin(angle) * 5});
    }
    gate.push_back({85, 102});
    gate.push_back({85, 112});
    painter.addPolygon(gate);
    painter.fill(rgb(255, 196, 100));
    // The portcullis bars start at 97, the top of the arch, so the grid fills the whole opening.
    for (double x = 76.5; x < 85; x += 2)
        painter.addLine({x, 97}, {x, 112}, 0.45);
    for (double y = 100; y < 112; y += 2.5)
        painter.addLine({75, y}, {85, y}, 0.45);
    painter.fill(rgb(60, 40, 40));
    // Torches on both sides of the gate.
    for (double x : {70.0, 90.0}) {
        glow(painter, {x, 99}, 6, rgb(255, 150, 40), 0.8);
        painter.addCircle({x, 99}, 0.9);
        painter.fill(rgb(255, 240, 160));
    }
}

// Parts are painted back to front, each over the last: far wing, tail, body, neck, head, legs,
// near wing, then the fire.
void OnceScene::drawDragon(Painter& painter) const
{
    const Colour scales = rgb(186, 38, 44);
    const Colour belly = rgb(250, 186, 90);
    const Colour membrane = rgb(226, 92, 72);

    // The far wing, in shadow behind the body.
    const Point farWing[] = {{156, 30}, {150, 14}, {152, 6}, {158, 12}, {162, 8}, {165, 16}, {163, 29}};
    painter.addPolygon(farWing);
    painter.fill(membrane * 0.55);

    // The tail sweeps down into the tile below and ends in a spade.
    const Point tail[] = {{166, 34}, {174, 40}, {177, 49}, {172, 57}, {164, 61}, {160, 67}};
    painter.addTaperedPolyline(tail, 4.6, 0.8);
    painter.fill(linear({160, 30}, {170, 66}, scales, scales * 0.7));
    const Point spade[] = {{160, 67}, {155, 68}, {157, 73}, {161, 70}, {165, 71}};
    painter.addPolygon(spade);
    painter.fill(scales * 0.8);
    // The first five tail points each get a spike, placed 1.6 right of and 1.2 above the point.
    for (int spike = 0; spike < 5; ++spike) {
        const Point base = tail[spike];
        painter.addCircle({base.x + 1.6, base.y - 1.2}, 0.9);
    }
    painter.fill(belly);

    painter.addEllipse({160, 33}, 9, 4.4, -0.25);
    painter.fill(linear({160, 28}, {161, 38}, scales * 1.2, belly));
    const Point neck[] = {{154, 32}, {149, 26}, {143, 23}};
    painter.addTaperedPolyline(neck, 5, 3.2);
    painter.fill(linear({150, 22}, {150, 32}, scales * 1.15, belly * 0.9));
    const Point head[] = {{145, 20}, {139, 20.5}, {134.5, 22.5}, {135, 24}, {139, 24.5}, {144, 25.5}};
    painter.addPolygon(head);
    painter.fill(scales * 1.1);
    const Point horn[] = {{143, 20.5}, {148, 15.5}, {145, 21}};
    painter.addPolygon(horn);
    painter.fill(rgb(250, 230, 190));
    painter.addCircle({140.5, 21.8}, 0.8);
    painter.fill(rgb(255, 250, 120));
    // Legs tucked under the body.
    const Point frontLeg[] = {{156, 36}, {155, 40}, {152, 41}};
    const Point backLeg[] = {{164, 36}, {165, 41}, {162, 42}};
    painter.addPolyline(frontLeg, 1.4);
    painter.addPolyline(backLeg, 1.6);
    painter.fill(scales * 0.8);

    // The near wing, spread high with its fingers showing.
    const Point shoulder{160, 30};
    const Point fingers[] = {{164, 2}, {174, 5}, {181, 13}, {183, 23}};
    std::vector<Point> wing{shoulder};
    // The wing outline is the shoulder, then each fingertip in turn. Between neighbouring tips, a
    // point shifted 1.5 left and 3.5 down from their midpoint makes the membrane sag. The outline
    // closes back at (170, 30).
    for (std::size_t index = 0; index < std::size(fingers); ++index) {
        wing.push_back(fingers[index]);
        if (index + 1 < std::size(fingers)) {
            const Point next = fingers[index + 1];
            wing.push_back({(fingers[index].x + next.x) / 2 - 1.5, (fingers[index].y + next.y) / 2 + 3.5});
        }
    }
    wing.push_back({170, 30});
    painter.addPolygon(wing);
    painter.fill(linear({160, 2}, {178, 28}, membrane * 1.1, membrane * 0.75));
    for (const Point& finger : fingers)
        painter.addLine(shoulder, finger, 0.8);
    // The leading finger is added a second time at a greater width, so it reads as the wing's
    // thick front edge.
    painter.addLine(shoulder, {164, 2}, 1.3);
    painter.fill(scales * 0.65);

    // Fire, brightest at the mouth.
    const Point mouth{134, 23.5};
    // Shades each point of the box around the flame. `along` is 0 at the mouth and 1 at 16 units
    // to its left, and Rgba{} is returned outside that range.
    painter.shade({118, 14, 18, 18}, [&](Point point) {
        const double along = (mouth.x - point.x) / 16;
        if (along < 0 || along > 1)
            return Rgba{};
        // The flame's centre drops 4 units over its length with a small wiggle, and its half width
        // grows from 0.8 to 4.8. For example, at along 0.5 the half width is 2.8.
        const double centreY = mouth.y + along * 4 + std::sin(along * 9) * 0.8;
        const double spread = 0.8 + along * 4;
        const double across = std::abs(point.y - centreY) / spread;
        const double flicker = noise_.value(point.x * 0.8, point.y * 0.8);
        // Strength fades across the flame and along it, while noise scales it between 0.7 and 1.3
        // before clamping. The colour runs from pale yellow at the mouth and core to orange at the
        // tip and edges.
        const double strength = clamp01((1 - across) * (1 - along * 0.9) * (0.7 + 0.6 * flicker));
        return Rgba{mix(rgb(255, 250, 180), rgb(255, 90, 20), clamp01(along * 1.4 + across * 0.5)), strength};
    });
}
