// The land of "Once": mountains, hills, the waterfall and river, the road, woods, windmill and inn.
#include "OnceScene.h"

#include "Random.h"
#include "SceneKit.h"

#include <algorithm>
#include <cmath>

using namespace sceneKit;

namespace {

// Control points of the road, from its far end high on the hill at (80,110) down to the near edge
// at (194,205). drawRoad paints it and onRoadOrRiver keeps rocks and flowers off it, so moving a
// point moves the painted road and the cleared ground together.
constexpr Point road[] = {{80, 110},  {74, 116},  {78, 123},  {100, 128}, {118, 134}, {122, 142},
                          {110, 152}, {100, 162}, {102, 172}, {118, 180}, {140, 188}, {165, 196},
                          {194, 205}};
// Control points of the river, starting at (20,131) where drawWater puts the pool under the
// waterfall. The swan's centre (60,182) sits exactly on one of these points.
constexpr Point river[] = {{20, 131}, {28, 142}, {42, 156}, {54, 168}, {60, 182}, {62, 196}, {62, 208}};

// Gives the shortest distance from the point to a polyline by checking each segment in turn. For
// example, the point (80,116) against the first road segment (80,110)–(74,116) has lengthX = -6
// and lengthY = 6. That gives t = 36 / 72 = 0.5, a nearest point of (77,113) and a distance of
// about 4.24.
double distanceToPath(Point point, std::span<const Point> path)
{
    // With fewer than two points no segment is checked, so this sentinel comes back and every
    // point counts as far from the path.
    double best = 1e9;
    for (std::size_t index = 1; index < path.size(); ++index) {
        const Point a = path[index - 1];
        const Point b = path[index];
        const double lengthX = b.x - a.x;
        const double lengthY = b.y - a.y;
        // Projects the point onto the segment's line and clamps the result, so points beyond
        // either end measure to that endpoint.
        const double t = clamp01(((point.x - a.x) * lengthX + (point.y - a.y) * lengthY) /
                                 (lengthX * lengthX + lengthY * lengthY));
        best = std::min(best, std::hypot(point.x - a.x - lengthX * t, point.y - a.y - lengthY * t));
    }
    return best;
}

// Roads and rivers widen toward the viewer.
double wayWidth(double y, double near, double far)
{
    // Width grows linearly from far at y = 108 to near at y = 204 and is held constant outside
    // that band. For example, the road (near 22, far 3) at y = 156 gets 3 + 19 × 0.5 = 12.5.
    return far + (near - far) * clamp01((y - 108) / 96);
}

}

// Both accessors expose the file's static arrays, so the spans stay valid for the whole run.
std::span<const Point> OnceScene::roadPath() { return road; }
std::span<const Point> OnceScene::riverPath() { return river; }

bool OnceScene::onRoadOrRiver(Point point, double clearance)
{
    // A point counts as taken when it is within half the local width plus the clearance. For
    // example, on the road at y ≥ 204 that is 11 + 2 = 13 with a clearance of 2. The river narrows
    // only to 5 in the distance, where the road narrows to 3.
    return distanceToPath(point, road) < wayWidth(point.y, 22, 3) / 2 + clearance ||
           distanceToPath(point, river) < wayWidth(point.y, 22, 5) / 2 + clearance;
}

void OnceScene::drawMountains(Painter& painter) const
{
    // The far range runs off the left edge at x = -12. Its base at y = 112 is hidden later by the
    // hills, whose tops lie between y 102 and 108.
    const Point far[] = {{-12, 112}, {-12, 68}, {-3, 61}, {6, 66}, {16, 51}, {24, 58}, {31, 54},
                         {40, 68},   {47, 65},  {58, 84}, {68, 112}};
    painter.addPolygon(far);
    painter.fill(textured(linear({0, 50}, {40, 100}, rgb(150, 110, 170), rgb(90, 62, 120)), noise_, 3, 0.1));
    // The first vertex of each cap is a peak of the far outline: (16,51), (31,54) and (-3,61).
    // Moving a peak without moving its cap leaves the snow floating.
    const Point snowy[][6] = {{{16, 51}, {20.5, 56}, {18, 56.5}, {16, 59}, {13, 56.8}, {11, 58}},
                              {{31, 54}, {35, 60}, {32.5, 59}, {30.5, 61}, {29, 57.5}, {27, 57}},
                              {{-3, 61}, {1, 64.5}, {-1, 64.5}, {-3, 66}, {-5, 63.5}, {-7, 64}}};
    for (const auto& cap : snowy) {
        painter.addPolygon(cap);
        // A horizontal gradient running 4 units either side of the peak, which shades each cap
        // from one flank to the other.
        painter.fill(linear({cap[0].x - 4, 0}, {cap[0].x + 4, 0}, rgb(206, 196, 236), rgb(255, 226, 226)));
    }
    // The near range is painted after the snow, so it covers the lower parts of the far slopes.
    const Point near[] = {{-12, 112}, {-12, 88}, {-1, 80}, {10, 86}, {22, 77}, {34, 89}, {48, 95}, {60, 112}};
    painter.addPolygon(near);
    painter.fill(textured(linear({0, 78}, {0, 112}, rgb(84, 60, 110), rgb(52, 44, 80)), noise_, 2.5, 0.14));
    const Point farRight[] = {{116, 112}, {126, 99}, {138, 96}, {150, 101}, {160, 97}, {176, 100}, {194, 94}, {194, 112}};
    painter.addPolygon(farRight);
    painter.fill(textured(linear({0, 94}, {0, 112}, rgb(150, 88, 122), rgb(96, 66, 104)), noise_, 3, 0.08));
}

void OnceScene::drawHills(Painter& painter) const
{
    const Point backMeadow[] = {{-12, 210}, {-12, 106}, {20, 102}, {60, 106}, {120, 106}, {194, 104}, {194, 210}};
    painter.addPolygon(backMeadow);
    painter.fill(textured(linear({0, 102}, {0, 150}, rgb(60, 90, 96), rgb(44, 84, 62)), noise_, 2, 0.15));

    const Point rightHill[] = {{118, 210}, {120, 122}, {140, 113}, {160, 110}, {178, 111}, {194, 114}, {194, 210}};
    painter.addPolygon(rightHill);
    painter.fill(textured(linear({120, 108}, {150, 150}, rgb(160, 150, 80), rgb(60, 100, 58)), noise_, 2, 0.16));

    const Point castleHill[] = {{26, 210}, {30, 142}, {40, 126}, {50, 113}, {60, 108}, {120, 108},
                                {130, 113}, {142, 126}, {152, 140}, {158, 210}};
    painter.addPolygon(castleHill);
    painter.fill(textured(linear({60, 108}, {140, 130}, rgb(70, 112, 70), rgb(156, 156, 84)), noise_, 1.6, 0.18));
    // Rocks on the hillside.
    Random random(31);
    // The fixed seed places the same rocks on every render. Up to 16 are drawn, fewer when
    // candidates are skipped.
    for (int index = 0; index < 16; ++index) {
        const Point rock{random.range(44, 140), random.range(114, 146)};
        // The rectangle x 90–110, y > 127 keeps rocks off the inn that drawInn places at x 93–107
        // under a roof from y 129. A skipped candidate uses two random draws and a drawn one uses
        // four, so changing this test reshapes every later rock.
        if (onRoadOrRiver(rock, 2) || (rock.x > 90 && rock.x < 110 && rock.y > 127))
            continue;
        painter.addEllipse(rock, random.range(1, 2.2), random.range(0.7, 1.3));
        painter.fill(linear({rock.x - 2, rock.y - 1}, {rock.x + 2, rock.y + 1}, rgb(90, 84, 110), rgb(200, 180, 160)));
    }

    // The front meadow is filled last, so it covers the bottoms of the three hills from about y
    // 150 down.
    const Point meadow[] = {{-12, 210}, {-12, 160}, {20, 153}, {50, 157}, {80, 151}, {110, 157},
                            {140, 151}, {170, 155}, {194, 150}, {194, 210}};
    painter.addPolygon(meadow);
    painter.fill(textured(linear({0, 150}, {0, 206}, rgb(86, 140, 62), rgb(40, 92, 52)), noise_, 1.4, 0.2));
}

void OnceScene::drawWater(Painter& painter) const
{
    // The cliff and the waterfall leaving the mountains.
    const Point cliff[] = {{6, 132}, {8, 96}, {14, 86}, {26, 88}, {32, 100}, {34, 132}};
    painter.addPolygon(cliff);
    painter.fill(textured(linear({8, 0}, {34, 0}, rgb(70, 60, 90), rgb(130, 110, 130)), noise_, 2, 0.22));
    // The shaded box runs from x 14 to 26 and from y 88 to 132, which is the face of the cliff.
    painter.shade({14, 88, 12, 44}, [&](Point point) {
        // The water column widens as it falls. The half-width is 4 at the lip (y 88) and 4 + 44 ×
        // 0.04 = 5.76 at the foot (y 132).
        const double halfWidth = 4 + (point.y - 88) * 0.04;
        const double across = std::abs(point.x - 20) / halfWidth;
        // Pixels outside the column get a default Rgba, leaving the cliff beneath.
        if (across > 1)
            return Rgba{};
        // The noise is sampled finely across and coarsely downward, so the brightness forms
        // vertical streaks. The alpha falls from 0.95 at the centre line to 0.65 at the edges.
        const double streak = noise_.value(point.x * 1.6, point.y * 0.12 - 3);
        return Rgba{mix(rgb(120, 150, 210), rgb(240, 248, 255), streak), 0.95 - across * 0.3};
    });
    // A short white bar across the top of the column marks the lip the water pours over.
    const Point fall[] = {{15, 88}, {25, 88}};
    painter.addPolyline(fall, 1.2);
    painter.fill(rgb(255, 255, 255), 0.8);

    // The river reflects the evening sky and glints where it ripples.
    std::vector<Point> left;
    std::vector<Point> right;
    // Builds the two banks by offsetting each river point sideways along the normal of the
    // direction from its previous point to its next. The first and last points use their single
    // neighbour instead.
    for (std::size_t index = 0; index < std::size(river); ++index) {
        const Point a = river[index == 0 ? 0 : index - 1];
        const Point b = river[index + 1 < std::size(river) ? index + 1 : index];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // For example, at the first point (20,131) the width is 5 + 17 × 23/96 ≈ 9.07, so the
        // half-width is about 4.53. The neighbours give dx = 8, dy = 11 and a length of about
        // 13.6, which puts the left bank at roughly (16.3, 133.7).
        const double half = wayWidth(river[index].y, 22, 5) / 2;
        left.push_back({river[index].x - (b.y - a.y) / length * half, river[index].y + (b.x - a.x) / length * half});
        right.push_back({river[index].x + (b.y - a.y) / length * half, river[index].y - (b.x - a.x) / length * half});
    }
    std::vector<Point> outline = left;
    // Appending the right bank in reverse closes the two edges into one outline that runs down one
    // side and back up the other.
    outline.insert(outline.end(), right.rbegin(), right.rend());
    painter.addPolygon(outline);
    // The pool ellipse under the waterfall is added before the same fill, so it takes the river's
    // paint.
    painter.addEllipse({20, 131}, 9, 3.5);
    painter.fill([&](Point point) {
        // Depth runs from 0 at y 128 to 1 at y 208, blending the water from the deeper blue to the
        // violet downstream.
        const double depth = clamp01((point.y - 128) / 80);
        const Colour water = mix(rgb(56, 84, 168), rgb(110, 104, 196), depth);
        const double ripple = noise_.value(point.x * 0.35, point.y * 2.2);
        // Glints come from noise stretched along x. They start where the noise passes 0.74 and
        // reach their full 0.85 mix at 0.92.
        return mix(water, rgb(250, 206, 196), smoothstep(0.74, 0.92, ripple) * 0.85);
    });
    // A white foam patch inside the pool, where the falling water lands.
    painter.addEllipse({20, 131}, 6, 1.6);
    painter.fill(rgb(255, 255, 255), 0.7);
    // Banks: a darker rim along both sides.
    painter.addPolyline(left, 0.9);
    painter.addPolyline(right, 0.9);
    painter.fill(rgb(40, 60, 40), 0.7);
}

void OnceScene::drawRoad(Painter& painter) const
{
    // First pass: each segment is tapered between the widths at its two ends and drawn 1.2 wider.
    // Neighbouring segments therefore meet at the same width, and once the surface goes on top a
    // dark rim of 0.6 shows on each side.
    for (std::size_t index = 1; index < std::size(road); ++index) {
        const Point a = road[index - 1];
        const Point b = road[index];
        const Point segment[] = {a, b};
        painter.addTaperedPolyline(segment, wayWidth(a.y, 22, 3) + 1.2, wayWidth(b.y, 22, 3) + 1.2);
    }
    painter.fill(rgb(96, 72, 56));
    // Second pass: the same segments at the true width, for the surface.
    for (std::size_t index = 1; index < std::size(road); ++index) {
        const Point a = road[index - 1];
        const Point b = road[index];
        const Point segment[] = {a, b};
        painter.addTaperedPolyline(segment, wayWidth(a.y, 22, 3), wayWidth(b.y, 22, 3));
    }
    painter.fill(textured([](Point point) {
        // The surface colour darkens with distance down the picture, from y 110 to y 200.
        return mix(rgb(232, 194, 140), rgb(196, 150, 110), clamp01((point.y - 110) / 90));
    }, noise_, 0.9, 0.14));
    // Wheel ruts.
    std::vector<Point> rutLeft;
    std::vector<Point> rutRight;
    // Ruts start at the seventh point (100,162), where the road is wide enough to hold them.
    for (std::size_t index = 6; index < std::size(road); ++index) {
        const double offset = wayWidth(road[index].y, 22, 3) * 0.22;
        // The ruts sit on either side of the centre line along the direction (0.4, 1), at 22 % of
        // the local width. For example, at (194,205) the width is 22 and the offset 4.84, giving
        // the points (192.1, 200.2) and (195.9, 209.8).
        rutLeft.push_back({road[index].x - offset * 0.4, road[index].y - offset});
        rutRight.push_back({road[index].x + offset * 0.4, road[index].y + offset});
    }
    painter.addPolyline(rutLeft, 0.6);
    painter.addPolyline(rutRight, 0.6);
    painter.fill(rgb(150, 110, 80), 0.6);
    // Lanterns along the road.
    const Point lanterns[] = {{68, 123}, {126, 130}, {90, 160}};
    // Each lantern is a 7-unit post with a glow centred just above its top, then a lit box 2 × 2.4
    // drawn over the glow.
    for (const Point& lantern : lanterns) {
        painter.addLine(lantern, {lantern.x, lantern.y - 7}, 0.7);
        painter.fill(rgb(50, 40, 40));
        glow(painter, {lantern.x, lantern.y - 7.5}, 7, rgb(255, 170, 60), 0.7);
        painter.addRectangle({lantern.x - 1, lantern.y - 9, 2, 2.4});
        painter.fill(rgb(255, 232, 150));
    }
}

void OnceScene::drawWoods(Painter& painter) const
{
    struct Tree {
        Point base;
        double height;
        double width;
    };
    // Each entry gives a base point, a height and a width; all the pines are grouped in the woods
    // on the left.
    const Tree pines[] = {{{-2, 124}, 30, 14}, {{6, 134}, 24, 12}, {{38, 122}, 20, 10}, {{44, 130}, 16, 9},
                          {{-6, 146}, 26, 14}, {{32, 136}, 18, 9}};
    for (const Tree& tree : pines)
        pine(painter, tree.base, tree.height, tree.width, rgb(22, 52, 50), rgb(70, 120, 80));
    // One seeded generator feeds all three leafy trees in turn. Reordering or adding a tree
    // changes the shapes of the trees after it.
    Random random(41);
    leafyTree(painter, {148, 146}, 20, 7, rgb(80, 56, 40), rgb(80, 128, 60), random);
    leafyTree(painter, {131, 150}, 15, 5.5, rgb(80, 56, 40), rgb(110, 140, 60), random);
    leafyTree(painter, {176, 144}, 24, 8, rgb(80, 56, 40), rgb(70, 118, 62), random);
}

void OnceScene::drawWindmill(Painter& painter) const
{
    // The mill's body is a tapered tower from y 118 up to y 103, with the cap sitting on top.
    const Point body[] = {{167, 118}, {169.5, 103}, {175.5, 103}, {178, 118}};
    painter.addPolygon(body);
    painter.fill(textured(linear({167, 0}, {178, 0}, rgb(120, 90, 100), rgb(236, 210, 180)), noise_, 1.5, 0.1));
    const Point cap[] = {{168.5, 104}, {172.5, 98}, {176.5, 104}};
    painter.addPolygon(cap);
    painter.fill(rgb(150, 50, 50));
    // The glow goes down before the window, so the lit pane stays crisp on top of it.
    glow(painter, {172.5, 112}, 5, rgb(255, 180, 80), 0.6);
    painter.addRectangle({171.3, 110, 2.4, 3.2});
    painter.fill(rgb(255, 214, 110));
    const Point hub{172.5, 102};
    for (int blade = 0; blade < 4; ++blade) {
        // The four sails sit a quarter turn apart, turned 0.35 radians from the axes.
        const double angle = 0.35 + blade * 3.14159265 / 2;
        const double cosine = std::cos(angle);
        const double sine = std::sin(angle);
        // Each sail is a quadrilateral beside its spar. It spans 0.6 on one side to 2.6 on the
        // other, and runs from 2–3 units out from the hub to 12.
        const Point sail[] = {{hub.x + cosine * 2 - sine * 0.6, hub.y + sine * 2 + cosine * 0.6},
                              {hub.x + cosine * 12 - sine * 0.6, hub.y + sine * 12 + cosine * 0.6},
                              {hub.x + cosine * 12 + sine * 2.6, hub.y + sine * 12 - cosine * 2.6},
                              {hub.x + cosine * 3 + sine * 2.6, hub.y + sine * 3 - cosine * 2.6}};
        painter.addPolygon(sail);
        painter.fill(rgb(244, 228, 206), 0.9);
        // The spar runs slightly past the sail to 12.5, so its tip shows.
        painter.addLine(hub, {hub.x + cosine * 12.5, hub.y + sine * 12.5}, 0.7);
        painter.fill(rgb(70, 46, 40));
    }
    // The hub disc is drawn last to cover where the four spars meet.
    painter.addCircle(hub, 1);
    painter.fill(rgb(70, 46, 40));
}

void OnceScene::drawInn(Painter& painter) const
{
    // Smoke curls up out of the chimney.
    for (int puff = 0; puff < 6; ++puff) {
        // Puffs rise 3.2 units each and drift 0.8 to the right, with a sine sway of up to 2. They
        // grow by 0.35 and fade from alpha 0.55 to 0.2 by the sixth.
        const Point centre{104.5 + std::sin(puff * 1.3) * 2 + puff * 0.8, 126 - puff * 3.2};
        painter.addCircle(centre, 1.1 + puff * 0.35);
        painter.fill(rgb(220, 200, 210), 0.55 - puff * 0.07);
    }
    // The chimney is drawn after the smoke, so it covers the first puff, which is centred on its
    // top edge at (104.5, 126).
    painter.addRectangle({103, 126, 2.6, 6});
    painter.fill(rgb(120, 70, 60));
    const Point walls[] = {{93, 146}, {93, 136}, {107, 136}, {107, 146}};
    painter.addPolygon(walls);
    painter.fill(textured(linear({93, 0}, {107, 0}, rgb(170, 130, 110), rgb(246, 222, 190)), noise_, 1.2, 0.08));
    for (double x : {94.5, 100.0, 105.5})
        painter.addLine({x, 136}, {x, 146}, 0.5);
    painter.addLine({93, 141}, {107, 141}, 0.5);
    // The three uprights and the crossbeam all take this one fill as the timber framing.
    painter.fill(rgb(110, 70, 50));
    const Point roof[] = {{91, 137}, {100, 129}, {109, 137}};
    painter.addPolygon(roof);
    painter.fill(linear({92, 0}, {108, 0}, rgb(120, 50, 50), rgb(220, 90, 70)));
    // Each window gets its glow first and then a lit pane on top.
    for (double x : {96.8, 103.2}) {
        glow(painter, {x, 139}, 5, rgb(255, 170, 70), 0.5);
        painter.addRectangle({x - 1.2, 137.8, 2.4, 2.4});
        painter.fill(rgb(255, 214, 110));
    }
    painter.addRectangle({99, 142, 2.2, 4});
    painter.fill(rgb(90, 50, 40));
    // A hanging sign.
    painter.addLine({107, 138}, {110, 138}, 0.5);
    // The bracket and the board hang off the right-hand wall at x 107.
    painter.fill(rgb(60, 40, 30));
    painter.addRectangle({108.6, 138.4, 2.6, 2});
    painter.fill(rgb(255, 200, 80));
}
