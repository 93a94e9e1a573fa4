// One-bit glyphs of a font file drawn by GDI, in standard types only: the files that include it
// also see base's types, which <windows.h> would clash with.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/GlyphCache.h"

namespace gdi_glyphs {

// A glyph as GDI rasterises it, its bits held here.
struct GlyphBitmap : OneBitGlyph {
    std::vector<std::uint8_t> storage;
};

class Face {
public:
    // `fontFile` stays alive for the whole program: GDI reads it when it registers the font.
    // `familyName` is the family the file declares, in UTF-16.
    Face(std::span<const unsigned char> fontFile, const wchar_t* familyName, bool bold, int pixelSize);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool IsOpen() const;
    // The text cell above and below the baseline, worked out from the font's own tables the way
    // FreeType does at this pixel size, so that both platforms lay text out alike.
    int Ascent() const;
    int Descent() const;
    // False when GDI cannot give the glyph; `glyph` then stays empty.
    bool Render(char32_t codePoint, GlyphBitmap& glyph) const;

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    int m_ascent = 0;
    int m_descent = 0;
};

}  // namespace gdi_glyphs
