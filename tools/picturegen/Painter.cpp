// Scanline rasterisation of scene shapes into a coverage buffer, then blending with a paint.
#include "Painter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

// Scales are canvas pixels per scene unit: a 400-pixel canvas over an area 100 wide gives scaleX_
// 4. The dirty box starts inverted, with left past the right edge and right at -1, so the first
// marked row sets it and fill walks no pixels while nothing is pending.
Painter::Painter(Canvas& canvas, Rectangle area)
    : canvas_(canvas),
      area_(area),
      scaleX_(canvas.width() / area.width),
      scaleY_(canvas.height() / area.height),
      coverage_(static_cast<std::size_t>(canvas.width()) * canvas.height(), 0),
      dirtyLeft_(canvas.width()),
      dirtyTop_(canvas.height()),
      dirtyRight_(-1),
      dirtyBottom_(-1)
{
}

Point Painter::toCanvas(Point scene) const
{
    return Point{(scene.x - area_.left) * scaleX_, (scene.y - area_.top) * scaleY_};
}

// This is the inverse of toCanvas; fill and shade pass pixel centres (x + 0.5) here, so paints are
// sampled in scene units.
Point Painter::toScene(double canvasX, double canvasY) const
{
    return Point{canvasX / scaleX_ + area_.left, canvasY / scaleY_ + area_.top};
}

// Coverage is set to 1, not added to, so a pixel touched by several shapes before the next fill is
// blended once. Spans off the canvas are clipped, and a span left empty changes nothing.
void Painter::markRow(int y, int fromX, int toX)
{
    fromX = std::max(fromX, 0);
    toX = std::min(toX, canvas_.width() - 1);
    if (y < 0 || y >= canvas_.height() || fromX > toX)
        return;
    std::fill_n(coverage_.begin() + static_cast<std::ptrdiff_t>(y) * canvas_.width() + fromX,
                toX - fromX + 1, std::uint8_t{1});
    dirtyLeft_ = std::min(dirtyLeft_, fromX);
    dirtyRight_ = std::max(dirtyRight_, toX);
    dirtyTop_ = std::min(dirtyTop_, y);
    dirtyBottom_ = std::max(dirtyBottom_, y);
}

void Painter::rasterise(std::span<const Point> points)
{
    // Non-zero winding, sampled at pixel centres.
    if (points.size() < 3)
        return;
    double minimumY = points[0].y;
    double maximumY = points[0].y;
    for (const Point& point : points) {
        minimumY = std::min(minimumY, point.y);
        maximumY = std::max(maximumY, point.y);
    }
    // Rows are limited to those the outline can reach and to the canvas, so no row outside either
    // is sampled.
    const int firstRow = std::max(0, static_cast<int>(std::floor(minimumY)));
    const int lastRow = std::min(canvas_.height() - 1, static_cast<int>(std::ceil(maximumY)));
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double sampleY = row + 0.5;
        crossings.clear();
        for (std::size_t index = 0; index < points.size(); ++index) {
            const Point& a = points[index];
            const Point& b = points[(index + 1) % points.size()];
            // An edge counts only when its ends lie on opposite sides of the sample line, with an
            // end exactly on the line grouped with the smaller side. Horizontal edges never count,
            // a vertex on the line counts once, and the division below never has a zero divisor.
            if ((a.y <= sampleY) == (b.y <= sampleY))
                continue;
            const double x = a.x + (sampleY - a.y) / (b.y - a.y) * (b.x - a.x);
            // Edges going toward larger y add 1 to the winding and the others subtract 1, so
            // overlapping parts of a self-crossing outline stay filled while the sum is not zero.
            crossings.push_back({x, a.y < b.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& left, const Crossing& right) { return left.x < right.x; });
        int winding = 0;
        for (std::size_t index = 0; index + 1 < crossings.size(); ++index) {
            winding += crossings[index].direction;
            if (winding == 0)
                continue;
            // A pixel is filled when its centre lies at or after the left crossing and before the
            // right one. Crossings at 2.3 and 5.7 give fromX ceil(1.8) = 2 and toX ceil(5.2) - 1 =
            // 5, whose centres 2.5 and 5.5 both lie inside.
            const int fromX = static_cast<int>(std::ceil(crossings[index].x - 0.5));
            const int toX = static_cast<int>(std::ceil(crossings[index + 1].x - 0.5)) - 1;
            markRow(row, fromX, toX);
        }
    }
}

// Shapes only mark coverage here, and nothing reaches the canvas until fill.
void Painter::addPolygon(std::span<const Point> points)
{
    std::vector<Point> canvasPoints;
    canvasPoints.reserve(points.size());
    for (const Point& point : points)
        canvasPoints.push_back(toCanvas(point));
    rasterise(canvasPoints);
}

std::vector<Point> ellipsePoints(Point centre, double radiusX, double radiusY, int count, double rotation)
{
    std::vector<Point> points;
    points.reserve(count);
    const double cosine = std::cos(rotation);
    const double sine = std::sin(rotation);
    for (int index = 0; index < count; ++index) {
        const double angle = 2 * std::numbers::pi * index / count;
        const double x = radiusX * std::cos(angle);
        const double y = radiusY * std::sin(angle);
        points.push_back({centre.x + x * cosine - y * sine, centre.y + x * sine + y * cosine});
    }
    return points;
}

void Painter::addEllipse(Point centre, double radiusX, double radiusY, double rotation)
{
    // The point count is twice the larger radius in pixels, kept between 12 and 256. A radius of
    // 10 scene units at scale 4 is 40 pixels and gives 80 points.
    const double sizeInPixels = std::max(radiusX * scaleX_, radiusY * scaleY_);
    const int count = std::clamp(static_cast<int>(sizeInPixels * 2), 12, 256);
    addPolygon(ellipsePoints(centre, radiusX, radiusY, count, rotation));
}

void Painter::addRectangle(Rectangle rectangle)
{
    const Point corners[] = {{rectangle.left, rectangle.top},
                             {rectangle.left + rectangle.width, rectangle.top},
                             {rectangle.left + rectangle.width, rectangle.top + rectangle.height},
                             {rectangle.left, rectangle.top + rectangle.height}};
    addPolygon(corners);
}

void Painter::addLine(Point from, Point to, double width)
{
    const Point points[] = {from, to};
    addTaperedPolyline(points, width, width);
}

void Painter::addPolyline(std::span<const Point> points, double width)
{
    addTaperedPolyline(points, width, width);
}

void Painter::addTaperedPolyline(std::span<const Point> points, double startWidth, double endWidth)
{
    if (points.empty())
        return;
    double totalLength = 0;
    for (std::size_t index = 1; index < points.size(); ++index)
        totalLength += std::hypot(points[index].x - points[index - 1].x, points[index].y - points[index - 1].y);
    double travelled = 0;
    // Width changes linearly with distance along the line. With zero total length, t stays 0 and
    // the start width is used.
    auto widthAt = [&](double distance) {
        const double t = totalLength > 0 ? distance / totalLength : 0;
        return startWidth + (endWidth - startWidth) * t;
    };
    // A circle at every point rounds the ends and the joins between segment quads. Because
    // coverage is only marked, these overlaps blend once.
    addCircle(points[0], startWidth / 2);
    for (std::size_t index = 1; index < points.size(); ++index) {
        const Point a = points[index - 1];
        const Point b = points[index];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double halfA = widthAt(travelled) / 2;
        travelled += length;
        const double halfB = widthAt(travelled) / 2;
        // Zero-length segments get no quad, which also avoids dividing by zero for the normal, but
        // they still get their end circle.
        if (length > 0) {
            const double normalX = -(b.y - a.y) / length;
            const double normalY = (b.x - a.x) / length;
            const Point quad[] = {{a.x + normalX * halfA, a.y + normalY * halfA},
                                  {b.x + normalX * halfB, b.y + normalY * halfB},
                                  {b.x - normalX * halfB, b.y - normalY * halfB},
                                  {a.x - normalX * halfA, a.y - normalY * halfA}};
            addPolygon(quad);
        }
        addCircle(b, halfB);
    }
}

// Only the dirty box is visited. Each covered pixel is blended with the paint at its centre and
// has its coverage cleared, and the box is reset afterwards, so the next shapes start from an
// empty outline.
void Painter::fill(const Paint& paint, double alpha, BlendMode mode)
{
    for (int y = dirtyTop_; y <= dirtyBottom_; ++y) {
        for (int x = dirtyLeft_; x <= dirtyRight_; ++x) {
            std::uint8_t& covered = coverage_[static_cast<std::size_t>(y) * canvas_.width() + x];
            if (!covered)
                continue;
            covered = 0;
            canvas_.blend(x, y, paint(toScene(x + 0.5, y + 0.5)), alpha, mode);
        }
    }
    dirtyLeft_ = canvas_.width();
    dirtyTop_ = canvas_.height();
    dirtyRight_ = -1;
    dirtyBottom_ = -1;
}

void Painter::fill(Colour colour, double alpha, BlendMode mode)
{
    fill([colour](Point) { return colour; }, alpha, mode);
}

void Painter::shade(Rectangle area, const Shader& shader, BlendMode mode)
{
    const Point topLeft = toCanvas({area.left, area.top});
    const Point bottomRight = toCanvas({area.left + area.width, area.top + area.height});
    // Floor and ceiling take in every pixel the area touches, including partly covered ones.
    // Shading neither uses nor clears pending coverage.
    const int left = std::max(0, static_cast<int>(std::floor(topLeft.x)));
    const int top = std::max(0, static_cast<int>(std::floor(topLeft.y)));
    const int right = std::min(canvas_.width() - 1, static_cast<int>(std::ceil(bottomRight.x)));
    const int bottom = std::min(canvas_.height() - 1, static_cast<int>(std::ceil(bottomRight.y)));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const Rgba result = shader(toScene(x + 0.5, y + 0.5));
            canvas_.blend(x, y, result.colour, result.alpha, mode);
        }
}

void Painter::fillMask(const Mask& mask, int canvasLeft, int canvasTop, const Paint& paint, double alpha)
{
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            // Mask cover scales the alpha, and pixels with no cover are skipped. Pending shapes
            // are neither used nor cleared.
            const double cover = mask.at(x, y);
            if (cover <= 0)
                continue;
            const int canvasX = canvasLeft + x;
            const int canvasY = canvasTop + y;
            canvas_.blend(canvasX, canvasY, paint(toScene(canvasX + 0.5, canvasY + 0.5)), cover * alpha,
                          BlendMode::Normal);
        }
}
