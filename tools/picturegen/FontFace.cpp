// FreeType glue: opens a face and lays out one line of glyphs into a mask.
#include "FontFace.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

FontFace::FontFace(const std::string& path)
{
    if (FT_Init_FreeType(&library_) != 0)
        throw std::runtime_error("FreeType could not be initialised");
    // A failed face load frees the library here, because the destructor does not run when the
    // constructor throws.
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        FT_Done_FreeType(library_);
        throw std::runtime_error("cannot open font " + path);
    }
}

FontFace::~FontFace()
{
    // The face is released before the library that owns it.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

RenderedText FontFace::render(std::u32string_view text, int pixelSize, int padding, int extraSpacing) const
{
    // A width of 0 tells FreeType to use the same value as the height.
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error("font size not available");

    // First pass: place the glyphs along the pen and find the ink's extent.
    struct PlacedGlyph {
        int left;
        int top;
        int width;
        int rows;
        std::vector<unsigned char> pixels;
    };
    std::vector<PlacedGlyph> glyphs;
    int pen = 0;
    int inkLeft = INT_MAX;
    int inkRight = INT_MIN;
    int inkTop = INT_MAX;
    int inkBottom = INT_MIN;
    FT_UInt previous = 0;
    for (char32_t character : text) {
        const FT_UInt index = FT_Get_Char_Index(face_, character);
        // Kerning is skipped for the first character and after a character whose glyph index is 0.
        if (previous != 0 && FT_HAS_KERNING(face_)) {
            FT_Vector kerning;
            if (FT_Get_Kerning(face_, previous, index, FT_KERNING_DEFAULT, &kerning) == 0)
                pen += static_cast<int>(kerning.x >> 6);
        }
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0)
            throw std::runtime_error("glyph could not be rendered");
        const FT_GlyphSlot slot = face_->glyph;
        // bitmap_top counts upward from the baseline, so negating it puts the baseline at y 0 with
        // y growing downward.
        PlacedGlyph placed{pen + slot->bitmap_left, -slot->bitmap_top, static_cast<int>(slot->bitmap.width),
                           static_cast<int>(slot->bitmap.rows), {}};
        for (int row = 0; row < placed.rows; ++row)
            for (int column = 0; column < placed.width; ++column)
                placed.pixels.push_back(slot->bitmap.buffer[row * slot->bitmap.pitch + column]);
        // Glyphs with no bitmap, such as spaces, still advance the pen but do not widen the ink
        // box, so trailing spacing never enlarges the mask.
        if (placed.width > 0 && placed.rows > 0) {
            inkLeft = std::min(inkLeft, placed.left);
            inkRight = std::max(inkRight, placed.left + placed.width);
            inkTop = std::min(inkTop, placed.top);
            inkBottom = std::max(inkBottom, placed.top + placed.rows);
        }
        glyphs.push_back(std::move(placed));
        pen += static_cast<int>(slot->advance.x >> 6) + extraSpacing;
        previous = index;
    }
    // Empty text, or text made only of blank glyphs, leaves the ink box inverted.
    if (inkLeft > inkRight)
        throw std::runtime_error("text has no ink");

    // Second pass: copy the glyph coverage into a mask around the ink.
    RenderedText result{Mask(inkRight - inkLeft + 2 * padding, inkBottom - inkTop + 2 * padding), 0, 0, 0, 0, 0};
    // The shifts move the ink's top-left to (padding, padding). For example, ink spanning x -1 to
    // 40 with padding 4 gives a mask 49 wide.
    const int shiftX = padding - inkLeft;
    const int shiftY = padding - inkTop;
    for (const PlacedGlyph& glyph : glyphs)
        for (int row = 0; row < glyph.rows; ++row)
            for (int column = 0; column < glyph.width; ++column) {
                double& cover = result.mask.at(glyph.left + column + shiftX, glyph.top + row + shiftY);
                // Overlapping glyphs add their coverage, capped at full.
                cover = std::min(1.0, cover + glyph.pixels[row * glyph.width + column] / 255.0);
            }
    // Row shiftY is the baseline: ink reaching 30 above the baseline with padding 4 puts the
    // baseline at row 34.
    result.baseline = shiftY;
    result.inkLeft = padding;
    result.inkTop = padding;
    result.inkRight = padding + inkRight - inkLeft;
    result.inkBottom = padding + inkBottom - inkTop;
    return result;
}
