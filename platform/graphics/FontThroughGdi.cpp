// Font on Windows: the Liberation Sans the program carries, glyphs drawn one-bit by GDI.
#include "platform/graphics/Font.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>

#include "platform/base/Resources.h"
#include "platform/graphics/GdiGlyphs.h"
#include "platform/graphics/GlyphCache.h"

// The font files built into the program (platform/CMakeLists.txt), by Font::Weight: 0 regular, 1 bold.
std::span<const BinaryResource> EmbeddedFonts();

namespace {

constexpr const char* kRegularFile = "LiberationSans-Regular.ttf";
constexpr const char* kBoldFile = "LiberationSans-Bold.ttf";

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


class GdiGlyphCache final : public GlyphCache {
public:
    std::unique_ptr<gdi_glyphs::Face> face;

protected:
    bool Rasterize(char32_t codePoint, OneBitGlyph& glyph) override {
        if (!face->Render(codePoint, m_bitmap)) {
            return false;
        }
        glyph = m_bitmap;  // its bits stay until the next glyph, after the cache has read them
        return true;
    }

private:
    gdi_glyphs::GlyphBitmap m_bitmap;
};

}  // namespace

Font::Font(const std::string& path, int pixelSize) {
    const std::span<const unsigned char> file = EmbeddedFile(path);
    if (file.empty()) {
        FontUnusable(path, "not a font built into the program");
    }
    auto glyphs = std::make_unique<GdiGlyphCache>();
    glyphs->face = std::make_unique<gdi_glyphs::Face>(file, L"Liberation Sans", path == kBoldFile, pixelSize);
    if (!glyphs->face->IsOpen()) {
        FontUnusable(path, "GDI cannot open it at the pixel size");
    }
    glyphs->SetCell(glyphs->face->Ascent(), glyphs->face->Descent());
    m_glyphs = std::move(glyphs);
}

std::string FindFontFile(const char* family, Font::Weight weight) {
    // Windows has no Liberation Sans of its own: the program carries it.
    if (std::string(family) != "Liberation Sans") {
        return {};
    }
    return weight == Font::Weight::Bold ? kBoldFile : kRegularFile;
}
