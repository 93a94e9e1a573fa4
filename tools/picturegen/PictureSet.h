// One picture of the picture modes: its sixteen pieces, its preview, and the checks that they fit.
#pragma once

#include "Canvas.h"
#include "OutputWriter.h"
#include "Scene.h"

#include <array>
#include <string>
#include <vector>

struct BitmapEntry {
    int id;
    int width;
    int height;
};

class PictureSet {
public:
    PictureSet(std::string name, const Scene& scene, std::array<BitmapEntry, 16> pieces, BitmapEntry preview);

    // Renders, cuts and writes every bitmap of the set at `density` pixels for each pixel at
    // factor 1; throws when the pieces do not join, or (at density 1) are too alike.
    void generate(const OutputWriter& output, int density) const;

private:
    // What a tile shows of a piece: the cell-sized middle that the centred image puts in view.
    static Canvas visiblePart(const Canvas& piece, int density);
    void checkVariety(const std::vector<Canvas>& visibleParts) const;

    std::string name_;
    const Scene& scene_;
    std::array<BitmapEntry, 16> pieces_;
    BitmapEntry preview_;
};
