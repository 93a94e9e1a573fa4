// The great tree of "Elf" with its toadstool-roofed house, lanterns, rope ladder and fairy door.
#include "ElfScene.h"

#include "SceneKit.h"

#include <cmath>
#include <vector>

using namespace sceneKit;

void ElfScene::drawTreeHouse(Painter& painter) const
{
    // The trunk polygon reaches y -12 and 210 and x 194, past the drawing's top, right and bottom,
    // so its edges never show.
    const Point trunk[] = {{152, -12}, {147, 40}, {145, 90}, {141, 138}, {130, 168}, {118, 210}, {194, 210}, {194, -12}};
    painter.addPolygon(trunk);
    painter.fill([&](Point point) {
        // x is divided by 1.2 but y by 10, so the noise changes about eight times faster across
        // the trunk than down it, which gives vertical streaks.
        const double grain = noise_.fractal(point.x / 1.2, point.y / 10, 4);
        // side is 0 at x ≤ 140, 0.5 at x 160 and 1 at x ≥ 180, so the trunk darkens to the right.
        // A grain value from 0 to 1 then scales the brightness from 0.7 to 1.3.
        const double side = clamp01((point.x - 140) / 40);
        return mix(rgb(120, 96, 90), rgb(40, 30, 36), side) * (0.7 + grain * 0.6);
    });
    const Point root[] = {{143, 146}, {136, 172}, {124, 188}, {110, 198}, {108, 201}, {126, 199}, {142, 188}, {152, 172}};
    painter.addPolygon(root);
    painter.fill([&](Point point) {
        // Feeding both x and y into the first noise coordinate slants the streaks along the root.
        // The colour darkens from y 150 to y 200.
        const double grain = noise_.fractal(point.x / 6 + point.y / 8, point.y / 1.5, 4);
        return mix(rgb(120, 96, 90), rgb(60, 44, 46), clamp01((point.y - 150) / 50)) * (0.7 + grain * 0.6);
    });
    // A tiny round door in the trunk, lit from inside.
    glow(painter, {165, 132}, 12, rgb(255, 180, 70), 0.5);
    painter.addCircle({165, 132}, 5.4);
    painter.fill(rgb(70, 44, 30));
    painter.addCircle({165, 132}, 4.4);
    painter.fill(linear({161, 128}, {169, 136}, rgb(255, 210, 120), rgb(200, 110, 50)));
    // The three plank lines share the single fill that follows the loop.
    for (double x : {163.0, 165.0, 167.0})
        painter.addLine({x, 128}, {x, 136.3}, 0.35);
    painter.fill(rgb(150, 80, 40));
    painter.addCircle({167.6, 132.4}, 0.6);
    painter.fill(rgb(255, 240, 180));
    painter.addRectangle({159, 137.4, 12, 1.6});
    painter.fill(rgb(150, 120, 100));
    // Glowing shelf fungi on the bark.
    const Point shelves[] = {{145, 108}, {148, 116}, {143, 124}, {186, 100}};
    for (const Point& shelf : shelves) {
        glow(painter, shelf, 7, rgb(255, 150, 50), 0.5);
        const auto half = ellipsePoints(shelf, 3.2, 1.6, 24);
        // Only points 12–23, half of the 24-point outline, are kept. The polygon closes across the
        // straight chord, which gives a half-ellipse bracket.
        std::vector<Point> top(half.begin() + 12, half.end());
        painter.addPolygon(top);
        painter.fill(linear({shelf.x, shelf.y - 1.6}, {shelf.x, shelf.y}, rgb(255, 220, 120), rgb(230, 120, 40)));
    }

    // The platform and its braces.
    const Point braces[][2] = {{{130, 64}, {146, 80}}, {{186, 64}, {176, 80}}};
    // Both braces run from the platform's underside at y 64 down to the trunk, and they share one
    // fill.
    for (const auto& brace : braces)
        painter.addLine(brace[0], brace[1], 1.6);
    painter.fill(rgb(90, 60, 44));
    painter.addRectangle({124, 60, 70, 4});
    painter.fill(textured(linear({0, 60}, {0, 64}, rgb(190, 140, 90), rgb(110, 70, 46)), noise_, 1, 0.15));
    // Posts stand every 5 units from x 126 to 191, 14 in all. They share the colour fill with the
    // rail that follows.
    for (double x = 126; x < 192; x += 5)
        painter.addRectangle({x, 54, 0.9, 6});
    painter.addRectangle({124, 54, 14, 0.9});
    painter.fill(rgb(150, 104, 70));

    // The little house: wooden walls, a round lit window, a glowing door, a toadstool roof.
    const Point walls[] = {{136, 60}, {138, 36}, {178, 36}, {180, 60}};
    painter.addPolygon(walls);
    painter.fill(textured(linear({136, 0}, {180, 0}, rgb(200, 150, 100), rgb(110, 70, 50)), noise_, 1.2, 0.12));
    // There are seven board lines, at y 40, 43.2, and so on up to 59.2.
    for (double y = 40; y < 60; y += 3.2)
        painter.addLine({137, y}, {179, y}, 0.3);
    painter.fill(rgb(90, 56, 40), 0.6);
    glow(painter, {150, 47}, 12, rgb(255, 190, 80), 0.55);
    painter.addCircle({150, 47}, 4.6);
    painter.fill(rgb(90, 56, 40));
    painter.addCircle({150, 47}, 3.8);
    painter.fill(radial({150, 47}, 4, rgb(255, 246, 190), rgb(255, 170, 60)));
    painter.addLine({146.2, 47}, {153.8, 47}, 0.5);
    painter.addLine({150, 43.2}, {150, 50.8}, 0.5);
    painter.fill(rgb(90, 56, 40));
    std::vector<Point> door{{164, 60}, {164, 49}};
    // Steps 1–9 trace the arch over a half-turn of radius 4 around (168, 49). Step 5 (angle 1.5π)
    // reaches the top at (168, 45). The end angles are skipped because (164, 49) and (172, 49) are
    // added as straight corners.
    for (int step = 1; step < 10; ++step) {
        const double angle = 3.14159265 + step * 3.14159265 / 10;
        door.push_back({168 + std::cos(angle) * 4, 49 + std::sin(angle) * 4});
    }
    door.push_back({172, 49});
    door.push_back({172, 60});
    painter.addPolygon(door);
    painter.fill(linear({164, 0}, {172, 0}, rgb(255, 200, 100), rgb(160, 90, 50)));
    painter.addCircle({170.4, 54}, 0.6);
    painter.fill(rgb(80, 40, 20));

    std::vector<Point> roof;
    // Angles π to 2π trace the dome from (131, 38) over (158, 14) to (185, 38). The last two
    // points pull the rim in to x 182 and 134 at y 42.
    for (int step = 0; step <= 30; ++step) {
        const double angle = 3.14159265 + step * 3.14159265 / 30;
        roof.push_back({158 + std::cos(angle) * 27, 38 + std::sin(angle) * 24});
    }
    roof.push_back({182, 42});
    roof.push_back({134, 42});
    painter.addPolygon(roof);
    painter.fill(radial({150, 20}, 30, rgb(255, 90, 80), rgb(140, 20, 40)));
    const Point spots[] = {{146, 24}, {158, 18}, {170, 26}, {139, 34}, {178, 35}, {162, 31}, {152, 34}};
    // spotSizes is indexed alongside spots, so both arrays must keep the same length.
    const double spotSizes[] = {2.6, 2.2, 2.8, 1.8, 1.6, 1.6, 1.4};
    for (std::size_t index = 0; index < std::size(spots); ++index)
        painter.addEllipse(spots[index], spotSizes[index], spotSizes[index] * 0.75);
    painter.fill(rgb(255, 244, 230));

    // Lanterns under the platform and a rope ladder down to the ground.
    const Point lanterns[] = {{131, 72}, {158, 76}, {184, 71}};
    for (const Point& lantern : lanterns) {
        // Each cord hangs from the platform's underside at y 64 to the lantern point. The glow and
        // the lantern body sit 2 below that point.
        painter.addLine({lantern.x, 64}, lantern, 0.4);
        painter.fill(rgb(60, 40, 30));
        glow(painter, {lantern.x, lantern.y + 2}, 9, rgb(255, 180, 70), 0.7);
        painter.addEllipse({lantern.x, lantern.y + 2}, 1.6, 2.2);
        painter.fill(rgb(255, 236, 160));
    }
    painter.addLine({133, 64}, {131, 150}, 0.6);
    painter.addLine({139, 64}, {137.5, 150}, 0.6);
    // The rungs land at y 68, 73 … 148, 17 in all. Their ends follow the slanting rails: the left
    // rail drifts -2 over 86 (1/43 per unit) and the right rail -1.5 over 86 (0.0174). At y 107,
    // for example, a rung spans x 132 to about 138.25.
    for (double y = 68; y < 150; y += 5)
        painter.addLine({133 - (y - 64) / 43, y}, {139 - (y - 64) * 0.0174, y}, 0.8);
    painter.fill(rgb(200, 170, 120));
}
