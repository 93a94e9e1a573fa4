// "Elf": an elf archer in a moonlit, glowing forest with a waterfall and a tree house.
#pragma once

#include "Noise.h"
#include "Scene.h"

// Drawn in board coordinates (180 × 196, tiles of 45 × 49) with every cell given its own landmark.
class ElfScene : public Scene {
public:
    ElfScene();
    void draw(Painter& painter) const override;

private:
    // ElfBackdrop.cpp
    void drawSky(Painter& painter) const;
    void drawDistantTrees(Painter& painter) const;
    void drawMoonbeams(Painter& painter) const;
    void drawCanopy(Painter& painter) const;
    void drawOwl(Painter& painter) const;
    void drawButterfly(Painter& painter) const;
    // ElfWoods.cpp
    void drawWaterfall(Painter& painter) const;
    void drawGround(Painter& painter) const;
    void drawMushrooms(Painter& painter) const;
    void drawFerns(Painter& painter) const;
    void drawRabbit(Painter& painter) const;
    void drawFireflies(Painter& painter) const;
    // ElfTreeHouse.cpp
    void drawTreeHouse(Painter& painter) const;
    // ElfFigure.cpp
    void drawElf(Painter& painter) const;
    void drawBow(Painter& painter) const;

    Noise noise_;
};
