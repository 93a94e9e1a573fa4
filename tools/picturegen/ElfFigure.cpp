// The elf archer of "Elf", seen from the side, drawing a bow with a glowing arrow.
#include "ElfScene.h"

#include "SceneKit.h"

#include <cmath>
#include <vector>

using namespace sceneKit;

namespace {

const Colour skin = rgb(252, 218, 186);
const Colour tunic = rgb(46, 160, 96);
const Colour leather = rgb(140, 86, 50);
const Colour hair = rgb(250, 236, 170);

}

// Parts are painted back to front: cloak and quiver, then legs and boots, the tunic, hair and
// head, and finally drawBow. Each later part covers the earlier ones where they overlap, so moving
// a block changes what shows through.
void ElfScene::drawElf(Painter& painter) const
{
    // The cloak flows behind, lit along its edge by the lanterns.
    const Point cloak[] = {{104, 94}, {110, 96}, {118, 116}, {126, 146}, {121, 150}, {112, 146}, {106, 130}};
    painter.addPolygon(cloak);
    // The gradient runs from the cloak's top corner at (104, 94) to just past its hem near (126,
    // 150), so the cloak darkens toward the bottom.
    painter.fill(linear({104, 94}, {126, 150}, rgb(40, 90, 110), rgb(20, 40, 70)));
    const Point cloakEdge[] = {{110, 96}, {118, 116}, {126, 146}};
    // The lit edge follows only the three outer vertices of the cloak, the side that faces away
    // from the body.
    painter.addPolyline(cloakEdge, 0.8);
    painter.fill(rgb(255, 200, 120), 0.6);

    // The quiver on the back, with fletched arrows showing.
    const Point quiver[] = {{105, 97}, {110, 93}, {118, 114}, {113, 117}};
    painter.addPolygon(quiver);
    // Both gradient points have y = 0, so the colour changes only along x, from light at x 105 to
    // dark at x 118. The boots, tunic and bow use the same horizontal-only gradient.
    painter.fill(linear({105, 0}, {118, 0}, leather * 1.2, leather * 0.6));
    for (int arrow = 0; arrow < 3; ++arrow) {
        // Each arrow moves 1.4 right and 0.5 up, which puts the notches at (107.5, 93.5), (108.9,
        // 93) and (110.3, 92.5), just above the quiver mouth.
        const Point notch{107.5 + arrow * 1.4, 93.5 - arrow * 0.5};
        painter.addLine(notch, {notch.x - 1.5, notch.y - 5}, 0.5);
        painter.fill(rgb(220, 200, 160));
        // The feather triangle starts where the shaft ends, 1.5 left of and 5 above the notch.
        const Point feather[] = {{notch.x - 1.5, notch.y - 5}, {notch.x - 2.9, notch.y - 7.5}, {notch.x - 0.6, notch.y - 6.3}};
        painter.addPolygon(feather);
        // Only the middle arrow (arrow == 1) gets a red feather; the other two are white.
        painter.fill(arrow == 1 ? rgb(255, 90, 90) : rgb(250, 250, 250));
    }

    // Legs in a firm stance, booted.
    const Point backLeg[] = {{103, 130}, {107, 152}, {110, 172}};
    // The back leg is drawn first and darker so that the front leg, filled afterwards, overlaps
    // it. Both legs taper from about 5 at the hip to about 3.5 at the ankle.
    painter.addTaperedPolyline(backLeg, 5, 3.4);
    painter.fill(rgb(60, 52, 70));
    const Point frontLeg[] = {{98, 130}, {93, 152}, {88, 172}};
    painter.addTaperedPolyline(frontLeg, 5.4, 3.6);
    painter.fill(rgb(80, 70, 92));
    const Point backBoot[] = {{107.5, 156}, {111.8, 156}, {112, 174}, {113, 176}, {105, 176}, {108, 172}};
    painter.addPolygon(backBoot);
    painter.fill(leather * 0.8);
    const Point frontBoot[] = {{90.5, 156}, {95, 157}, {91, 173}, {91.5, 176}, {82, 176}, {86, 173}};
    painter.addPolygon(frontBoot);
    painter.fill(linear({86, 0}, {95, 0}, leather * 1.3, leather * 0.8));
    // Both boot-top bands are added before one gold fill.
    painter.addLine({90.6, 157}, {95, 158}, 0.8);
    painter.addLine({107.3, 157}, {111.9, 157}, 0.8);
    painter.fill(rgb(230, 190, 90));

    // The tunic, belted, with a short flared skirt.
    const Point body[] = {{95, 96}, {107, 95}, {107, 122}, {111, 137}, {92, 137}, {96, 122}};
    painter.addPolygon(body);
    painter.fill(textured(linear({94, 0}, {110, 0}, tunic * 1.3, tunic * 0.6), noise_, 1, 0.08));
    // The hem zigzags between y 137 and 135 in steps of 3 across x 92 to 111, so its ends meet the
    // skirt's lower corners in the body polygon.
    const Point hem[] = {{92, 137}, {95, 135}, {98, 137}, {101, 135}, {104, 137}, {107, 135}, {111, 137}};
    painter.addPolyline(hem, 0.7);
    painter.fill(rgb(240, 210, 110));
    painter.addRectangle({95.5, 120, 11.8, 2.6});
    painter.fill(leather);
    painter.addRectangle({99.6, 119.7, 3, 3.2});
    painter.fill(rgb(255, 220, 100));
    const Point collar[] = {{97, 95.5}, {101, 100}, {105, 95.2}};
    painter.addPolyline(collar, 0.7);
    painter.fill(rgb(240, 210, 110));

    // Hair falls behind the head and down the back.
    const Point hairBack[] = {{97, 79}, {104, 78}, {107, 84}, {108, 96}, {111, 106}, {105, 104}, {103, 94}, {99, 88}};
    // The back hair is painted before the head, so only the parts beyond the head outline and down
    // the back stay visible.
    painter.addPolygon(hairBack);
    painter.fill(linear({100, 78}, {110, 106}, hair, rgb(200, 160, 90)));
    // Head in profile, facing left along the arrow.
    painter.addRectangle({98.5, 88, 3.6, 8});
    painter.fill(skin * 0.88);
    painter.addEllipse({100.5, 84}, 5, 5.6);
    // The highlight centre (98, 83) lies left of the head centre (100.5, 84), which brightens the
    // side facing the arrow.
    painter.fill(radial({98, 83}, 7, skin, skin * 0.85));
    // The nose reaches x 94.4, past the head's left edge at 95.5, and this is what turns the
    // profile to face left.
    const Point nose[] = {{95.8, 83}, {94.4, 86}, {96.2, 86.2}};
    painter.addPolygon(nose);
    painter.fill(skin);
    const Point fringe[] = {{95, 81}, {97, 77.8}, {102, 77.4}, {106, 80}, {105.5, 86}, {103, 82}, {99, 81.6}};
    painter.addPolygon(fringe);
    painter.fill(linear({95, 78}, {106, 84}, hair * 1.05, rgb(220, 180, 100)));
    const Point ear[] = {{102.6, 84.6}, {108.8, 78.6}, {104.6, 87.4}};
    painter.addPolygon(ear);
    painter.fill(skin * 0.95);
    painter.addCircle({97.6, 83.6}, 0.65);
    painter.fill(rgb(30, 80, 60));
    painter.addLine({96.4, 82.2}, {98.6, 82}, 0.35);
    painter.fill(rgb(150, 110, 60));
    painter.addLine({95.6, 88.2}, {97.2, 88.2}, 0.35);
    painter.fill(rgb(200, 110, 110));
    // A circlet of silver leaves.
    painter.addPolyline(std::vector<Point>{{95.6, 80.2}, {100, 79.4}, {105.6, 80.6}}, 0.6);
    painter.fill(rgb(220, 240, 255));
    // The last argument tilts the leaf ellipse, the same way the fern leaves take their leafAngle.
    painter.addEllipse({96.2, 79.6}, 1.1, 0.5, -0.5);
    painter.fill(rgb(140, 230, 170));

    // The bow is drawn last so that the bow, the arms and the arrow lie over the body.
    drawBow(painter);
}

void ElfScene::drawBow(Painter& painter) const
{
    // The grip is where the front hand holds the bow, and the nock is where the string and the
    // arrow meet at the drawing hand.
    const Point grip{70, 99};
    const Point nock{97, 90};
    // The bow, bent by the drawn string.
    std::vector<Point> limb;
    // There are 25 samples with t running from -1 to 1. x = 70 + 6.5t² + 1.5t⁴ bows the limbs
    // rightward toward the archer: at t = ±1, x = 78 and y = 99 ± 32, so the tips sit at (78, 67)
    // and (78, 131), and at t = 0 the curve passes through the grip.
    for (int step = 0; step <= 24; ++step) {
        const double t = step / 12.0 - 1;
        limb.push_back({grip.x + 6.5 * t * t + 1.5 * t * t * t * t, grip.y + 32 * t});
    }
    const Point topTip = limb.front();
    const Point bottomTip = limb.back();
    // Running the string through the nock makes the V-shape of the drawn-back string.
    const Point string[] = {topTip, nock, bottomTip};
    painter.addPolyline(string, 0.35);
    painter.fill(rgb(240, 240, 230));
    // The upper limb takes indices 0–12 and the lower limb 12–24, so both share the grip point.
    // Each is thickest (2.2) there and thins to 0.9 at its tip.
    std::vector<Point> upper(limb.begin(), limb.begin() + 13);
    std::vector<Point> lower(limb.begin() + 12, limb.end());
    painter.addTaperedPolyline(upper, 0.9, 2.2);
    painter.addTaperedPolyline(lower, 2.2, 0.9);
    painter.fill(linear({grip.x - 2, 0}, {grip.x + 8, 0}, rgb(255, 220, 140), rgb(150, 90, 40)));
    // Glowing runes along the bow.
    for (int rune : {4, 8, 16, 20}) {
        glow(painter, limb[static_cast<std::size_t>(rune)], 2.6, rgb(120, 255, 220), 0.7);
    }

    // The arms: the left holds the bow out, the right draws the string back to the cheek.
    const Point frontArm[] = {{98, 97}, {85, 98}, {73, 99}};
    // The arm ends at x 73, and the hand circle at 71.6 then covers the grip at 70.
    painter.addTaperedPolyline(frontArm, 3.6, 2.4);
    painter.fill(linear({0, 96}, {0, 101}, tunic * 1.2, tunic * 0.7));
    painter.addCircle({71.6, 99}, 1.9);
    painter.fill(skin);
    // The drawing arm bends back at the elbow (111, 93) and comes forward to the hand, whose
    // circle at (98, 90.4) sits beside the nock at (97, 90).
    const Point backArm[] = {{105, 97}, {111, 93}, {104, 90.6}, {98.5, 90.4}};
    painter.addTaperedPolyline(backArm, 3.6, 2.2);
    painter.fill(linear({0, 90}, {0, 98}, tunic * 1.25, tunic * 0.75));
    painter.addCircle({98, 90.4}, 1.8);
    painter.fill(skin);

    // The arrow, its head glowing with elven light.
    const Point tip{53, 104.5};
    // The shaft stops 2 short of the tip, at (55, 103.9), so the head polygon covers its end.
    painter.addLine(nock, {tip.x + 2, tip.y - 0.6}, 0.6);
    painter.fill(rgb(230, 210, 170));
    const Point fletching[] = {{nock.x - 1, nock.y + 0.3}, {nock.x + 3, nock.y - 2}, {nock.x + 1.6, nock.y + 0.2},
                               {nock.x + 3, nock.y + 2}, {nock.x - 1, nock.y + 0.6}};
    painter.addPolygon(fletching);
    painter.fill(rgb(255, 90, 90));
    // The glow is painted before the head so that the head stays crisp on top of it.
    glow(painter, tip, 10, rgb(120, 255, 240), 0.7);
    // The barbs at tip.x + 4.4 and + 3.8 point back along the shaft toward the archer.
    const Point head[] = {{tip.x, tip.y}, {tip.x + 4.4, tip.y - 3}, {tip.x + 3, tip.y - 0.7}, {tip.x + 3.8, tip.y + 1.8}};
    painter.addPolygon(head);
    painter.fill(rgb(230, 255, 255));
}
