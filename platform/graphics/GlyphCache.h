// A font's glyphs as runs of set pixels, cached per code page 1251 byte: what the fonts of both
// platforms share. Each platform's rasteriser (FreeType, GDI) gives the one-bit bitmaps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A glyph rasterised one bit a pixel: rows of `pitch` bytes, the leftmost pixel in the high bit.
struct OneBitGlyph {
    int advance = 0;  // pixels to the next pen position
    int left = 0;     // from the pen to the first column
    int top = 0;      // rows above the baseline
    int width = 0;
    int rows = 0;
    int pitch = 0;
    const std::uint8_t* bits = nullptr;
};

class GlyphCache {
public:
    // A horizontal stretch of set pixels of a glyph, relative to the pen on the baseline.
    struct Run {
        std::int16_t dy = 0;
        std::int16_t x = 0;
        std::int16_t length = 0;
    };
    struct Glyph {
        bool loaded = false;
        int advance = 0;
        int top = 0;     // rows above the baseline
        int bottom = 0;  // rows below the baseline
        std::vector<Run> runs;
    };

    GlyphCache() = default;
    virtual ~GlyphCache() = default;
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Rasterised on first use: a dialog needs a few dozen of the 256.
    const Glyph& GlyphOf(unsigned char cp1251Byte);
    // The text cell from the font's own figures at its pixel size, widened where a capital or a
    // letter with a descender ("Ау") would not fit, so that centred text never loses a row.
    void SetCell(int ascent, int descent);
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }

protected:
    // False when the platform cannot give the glyph; the glyph then stays empty.
    virtual bool Rasterize(char32_t codePoint, OneBitGlyph& glyph) = 0;

private:
    std::array<Glyph, 256> m_glyphs;
    int m_ascent = 0;
    int m_descent = 0;
};
