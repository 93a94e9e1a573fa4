// Font: text in code page 1251 drawn one-bit and hinted, by FreeType on Linux and GDI on Windows.
#pragma once

#include <memory>
#include <string>

#include "platform/base/Types.h"

class GlyphCache;
class Image;

class Font {
public:
    enum class Weight { Regular, Bold };
    // The dialog font: Liberation Sans Regular at 11 pixels times the scale factor, rounded.
    static const Font& Default();
    static const Font& DefaultBold();
    // Opens a font file at a pixel size; asserts with the path when it cannot be used.
    Font(const std::string& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int Ascent() const;
    int Height() const;  // the height of a text cell, what GetTextExtentPoint32 reports
    SIZE Measure(const char* cp1251Text, int length) const;
    // Draws with the text cell's top-left at (x, y), only inside clip (target pixels).
    void Draw(Image& target, int x, int y, const char* cp1251Text, int length, std::uint32_t argb,
              const RECT& clip) const;

private:
    std::unique_ptr<GlyphCache> m_glyphs;  // the platform's rasteriser behind the shared cache
};

// Finds a font file: on Linux the usual Debian path first, then fontconfig, checked for Cyrillic;
// on Windows the name of a font the program carries.
std::string FindFontFile(const char* family, Font::Weight weight);
