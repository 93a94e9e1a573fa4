// Rendering of scenes: draw large, then average down.
#include "Scene.h"

Canvas render(const Scene& scene, Rectangle area, int width, int height)
{
    // Four by four samples per pixel smooth every edge without any per-shape anti-aliasing.
    constexpr int supersampling = 4;
    Canvas large(width * supersampling, height * supersampling);
    Painter painter(large, area);
    scene.draw(painter);
    return large.downsampled(supersampling);
}
