// The dialog font through GDI: the embedded file registered privately, glyphs one-bit through GetGlyphOutlineW.
#include "platform/graphics/GdiGlyphs.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX  // libstdc++ defines it already
#define NOMINMAX
#endif
#include <windows.h>

#include <map>
#include <mutex>

namespace gdi_glyphs {
namespace {

// Each embedded file is registered once for the process; the registration lives as long as it does.
bool RegisterOnce(std::span<const unsigned char> fontFile) {
    static std::mutex guard;
    static std::map<const unsigned char*, HANDLE> registered;
    const std::lock_guard lock(guard);
    if (registered.contains(fontFile.data())) {
        return registered[fontFile.data()] != nullptr;
    }
    DWORD fonts = 0;
    HANDLE handle = AddFontMemResourceEx(const_cast<unsigned char*>(fontFile.data()),
                                         static_cast<DWORD>(fontFile.size()), nullptr, &fonts);
    registered[fontFile.data()] = handle;
    return handle != nullptr && fonts > 0;
}

std::uint32_t BigEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int index = 0; index < count; ++index) {
        value = (value << 8) | bytes[index];
    }
    return value;
}

constexpr DWORD TableTag(char a, char b, char c, char d) {
    // GetFontData takes the tag with its first letter in the lowest byte.
    return static_cast<DWORD>(static_cast<unsigned char>(a)) | (static_cast<DWORD>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<DWORD>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<DWORD>(static_cast<unsigned char>(d)) << 24);
}

// FreeType's 16.16 fixed-point product and quotient, rounded as it rounds them.
std::int64_t MulFix(std::int64_t a, std::int64_t b) {
    const std::int64_t product = a * b;
    return product >= 0 ? (product + 0x8000) >> 16 : -((-product + 0x8000) >> 16);
}
std::int64_t DivFix(std::int64_t a, std::int64_t b) {
    return ((a << 16) + b / 2) / b;
}
std::int64_t PixCeil(std::int64_t value) { return (value + 63) & ~std::int64_t{63}; }
std::int64_t PixFloor(std::int64_t value) { return value & ~std::int64_t{63}; }

}  // namespace

struct Face::Handles {
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
};

Face::Face(std::span<const unsigned char> fontFile, const wchar_t* familyName, bool bold, int pixelSize)
    : m_handles(std::make_unique<Handles>()) {
    if (!RegisterOnce(fontFile)) {
        return;
    }
    m_handles->dc = CreateCompatibleDC(nullptr);
    // A negative height asks for the em size in pixels, as FreeType's pixel size does.
    m_handles->font = CreateFontW(-pixelSize, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                  DEFAULT_PITCH | FF_SWISS, familyName);
    if (m_handles->dc == nullptr || m_handles->font == nullptr) {
        return;
    }
    m_handles->previous = SelectObject(m_handles->dc, m_handles->font);
    // The cell as FreeType sizes it from 'head' and 'hhea': the scaled ascender rounded up to a
    // whole pixel and the descender down, which GDI's own text metrics do not do alike.
    std::uint8_t head[54] = {};
    std::uint8_t hhea[36] = {};
    if (GetFontData(m_handles->dc, TableTag('h', 'e', 'a', 'd'), 0, head, sizeof(head)) != sizeof(head) ||
        GetFontData(m_handles->dc, TableTag('h', 'h', 'e', 'a'), 0, hhea, sizeof(hhea)) != sizeof(hhea)) {
        return;
    }
    const std::int64_t unitsPerEm = BigEndian(head + 18, 2);
    const std::int64_t ascender = static_cast<std::int16_t>(BigEndian(hhea + 4, 2));
    const std::int64_t descender = static_cast<std::int16_t>(BigEndian(hhea + 6, 2));
    if (unitsPerEm == 0) {
        return;
    }
    const std::int64_t scale = DivFix(static_cast<std::int64_t>(pixelSize) << 6, unitsPerEm);
    const std::int64_t top = PixCeil(MulFix(ascender, scale));
    const std::int64_t bottom = PixFloor(MulFix(descender, scale));
    m_ascent = static_cast<int>((top + 63) >> 6);
    m_descent = static_cast<int>((-bottom + 63) >> 6);
}

Face::~Face() {
    if (m_handles->dc != nullptr && m_handles->previous != nullptr) {
        SelectObject(m_handles->dc, m_handles->previous);
    }
    if (m_handles->font != nullptr) {
        DeleteObject(m_handles->font);
    }
    if (m_handles->dc != nullptr) {
        DeleteDC(m_handles->dc);
    }
}

bool Face::IsOpen() const {
    return m_handles->previous != nullptr && (m_ascent > 0 || m_descent > 0);
}

int Face::Ascent() const { return m_ascent; }

int Face::Descent() const { return m_descent; }

bool Face::Render(char32_t codePoint, GlyphBitmap& glyph) const {
    glyph = GlyphBitmap{};
    if (!IsOpen()) {
        return false;
    }
    static constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    const DWORD size = GetGlyphOutlineW(m_handles->dc, static_cast<UINT>(codePoint), GGO_BITMAP, &metrics, 0,
                                        nullptr, &kIdentity);
    if (size == GDI_ERROR) {
        return false;
    }
    glyph.advance = metrics.gmCellIncX;
    if (size == 0) {
        return true;  // a space: an advance and no pixels
    }
    glyph.storage.resize(size);
    if (GetGlyphOutlineW(m_handles->dc, static_cast<UINT>(codePoint), GGO_BITMAP, &metrics, size, glyph.storage.data(),
                         &kIdentity) == GDI_ERROR) {
        glyph.storage.clear();
        return false;
    }
    glyph.left = metrics.gmptGlyphOrigin.x;
    glyph.top = metrics.gmptGlyphOrigin.y;
    glyph.width = static_cast<int>(metrics.gmBlackBoxX);
    glyph.rows = static_cast<int>(metrics.gmBlackBoxY);
    // Rows of a one-bit GDI bitmap are padded to whole 32-bit words.
    glyph.pitch = ((glyph.width + 31) / 32) * 4;
    if (static_cast<std::size_t>(glyph.pitch) * glyph.rows > glyph.storage.size()) {
        glyph.storage.clear();
        glyph.rows = 0;
    }
    glyph.bits = glyph.storage.data();
    return true;
}

}  // namespace gdi_glyphs
