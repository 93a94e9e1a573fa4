// A picture described in scene coordinates, which can be rendered at any size.
#pragma once

#include "Canvas.h"
#include "Painter.h"

class Scene {
public:
    virtual ~Scene() = default;
    virtual void draw(Painter& painter) const = 0;
};

// Draws the scene area onto a canvas of the given size, supersampled for smooth edges.
Canvas render(const Scene& scene, Rectangle area, int width, int height);
