// Font on Linux: the font file found through the usual path or fontconfig, glyphs rendered
// monochrome and hinted by FreeType.
#include "platform/graphics/Font.h"

#include <errno.h>  // program_invocation_short_name
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "platform/graphics/GlyphCache.h"

namespace {

constexpr const char* kUsualFolder = "/usr/share/fonts/truetype/liberation2/";

// Prints the path and the reason, then aborts; the Font constructor relies on this never
// returning.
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

    // Frees the face before the library that owns it, then resets the members so a second Close
    // does nothing.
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
    // Checks U+0410 and U+044F, the ends of the basic Cyrillic block, and U+0401 and U+0451 (Ё and
    // ё), which lie outside that block. On success the library and face are handed to LastChecked,
    // and any face kept earlier is closed. On failure both are freed here.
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

// Returns an empty string when fontconfig cannot load its configuration or the match has no file.
// FcFontMatch returns the closest font, which may be another family or may lack the letters. For
// that reason the caller checks the file again with HasCyrillic.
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
    // The configuration's substitutions and then the defaults have to be applied to the pattern
    // before matching.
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


// Owns the FreeType library and face: the constructor of Font fills them in, and the destructor
// frees the face before the library.
class FreeTypeGlyphs final : public GlyphCache {
public:
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    FreeTypeGlyphs() = default;
    ~FreeTypeGlyphs() override {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

protected:
    // A code point the face lacks gets index 0, the face's missing-glyph glyph. The advance is in
    // 26.6 fixed point, and adding 32 before shifting rounds it: 470 becomes 502 >> 6, which is 7,
    // while 480 becomes 512 >> 6, which is 8.
    bool Rasterize(char32_t codePoint, OneBitGlyph& glyph) override {
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
            return false;
        }
        // The bitmap stays valid until the next glyph is loaded, after the cache has read it.
        const FT_GlyphSlot slot = face->glyph;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.rows = static_cast<int>(slot->bitmap.rows);
        glyph.pitch = slot->bitmap.pitch;
        glyph.bits = slot->bitmap.buffer;
        return true;
    }
};

}  // namespace

// When FindFontFile has just checked this same path, the face it left open is taken over and
// LastChecked is emptied, so the face is neither freed twice nor read again. Otherwise the file is
// opened anew. Any failure here aborts through FontUnusable.
Font::Font(const std::string& path, int pixelSize) {
    auto glyphs = std::make_unique<FreeTypeGlyphs>();
    if (path.empty()) {
        FontUnusable(path, "no file");
    }
    if (CheckedFace& checked = LastChecked(); checked.face != nullptr && checked.path == path) {
        glyphs->library = checked.library;
        glyphs->face = checked.face;
        checked = CheckedFace{};
    } else if (FT_Init_FreeType(&glyphs->library) != 0) {
        FontUnusable(path, "FreeType does not start");
    } else if (FT_New_Face(glyphs->library, path.c_str(), 0, &glyphs->face) != 0) {
        FontUnusable(path, "not a font FreeType can open");
    }
    if (FT_Set_Pixel_Sizes(glyphs->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FontUnusable(path, "cannot be set to the pixel size");
    }
    const FT_Size_Metrics& metrics = glyphs->face->size->metrics;
    // The ascender and descender are 26.6 values rounded up; the descender is negative, so it is
    // negated. An ascender of 650 gives (650 + 63) >> 6, which is 11.
    glyphs->SetCell(static_cast<int>((metrics.ascender + 63) >> 6), static_cast<int>((-metrics.descender + 63) >> 6));
    m_glyphs = std::move(glyphs);
}

// The family loses its spaces, so "Liberation Sans" Regular becomes kUsualFolder plus
// "LiberationSans-Regular.ttf". With the error_code overload, is_regular_file does not throw. If
// both this path and fontconfig fail, the empty result makes the Font constructor abort with "no
// file".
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
