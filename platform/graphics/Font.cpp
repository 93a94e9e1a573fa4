// Font: FreeType glyphs, rendered monochrome and hinted, cached per code page 1251 byte.
#include "platform/graphics/Font.h"

#include <errno.h>  // program_invocation_short_name
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Image.h"
#include "platform/base/Scale.h"

namespace {

constexpr const char* kUsualFolder = "/usr/share/fonts/truetype/liberation2/";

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

[[noreturn]] void FontUnusable(const std::string& path, const char* reason) {
    std::fprintf(stderr, "%s: font error: %s: %s (the package fonts-liberation2 provides the dialog font)\n",
                 program_invocation_short_name, path.empty() ? "(no font file found)" : path.c_str(), reason);
    std::fflush(stderr);
    std::abort();
}

// The face the last check found usable, kept open for the Font that opens the same file next,
// so that start-up reads the font file once.
struct CheckedFace {
    std::string path;
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    void Close() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
        *this = CheckedFace{};
    }
};

CheckedFace& LastChecked() {
    static CheckedFace checked;
    return checked;
}

// The game's texts are Russian: a font without the Cyrillic alphabet is of no use to it.
bool HasCyrillic(const std::string& path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return false;
    }
    bool usable = false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
        usable = FT_Get_Char_Index(face, 0x0410) != 0 && FT_Get_Char_Index(face, 0x044F) != 0 &&
                 FT_Get_Char_Index(face, 0x0401) != 0 && FT_Get_Char_Index(face, 0x0451) != 0;
        if (usable) {
            LastChecked().Close();
            LastChecked() = CheckedFace{path, library, face};
            return true;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return usable;
}

std::string FindThroughFontconfig(const char* family, Font::Weight weight) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* cyrillic = FcCharSetCreate();
    for (FcChar32 codePoint = 0x0410; codePoint <= 0x044F; ++codePoint) {
        FcCharSetAddChar(cyrillic, codePoint);
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight == Font::Weight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddCharSet(pattern, FC_CHARSET, cyrillic);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    std::string path;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result); match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(cyrillic);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

}  // namespace

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int ascent = 0;
    int descent = 0;
    std::array<Glyph, 256> glyphs;

    ~Face() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

    // Glyphs are rendered on first use: a dialog needs a few dozen of the 256.
    [[gnu::hot]] const Glyph& GlyphOf(unsigned char byte) {
        Glyph& glyph = glyphs[byte];
        if (glyph.loaded) {
            return glyph;
        }
        glyph.loaded = true;
        const FT_UInt index = FT_Get_Char_Index(face, CodePointFromCp1251(byte));
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
            return glyph;
        }
        const FT_GlyphSlot slot = face->glyph;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.top = slot->bitmap_top;
        glyph.bottom = static_cast<int>(bitmap.rows) - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const unsigned char* bits = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            unsigned column = 0;
            while (column < bitmap.width) {
                if ((bits[column / 8] & (0x80 >> (column % 8))) == 0) {
                    ++column;
                    continue;
                }
                const unsigned start = column;
                while (column < bitmap.width && (bits[column / 8] & (0x80 >> (column % 8))) != 0) {
                    ++column;
                }
                glyph.runs.push_back(Run{static_cast<std::int16_t>(static_cast<int>(row) - slot->bitmap_top),
                                         static_cast<std::int16_t>(slot->bitmap_left + static_cast<int>(start)),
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
    if (path.empty()) {
        FontUnusable(path, "no file");
    }
    if (CheckedFace& checked = LastChecked(); checked.face != nullptr && checked.path == path) {
        m_face->library = checked.library;
        m_face->face = checked.face;
        checked = CheckedFace{};
    } else if (FT_Init_FreeType(&m_face->library) != 0) {
        FontUnusable(path, "FreeType does not start");
    } else if (FT_New_Face(m_face->library, path.c_str(), 0, &m_face->face) != 0) {
        FontUnusable(path, "not a font FreeType can open");
    }
    if (FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FontUnusable(path, "cannot be set to the pixel size");
    }
    const FT_Size_Metrics& metrics = m_face->face->size->metrics;
    m_face->ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    m_face->descent = static_cast<int>((-metrics.descender + 63) >> 6);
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
    std::string fileName(family);
    std::erase(fileName, ' ');
    const std::string usualPath =
        kUsualFolder + fileName + (weight == Font::Weight::Bold ? "-Bold.ttf" : "-Regular.ttf");
    std::error_code error;
    if (std::filesystem::is_regular_file(usualPath, error) && HasCyrillic(usualPath)) {
        return usualPath;
    }
    const std::string found = FindThroughFontconfig(family, weight);
    if (!found.empty() && HasCyrillic(found)) {
        return found;
    }
    return {};
}
