// "Once": a fairy-tale evening, a castle on a hill, a dragon in the sky, a coach on the road.
#pragma once

#include "Noise.h"
#include "Scene.h"

#include <span>

// Drawn in board coordinates (180 × 196, tiles of 45 × 49) with every cell given its own landmark.
class OnceScene : public Scene {
public:
    OnceScene();
    void draw(Painter& painter) const override;

private:
    // OnceSky.cpp
    void drawSky(Painter& painter) const;
    void drawStars(Painter& painter) const;
    void drawMoon(Painter& painter) const;
    void drawClouds(Painter& painter) const;
    void drawShootingStar(Painter& painter) const;
    void drawSunset(Painter& painter) const;
    void drawBirds(Painter& painter) const;
    // OnceCastle.cpp
    void drawCastle(Painter& painter) const;
    void drawTower(Painter& painter, double centreX, double top, double bottom, double halfWidth, double roofHeight,
                   Colour roof) const;
    void drawDragon(Painter& painter) const;
    // OnceCountry.cpp
    void drawMountains(Painter& painter) const;
    void drawHills(Painter& painter) const;
    void drawWater(Painter& painter) const;
    void drawRoad(Painter& painter) const;
    void drawWoods(Painter& painter) const;
    void drawWindmill(Painter& painter) const;
    void drawInn(Painter& painter) const;
    // OnceForeground.cpp
    void drawOak(Painter& painter) const;
    void drawCoach(Painter& painter) const;
    void drawSwan(Painter& painter) const;
    void drawSignpost(Painter& painter) const;
    void drawMeadowDetails(Painter& painter) const;

    // The road and the river are shared by several drawings, which keep off them.
    static std::span<const Point> roadPath();
    static std::span<const Point> riverPath();
    static bool onRoadOrRiver(Point point, double clearance);

    Noise noise_;
};
