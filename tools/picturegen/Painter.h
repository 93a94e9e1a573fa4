// Draws shapes given in scene coordinates onto a canvas: polygons, ellipses, strokes, per-pixel shading.
#pragma once

#include "Canvas.h"
#include "Mask.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

struct Point {
    double x = 0;
    double y = 0;
};

struct Rectangle {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

using Paint = std::function<Colour(Point)>;
using Shader = std::function<Rgba(Point)>;

// Shapes are added to a pending outline and then filled once, so overlapping parts of one
// shape (the joints of a stroke, say) never blend twice.
class Painter {
public:
    // The scene rectangle `area` is mapped onto the whole canvas.
    Painter(Canvas& canvas, Rectangle area);

    void addPolygon(std::span<const Point> points);
    void addEllipse(Point centre, double radiusX, double radiusY, double rotation = 0);
    void addCircle(Point centre, double radius) { addEllipse(centre, radius, radius); }
    void addRectangle(Rectangle rectangle);
    void addLine(Point from, Point to, double width);
    void addPolyline(std::span<const Point> points, double width);
    void addTaperedPolyline(std::span<const Point> points, double startWidth, double endWidth);

    void fill(const Paint& paint, double alpha = 1, BlendMode mode = BlendMode::Normal);
    void fill(Colour colour, double alpha = 1, BlendMode mode = BlendMode::Normal);

    // Calls the shader for every pixel of the area: for skies, glows, fog and light.
    void shade(Rectangle area, const Shader& shader, BlendMode mode = BlendMode::Normal);
    // Blends a coverage mask whose top-left lands on the given canvas pixel.
    void fillMask(const Mask& mask, int canvasLeft, int canvasTop, const Paint& paint, double alpha = 1);

    Point toScene(double canvasX, double canvasY) const;
    double sceneUnitsPerPixel() const { return 1.0 / scaleX_; }

private:
    Point toCanvas(Point scene) const;
    void rasterise(std::span<const Point> canvasPoints);
    void markRow(int y, int fromX, int toX);

    Canvas& canvas_;
    Rectangle area_;
    double scaleX_;
    double scaleY_;
    std::vector<std::uint8_t> coverage_;
    int dirtyLeft_;
    int dirtyTop_;
    int dirtyRight_;
    int dirtyBottom_;
};

// A closed outline of `count` points on an ellipse, for shapes that are built from arcs.
std::vector<Point> ellipsePoints(Point centre, double radiusX, double radiusY, int count,
                                 double rotation = 0);
