// A TrueType font opened with FreeType that renders lines of text into coverage masks.
#pragma once

#include "Mask.h"

#include <string>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H

// Text rendered into a mask, with where the baseline and the ink sit inside it.
struct RenderedText {
    Mask mask;
    int baseline = 0;
    int inkLeft = 0;
    int inkTop = 0;
    int inkRight = 0;
    int inkBottom = 0;
};

class FontFace {
public:
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Renders one line at the given pixel size, with `padding` empty pixels on every side
    // so that outlines and shadows have room. `extraSpacing` widens every advance.
    RenderedText render(std::u32string_view text, int pixelSize, int padding, int extraSpacing = 0) const;

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};
