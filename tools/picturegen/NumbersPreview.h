// The preview of the numbers mode: a solved board of numbered tiles in the classic grey 3-D look.
#pragma once

#include "Canvas.h"

class NumbersPreview {
public:
    static constexpr int width = 210;
    static constexpr int height = 226;

    // The preview at `density` pixels for each of its pixels at factor 1.
    Canvas make(int density) const;
};
