// Font on Windows: the embedded Liberation Sans drawn one-bit by GDI, cached per code page 1251 byte.
#include "platform/graphics/Font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Image.h"
#include "platform/base/Resources.h"
#include "platform/base/Scale.h"
#include "platform/graphics/GdiGlyphs.h"

// The font files built into the program (platform/CMakeLists.txt), by Font::Weight: 0 regular, 1 bold.
std::span<const BinaryResource> EmbeddedFonts();

namespace {

constexpr const char* kRegularFile = "LiberationSans-Regular.ttf";
constexpr const char* kBoldFile = "LiberationSans-Bold.ttf";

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

[[noreturn]] void FontUnusable(const std::string& name, const char* reason) {
    std::fprintf(stderr, "pyatnashki: font error: %s: %s\n", name.empty() ? "(no font)" : name.c_str(), reason);
    std::fflush(stderr);
    std::abort();
}

std::span<const unsigned char> EmbeddedFile(const std::string& name) {
    const UINT id = name == kBoldFile ? 1 : 0;
    for (const BinaryResource& resource : EmbeddedFonts()) {
        if (resource.id == id && (name == kRegularFile || name == kBoldFile)) {
            return resource.bytes;
        }
    }
    return {};
}

}  // namespace

struct Font::Face {
    std::unique_ptr<gdi_glyphs::Face> face;
    int ascent = 0;
    int descent = 0;
    std::array<Glyph, 256> glyphs;

    // Glyphs are drawn on first use: a dialog needs a few dozen of the 256.
    [[gnu::hot]] const Glyph& GlyphOf(unsigned char byte) {
        Glyph& glyph = glyphs[byte];
        if (glyph.loaded) {
            return glyph;
        }
        glyph.loaded = true;
        gdi_glyphs::GlyphBitmap bitmap;
        if (!face->Render(CodePointFromCp1251(byte), bitmap)) {
            return glyph;
        }
        glyph.advance = bitmap.advance;
        glyph.top = bitmap.top;
        glyph.bottom = bitmap.rows - bitmap.top;
        for (int row = 0; row < bitmap.rows; ++row) {
            const std::uint8_t* bits = bitmap.bits.data() + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            int column = 0;
            while (column < bitmap.width) {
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
};

namespace {

// The dialog font at the current factor's size; each size is opened once and kept.
[[gnu::hot]] const Font& DialogFont(Font::Weight weight) {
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

Font::Font(const std::string& path, int pixelSize) : m_face(std::make_unique<Face>()) {
    const std::span<const unsigned char> file = EmbeddedFile(path);
    if (file.empty()) {
        FontUnusable(path, "not a font built into the program");
    }
    m_face->face = std::make_unique<gdi_glyphs::Face>(file, L"Liberation Sans", path == kBoldFile, pixelSize);
    if (!m_face->face->IsOpen()) {
        FontUnusable(path, "GDI cannot open it at the pixel size");
    }
    m_face->ascent = m_face->face->Ascent();
    m_face->descent = m_face->face->Descent();
    // The cell must hold a capital and a letter with a descender ("Ау") whatever the font's own
    // figures say, so that centred text never loses a row; accents above capitals may rise past it,
    // as they do in the classic dialog font.
    for (const unsigned char byte : {0xC0, 0xF3}) {  // А у
        const Glyph& glyph = m_face->GlyphOf(byte);
        m_face->ascent = std::max(m_face->ascent, glyph.top);
        m_face->descent = std::max(m_face->descent, glyph.bottom);
    }
}

Font::~Font() = default;

int Font::Ascent() const {
    return m_face->ascent;
}

[[gnu::hot]] int Font::Height() const {
    return m_face->ascent + m_face->descent;
}

SIZE Font::Measure(const char* cp1251Text, int length) const {
    int width = 0;
    for (int index = 0; index < length; ++index) {
        width += m_face->GlyphOf(static_cast<unsigned char>(cp1251Text[index])).advance;
    }
    return SIZE{width, Height()};
}

[[gnu::hot]] void Font::Draw(Image& target, int x, int y, const char* cp1251Text, int length, std::uint32_t argb,
                             const RECT& clip) const {
    const int left = std::max(clip.left, 0);
    const int top = std::max(clip.top, 0);
    const int right = std::min(clip.right, target.Width());
    const int bottom = std::min(clip.bottom, target.Height());
    if (left >= right || top >= bottom) {
        return;
    }
    const int baseline = y + m_face->ascent;
    int pen = x;
    for (int index = 0; index < length && pen < right; ++index) {
        const Glyph& glyph = m_face->GlyphOf(static_cast<unsigned char>(cp1251Text[index]));
        for (const Run& run : glyph.runs) {
            const int row = baseline + run.dy;
            if (row < top || row >= bottom) {
                continue;
            }
            const int start = std::max(pen + run.x, left);
            const int end = std::min(pen + run.x + run.length, right);
            if (start < end) {
                std::fill_n(target.Row(row) + start, end - start, argb);
            }
        }
        pen += glyph.advance;
    }
}

std::string FindFontFile(const char* family, Font::Weight weight) {
    // Windows has no Liberation Sans of its own: the program carries it.
    if (std::string(family) != "Liberation Sans") {
        return {};
    }
    return weight == Font::Weight::Bold ? kBoldFile : kRegularFile;
}
