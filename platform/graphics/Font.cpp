// Font: measuring and drawing text from a glyph cache, the same on every platform; the glyphs come
// from FreeType (FontThroughFreeType.cpp) or GDI (FontThroughGdi.cpp).
#include "platform/graphics/Font.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/base/CString.h"
#include "platform/base/Image.h"
#include "platform/base/Scale.h"
#include "platform/graphics/GlyphCache.h"

// Rasterises a byte the first time it is asked for. loaded is set before rasterising, so a byte
// that fails to rasterise stays an empty glyph and is not tried again. The one-bit bitmap becomes
// horizontal runs of set pixels, each stored with its row relative to the baseline (row - top,
// negative above it), its start x and its length.
[[gnu::hot]] const GlyphCache::Glyph& GlyphCache::GlyphOf(unsigned char cp1251Byte) {
    Glyph& glyph = m_glyphs[cp1251Byte];
    if (glyph.loaded) {
        return glyph;
    }
    glyph.loaded = true;
    OneBitGlyph bitmap;
    if (!Rasterize(CodePointFromCp1251(cp1251Byte), bitmap)) {
        return glyph;
    }
    glyph.advance = bitmap.advance;
    glyph.top = bitmap.top;
    glyph.bottom = bitmap.rows - bitmap.top;
    for (int row = 0; row < bitmap.rows; ++row) {
        const std::uint8_t* bits = bitmap.bits + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        int column = 0;
        while (column < bitmap.width) {
            // Bits are packed most significant first: column 10 is in byte 1 under mask 0x80 >> 2,
            // that is 0x20.
            if ((bits[column / 8] & (0x80 >> (column % 8))) == 0) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < bitmap.width && (bits[column / 8] & (0x80 >> (column % 8))) != 0) {
                ++column;
            }
            glyph.runs.push_back(Run{static_cast<std::int16_t>(row - bitmap.top),
                                     static_cast<std::int16_t>(bitmap.left + start),
                                     static_cast<std::int16_t>(column - start)});
        }
    }
    return glyph;
}

// Starts from the metrics the rasteriser gives, then grows the ascent and descent to fit the tops
// and bottoms of the two bytes listed.
void GlyphCache::SetCell(int ascent, int descent) {
    m_ascent = ascent;
    m_descent = descent;
    // Accents above capitals may rise past the cell, as they do in the classic dialog font.
    for (const unsigned char byte : {0xC0, 0xF3}) {  // А у
        const Glyph& glyph = GlyphOf(byte);
        m_ascent = std::max(m_ascent, glyph.top);
        m_descent = std::max(m_descent, glyph.bottom);
    }
}

namespace {

// The dialog font at the current factor's size; each size is opened once and kept.
[[gnu::hot]] const Font& DialogFont(Font::Weight weight) {
    // The fonts are kept per pixel size and weight. After a scale change the old size stays in the
    // map, and std::map nodes never move, so references handed out earlier stay valid.
    static std::map<std::pair<int, Font::Weight>, std::unique_ptr<Font>> fonts;
    const int pixelSize = scale::FontPixels();
    std::unique_ptr<Font>& font = fonts[{pixelSize, weight}];
    if (!font) {
        font = std::make_unique<Font>(FindFontFile("Liberation Sans", weight), pixelSize);
    }
    return *font;
}

}  // namespace

[[gnu::hot]] const Font& Font::Default() { return DialogFont(Weight::Regular); }

const Font& Font::DefaultBold() { return DialogFont(Weight::Bold); }

Font::~Font() = default;

int Font::Ascent() const {
    return m_glyphs->Ascent();
}

// Height is ascent plus descent as widened by SetCell.
[[gnu::hot]] int Font::Height() const {
    return m_glyphs->Ascent() + m_glyphs->Descent();
}

// The width is the sum of the advances. The height is always the cell height, even for empty text,
// whose width is 0.
SIZE Font::Measure(const char* cp1251Text, int length) const {
    int width = 0;
    for (int index = 0; index < length; ++index) {
        width += m_glyphs->GlyphOf(static_cast<unsigned char>(cp1251Text[index])).advance;
    }
    return SIZE{width, Height()};
}

// The clip is narrowed to the target's bounds again, since Font::Draw may be given any clip.
[[gnu::hot]] void Font::Draw(Image& target, int x, int y, const char* cp1251Text, int length, std::uint32_t argb,
                             const RECT& clip) const {
    const int left = std::max(clip.left, 0);
    const int top = std::max(clip.top, 0);
    const int right = std::min(clip.right, target.Width());
    const int bottom = std::min(clip.bottom, target.Height());
    if (left >= right || top >= bottom) {
        return;
    }
    const int baseline = y + m_glyphs->Ascent();
    int pen = x;
    // Stops once the pen passes the right edge of the clip. Glyphs left of the clip still move the
    // pen.
    for (int index = 0; index < length && pen < right; ++index) {
        const GlyphCache::Glyph& glyph = m_glyphs->GlyphOf(static_cast<unsigned char>(cp1251Text[index]));
        for (const GlyphCache::Run& run : glyph.runs) {
            const int row = baseline + run.dy;
            if (row < top || row >= bottom) {
                continue;
            }
            const int start = std::max(pen + run.x, left);
            const int end = std::min(pen + run.x + run.length, right);
            if (start < end) {
                // Runs are filled in one solid colour, without blending.
                std::fill_n(target.Row(row) + start, end - start, argb);
            }
        }
        pen += glyph.advance;
    }
}
