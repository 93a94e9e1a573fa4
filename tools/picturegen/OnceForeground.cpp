// The foreground of "Once": an old oak with an owl, a swan on the river, the pumpkin coach, a signpost.
#include "OnceScene.h"

#include "Random.h"
#include "SceneKit.h"

#include <cmath>

using namespace sceneKit;

void OnceScene::drawOak(Painter& painter) const
{
    const Colour bark = rgb(92, 64, 52);
    // A horizontal bark gradient from 0.55 to 1.4 times the base colour, textured with the scene's
    // noise.
    const Paint barkPaint = textured(linear({0, 0}, {22, 0}, bark * 0.55, bark * 1.4), noise_, 1.1, 0.25);
    const Point trunk[] = {{-12, 210}, {-8, 160}, {-5, 140}, {5, 138}, {9, 152}, {12, 174}, {18, 196}, {28, 210}};
    painter.addPolygon(trunk);
    const Point rootRight[] = {{12, 190}, {32, 204}, {28, 208}, {10, 204}};
    painter.addPolygon(rootRight);
    const Point branchRight[] = {{4, 146}, {10, 134}, {20, 128}, {28, 126}};
    painter.addTaperedPolyline(branchRight, 5, 1.6);
    const Point branchLeft[] = {{-3, 146}, {-6, 132}, {-10, 124}};
    painter.addTaperedPolyline(branchLeft, 4, 1.5);
    // The trunk, the root and both branches are added before this single fill, so they share one
    // bark paint as one mass.
    painter.fill(barkPaint);
    // The crown is many small leaf clusters, each shaded on its own so that the leaves read.
    Random random(51);
    // Thirty clusters are scattered over an ellipse centred at (6,124), with half-axes of 17
    // across and 8 down.
    for (int cluster = 0; cluster < 30; ++cluster) {
        const double angle = random.range(0, 6.283);
        // Taking the square root of a uniform value spreads the clusters evenly over the ellipse's
        // area instead of bunching them at the centre.
        const double distance = std::sqrt(random.uniform());
        const Point centre{6 + std::cos(angle) * 17 * distance, 124 + std::sin(angle) * 8 * distance};
        const double radius = random.range(2.6, 4.2);
        painter.addCircle(centre, radius);
        // Clusters to the right and higher up come out lighter. For example, a cluster at (6,124)
        // gets 18/34 - 8/20 + 0.3 ≈ 0.43.
        const double light = clamp01((centre.x + 12) / 34 - (centre.y - 116) / 20 + 0.3);
        // The gradient's centre is shifted up and to the left of each cluster, so each reads as
        // lit from above.
        painter.fill(radial({centre.x - radius * 0.4, centre.y - radius * 0.5}, radius * 1.4,
                            mix(rgb(60, 110, 50), rgb(190, 200, 90), light), mix(rgb(20, 50, 34), rgb(70, 110, 50), light)));
    }
    // The hollow, with an owl looking out.
    painter.addEllipse({4, 170}, 4.2, 6);
    // The dark outer ellipse is the hollow's rim, and the smaller lighter one drawn inside it is
    // the owl's body.
    painter.fill(rgb(30, 20, 20));
    painter.addEllipse({4, 171}, 3.2, 4);
    painter.fill(rgb(140, 110, 90));
    painter.addCircle({2.7, 169.5}, 1.3);
    painter.addCircle({5.5, 169.5}, 1.3);
    painter.fill(rgb(255, 220, 80));
    // The pupils sit slightly right of each eye's centre, so the owl seems to glance sideways.
    painter.addCircle({2.9, 169.6}, 0.55);
    painter.addCircle({5.6, 169.6}, 0.55);
    painter.fill(rgb(20, 10, 10));
    const Point beak[] = {{3.6, 170.8}, {4.6, 170.8}, {4.1, 172.2}};
    painter.addPolygon(beak);
    painter.fill(rgb(240, 160, 60));
    // Toadstools among the roots.
    mushroom(painter, {22, 198}, 4, 4.4, rgb(220, 40, 40), rgb(255, 250, 240), rgb(240, 230, 210));
    // All three toadstools share the same stem and spot colours; they differ only in size and cap
    // colour.
    mushroom(painter, {31, 195}, 3, 3, rgb(230, 60, 40), rgb(255, 250, 240), rgb(240, 230, 210));
    mushroom(painter, {16, 186}, 2.4, 2.4, rgb(240, 120, 40), rgb(255, 250, 240), rgb(240, 230, 210));
}

void OnceScene::drawSwan(Painter& painter) const
{
    // The swan sits on a river control point, so the bird stays on the water.
    const Point centre{60, 182};
    // Its reflection, then the bird.
    painter.addEllipse({centre.x, centre.y + 3.5}, 6, 1.8);
    // The reflection is drawn first and faint at 0.25, half a body's height below, so the bird
    // covers its top.
    painter.fill(rgb(255, 255, 255), 0.25);
    const Point body[] = {{centre.x - 6, centre.y - 1}, {centre.x - 2, centre.y + 2.6}, {centre.x + 5, centre.y + 2.4},
                          {centre.x + 8, centre.y - 3}, {centre.x + 4, centre.y - 1.2}, {centre.x, centre.y - 3}};
    // The body and the neck are added before one gradient fill, so the bird has one continuous
    // shading.
    painter.addPolygon(body);
    const Point neck[] = {{centre.x - 3.5, centre.y}, {centre.x - 5.5, centre.y - 5},
                          {centre.x - 4.5, centre.y - 9}, {centre.x - 2.2, centre.y - 9.6}};
    painter.addPolyline(neck, 1.6);
    painter.fill(linear({centre.x - 6, centre.y - 9}, {centre.x + 6, centre.y + 3}, rgb(255, 255, 255), rgb(200, 196, 226)));
    const Point beak[] = {{centre.x - 2, centre.y - 10.2}, {centre.x + 0.8, centre.y - 9}, {centre.x - 2, centre.y - 8.7}};
    painter.addPolygon(beak);
    painter.fill(rgb(255, 140, 40));
    painter.addCircle({centre.x - 3, centre.y - 9.5}, 0.4);
    painter.fill(rgb(0, 0, 0));
    // Rings on the water around the swan.
    for (double radius : {9.0, 12.0}) {
        // Each ring is a flattened ellipse, 0.3 times as tall as it is wide, traced with 40 points
        // and drawn as a thin open line.
        const auto ring = ellipsePoints({centre.x, centre.y + 2.5}, radius, radius * 0.3, 40);
        painter.addPolyline(ring, 0.4);
        painter.fill(rgb(255, 240, 220), 0.4);
    }
    // Lily pads with flowers.
    const Point pads[] = {{50, 190}, {70, 194}, {54, 170}};
    // Three lily pads are drawn; only the first two carry a flower.
    for (const Point& pad : pads) {
        painter.addEllipse(pad, 2.6, 1.1);
        painter.fill(rgb(60, 130, 70));
    }
    // Each flower sits just up and to the right of its pad's centre.
    flower(painter, {50.5, 189.4}, 1.4, rgb(255, 170, 210), rgb(255, 230, 120));
    flower(painter, {70.5, 193.4}, 1.4, rgb(255, 240, 250), rgb(255, 220, 90));
    // Reeds and bulrushes on the near bank.
    Random random(61);
    // Each reed uses two random draws, one for its height and one for its lean. Six reeds are
    // spaced 1.3 apart from x 70.
    for (int reed = 0; reed < 6; ++reed) {
        const double x = 70 + reed * 1.3;
        const double top = 178 + random.range(-3, 2);
        painter.addLine({x, 192}, {x + random.range(-1.2, 1.2), top}, 0.45);
        painter.fill(rgb(90, 150, 60));
        // A bulrush head goes on every other reed, just below its tip.
        if (reed % 2 == 0) {
            painter.addEllipse({x, top + 1.4}, 0.55, 1.6);
            painter.fill(rgb(100, 60, 36));
        }
    }
}

void OnceScene::drawCoach(Painter& painter) const
{
    const Point centre{108, 176};
    const Colour gold = rgb(255, 196, 70);
    // The horse, pulling to the right.
    const Colour horse = rgb(246, 240, 236);
    const Point legs[][2] = {{{122, 180}, {121, 187}}, {{124, 180}, {125.5, 187}},
                             {{129, 180}, {129, 187}}, {{131, 180}, {133, 186.5}}};
    // The four legs are filled at 0.85 of the coat colour, before the body, so they read as shaded
    // and the body overlaps their tops.
    for (const auto& leg : legs)
        painter.addLine(leg[0], leg[1], 1.1);
    painter.fill(horse * 0.85);
    // The body, the neck and the head share one diagonal gradient.
    painter.addEllipse({127, 178}, 6, 3.2);
    const Point neck[] = {{131, 177}, {134, 171}, {135, 169}};
    painter.addTaperedPolyline(neck, 3.6, 2.4);
    const Point head[] = {{134, 167.5}, {139, 170}, {138.6, 171.6}, {134.5, 171}};
    painter.addPolygon(head);
    painter.fill(linear({122, 170}, {134, 184}, horse, rgb(190, 186, 210)));
    const Point mane[] = {{132, 176}, {133, 171}, {134.5, 168}};
    painter.addPolyline(mane, 1.1);
    painter.fill(rgb(250, 210, 120));
    const Point tail[] = {{121, 177}, {118.5, 180}, {119, 184}};
    painter.addPolyline(tail, 1.2);
    painter.fill(rgb(250, 210, 120));
    painter.addCircle({136.2, 169.3}, 0.45);
    painter.fill(rgb(20, 20, 40));
    const Point plume[] = {{134.5, 167}, {133, 163.5}, {135.5, 165.5}};
    painter.addPolygon(plume);
    painter.fill(rgb(230, 50, 90));
    // Harness.
    painter.addLine({116, 178}, {129, 177}, 0.6);
    painter.fill(rgb(120, 60, 40));

    // The pumpkin coach itself.
    glow(painter, centre, 16, rgb(255, 170, 60), 0.35);
    // The warm glow is laid down before the shell, so it shows only as a halo around the coach.
    painter.addEllipse(centre, 9.5, 8);
    painter.fill(radial({centre.x - 3, centre.y - 3}, 12, rgb(255, 196, 90), rgb(210, 90, 20)));
    // Draws three ribs on the pumpkin: a left arc, a straight centre line and a right arc.
    for (double offset : {-5.0, 0.0, 5.0}) {
        // The rib width is 1.2 × |offset| + 1.5, which is 7.5 for the outer ribs. These are narrow
        // ellipses inside the 9.5-wide shell.
        const auto rib = ellipsePoints(centre, std::abs(offset) * 1.2 + 1.5, 7.8, 48);
        std::vector<Point> half;
        // For the outer ribs only the half on the offset's own side of the centre is kept, so each
        // draws a single bulge outward.
        for (const Point& point : rib)
            if ((offset < 0) == (point.x < centre.x) || offset == 0)
                half.push_back(point);
        // The centre rib is replaced by a straight vertical line from top to bottom of the shell.
        if (offset == 0)
            half = {{centre.x, centre.y - 7.8}, {centre.x, centre.y + 7.8}};
        painter.addPolyline(half, 0.5);
    }
    // All three ribs share one translucent dark-orange fill.
    painter.fill(rgb(160, 70, 20), 0.8);
    // The lit window sits slightly right of and above centre, with a vertical bar across it.
    painter.addEllipse({centre.x + 0.5, centre.y - 0.5}, 3.2, 3.6);
    painter.fill(rgb(255, 230, 150));
    painter.addLine({centre.x + 0.5, centre.y - 4}, {centre.x + 0.5, centre.y + 3}, 0.4);
    painter.fill(rgb(170, 90, 30));
    // The crown has three points, at x -3, 0 and +3 from the centre, on a base at 7.2 above it.
    const Point crown[] = {{centre.x - 3, centre.y - 7.2}, {centre.x - 3, centre.y - 10.5}, {centre.x - 1.5, centre.y - 8.8},
                           {centre.x, centre.y - 11.2}, {centre.x + 1.5, centre.y - 8.8}, {centre.x + 3, centre.y - 10.5},
                           {centre.x + 3, centre.y - 7.2}};
    painter.addPolygon(crown);
    painter.fill(gold);
    const Point stalk[] = {{centre.x, centre.y - 11}, {centre.x + 1.5, centre.y - 13}, {centre.x + 3, centre.y - 12.6}};
    painter.addPolyline(stalk, 0.7);
    painter.fill(rgb(60, 120, 50));
    // Two golden wheels with spokes.
    for (const Point& wheel : {Point{101, 184}, Point{116, 184}}) {
        // Each wheel is a rim of 32 points, with spokes and hub filled separately.
        const auto rim = ellipsePoints(wheel, 4.2, 4.2, 32);
        painter.addPolyline(rim, 0.9);
        painter.addPolyline(std::vector<Point>{rim.front()}, 0.9);
        for (int spoke = 0; spoke < 4; ++spoke) {
            // Four lines through the hub, a quarter of a half-turn apart and turned 0.3 radians,
            // give eight spoke ends.
            const double angle = spoke * 3.14159265 / 4 + 0.3;
            painter.addLine({wheel.x - std::cos(angle) * 4, wheel.y - std::sin(angle) * 4},
                            {wheel.x + std::cos(angle) * 4, wheel.y + std::sin(angle) * 4}, 0.5);
        }
        // The rim and the spokes share a gold fill at 0.85 brightness; the hub disc after it is
        // full gold.
        painter.fill(gold * 0.85);
        painter.addCircle(wheel, 0.9);
        painter.fill(gold);
    }
    // The axle joins both wheel centres and takes a darker gold fill.
    painter.addLine({101, 184}, {116, 184}, 0.8);
    painter.fill(gold * 0.6);
}

void OnceScene::drawSignpost(Painter& painter) const
{
    const Colour wood = rgb(150, 100, 60);
    // The post is 1.8 wide and 18 tall, shaded from its left side to its right.
    painter.addRectangle({163, 160, 1.8, 18});
    painter.fill(linear({163, 0}, {165, 0}, wood * 0.7, wood * 1.2));
    // The upper board points left with its tip at x 152, and the lower one points right with its
    // tip at x 176. Both overlap the post.
    const Point toCastle[] = {{152, 162}, {155, 159.5}, {166, 159.5}, {166, 164.5}, {155, 164.5}};
    const Point toVillage[] = {{176, 168}, {173, 165.5}, {162, 165.5}, {162, 170.5}, {173, 170.5}};
    painter.addPolygon(toCastle);
    painter.fill(linear({0, 159}, {0, 165}, wood * 1.35, wood * 0.9));
    painter.addPolygon(toVillage);
    painter.fill(linear({0, 165}, {0, 171}, rgb(200, 150, 90), wood * 0.8));
    // Scratched letters, only hinted at this size.
    for (double x = 156.5; x < 165; x += 2.2)
        painter.addLine({x, 162}, {x + 1.2, 162}, 0.6);
    // Dashes are spaced 2.2 apart. The upper board gets 156.5, 158.7, 160.9 and 163.1; this row
    // gives 164, 166.2, 168.4 and 170.6. All eight take the dark fill below.
    for (double x = 164; x < 172; x += 2.2)
        painter.addLine({x, 168}, {x + 1.2, 168}, 0.6);
    painter.fill(rgb(70, 40, 30));
    // A little fence behind the post.
    for (double x = 140; x < 192; x += 5)
        painter.addRectangle({x, 156, 1.4, 9});
    // The pickets run every 5 units from x 140 to 190, eleven in all. They and these two rails
    // from 138 to 192 share one fill.
    painter.addRectangle({138, 158, 54, 1.1});
    painter.addRectangle({138, 162, 54, 1.1});
    painter.fill(rgb(200, 170, 130), 0.9);
}

void OnceScene::drawMeadowDetails(Painter& painter) const
{
    // The fixed seed lays out the same flowers each render. Each of the 90 candidates uses three
    // draws before the skip test, and grassTuft uses more for each one drawn.
    Random random(71);
    const Colour petals[] = {rgb(255, 90, 110), rgb(255, 220, 80), rgb(190, 120, 255), rgb(255, 255, 255),
                             rgb(90, 180, 255)};
    for (int index = 0; index < 90; ++index) {
        const Point place{random.range(20, 192), random.range(150, 206)};
        const Colour petal = petals[static_cast<int>(random.range(0, 5))];
        // Size grows toward the viewer, from 0.8 at y 150 to 2.2 at y 206. For example, y 178
        // gives 0.8 + 0.5 × 1.4 = 1.5.
        const double size = 0.8 + (place.y - 150) / 56 * 1.4;
        // Skips the road and the river with a margin of 2. The box at x 92–140, y < 190 keeps
        // flowers off the coach and horse that drawCoach places there.
        if (onRoadOrRiver(place, 2) || (place.x > 92 && place.x < 140 && place.y < 190))
            continue;
        // The tuft sits just below the flower, so the bloom stands on its grass.
        grassTuft(painter, {place.x, place.y + size}, size * 2.2, rgb(70, 130, 60), random);
        flower(painter, place, size, petal, rgb(255, 230, 120));
    }
    // The fireflies are fixed points scattered over the hills and meadow, each drawn at the same
    // size and colour.
    const Point lights[] = {{40, 140}, {70, 138}, {150, 130}, {128, 160}, {22, 170}, {90, 192},
                            {170, 184}, {84, 150}, {112, 120}, {48, 176}};
    for (const Point& light : lights)
        firefly(painter, light, 1.1, rgb(230, 255, 120));
}
