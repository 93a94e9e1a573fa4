// The pixels every build must give: PNG files decoded as libpng decodes them, and the dialog font
// drawn as FreeType draws it. The references were made by the Linux build (libpng, FreeType);
// the Windows build, with WIC and GDI in their place, is held against the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Png.h"
#include "platform/base/Resources.h"
#include "platform/graphics/Font.h"

// Built into this test from base_graphics/reference (tests/CMakeLists.txt), by the file's number.
std::span<const BinaryResource> ReferencePngFiles();
std::span<const BinaryResource> ReferencePngPixels();
std::span<const BinaryResource> ReferenceText();

namespace {

std::span<const unsigned char> Find(std::span<const BinaryResource> table, UINT id) {
    for (const BinaryResource& resource : table) {
        if (resource.id == id) {
            return resource.bytes;
        }
    }
    return {};
}

// PYATNASHKI_WRITE_REFERENCE=<folder> makes the Linux build write the references there instead of
// comparing: what a change of libpng, FreeType or the font asks for.
const char* ReferenceOutput() {
    const char* folder = std::getenv("PYATNASHKI_WRITE_REFERENCE");
    return folder != nullptr && folder[0] != '\0' ? folder : nullptr;
}

// Raw pixels: width and height as little-endian 32-bit words, then 0xAARRGGBB words.
std::string RawPixels(const Image& image) {
    std::string bytes;
    auto word = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    word(static_cast<std::uint32_t>(image.Width()));
    word(static_cast<std::uint32_t>(image.Height()));
    for (const std::uint32_t pixel : image.Pixels()) {
        word(pixel);
    }
    return bytes;
}

// Where two images differ, as "(x,y) ours/reference" for the first few; `allowed` tells the
// pixels that do not count.
template <typename Allowed>
std::string Differences(const Image& ours, const Image& reference, Allowed allowed, int& count) {
    count = 0;
    std::string where;
    for (int y = 0; y < ours.Height(); ++y) {
        for (int x = 0; x < ours.Width(); ++x) {
            if (ours.Pixel(x, y) != reference.Pixel(x, y) && !allowed(x, y) && ++count <= 8) {
                char text[64];
                std::snprintf(text, sizeof(text), " (%d,%d) %08X/%08X", x, y, ours.Pixel(x, y), reference.Pixel(x, y));
                where += text;
            }
        }
    }
    return where;
}

struct TextCase {
    UINT id;
    int pixelSize;  // 11 at factor 1; 14, 17 and 22 at 1.25, 1.5 and 2
    Font::Weight weight;
    const char* text;
};

constexpr TextCase kTextCases[] = {
    {1, 11, Font::Weight::Regular, "Рекорд установил: Ёжик за 59 секунд 100% — ходов"},
    {2, 11, Font::Weight::Bold, "Поздравляю! АБВГДЕЖЗИЙ abcdefghij 0123456789"},
    {3, 14, Font::Weight::Regular, "Пятнашки: ход 15, время 1:05; «Aвтосборка»"},
    {4, 17, Font::Weight::Regular, "Щука съела ёрша. WMQ wmq @#&*()[]"},
    {5, 22, Font::Weight::Bold, "Новая игра — F2"},
};

// The only pixels in which GDI under wine 8 was seen to differ from FreeType: the top of the breve
// of the bold "Й" at 11 px, which FreeType lets rise one row above the cell and GDI does not.
struct AllowedDifference {
    UINT id;
    POINT where;
};
#ifdef _WIN32
constexpr AllowedDifference kAllowedDifferences[] = {{2, {147, 1}}, {2, {150, 1}}};
#else
constexpr std::span<const AllowedDifference> kAllowedDifferences;
#endif

bool IsAllowed(UINT id, int x, int y) {
    for (const AllowedDifference& allowed : kAllowedDifferences) {
        if (allowed.id == id && allowed.where.x == x && allowed.where.y == y) {
            return true;
        }
    }
    return false;
}

// The text in black on white, two pixels in from every edge.
Image DrawText(const TextCase& textCase) {
    const Font font(FindFontFile("Liberation Sans", textCase.weight), textCase.pixelSize);
    const CString text(textCase.text);
    const SIZE extent = font.Measure(text.GetString(), text.GetLength());
    Image image(extent.cx + 4, extent.cy + 4);
    std::fill(image.Pixels().begin(), image.Pixels().end(), 0xFFFFFFFFu);
    font.Draw(image, 2, 2, text.GetString(), text.GetLength(), 0xFF000000u, RECT{0, 0, image.Width(), image.Height()});
    return image;
}

}  // namespace

TEST(ReferencePixels, EveryPngDecodesToTheLibpngPixels) {
    ASSERT_FALSE(ReferencePngFiles().empty());
    for (const BinaryResource& file : ReferencePngFiles()) {
        const Image image = LoadPng(file.bytes);
        ASSERT_FALSE(image.IsEmpty()) << "reference " << file.id << ".png";
        if (const char* folder = ReferenceOutput()) {
            const std::string path = std::string(folder) + "/" + std::to_string(file.id) + ".argb";
            std::FILE* out = std::fopen(path.c_str(), "wb");
            const std::string raw = RawPixels(image);
            ASSERT_TRUE(out != nullptr && std::fwrite(raw.data(), 1, raw.size(), out) == raw.size()) << path;
            std::fclose(out);
            continue;
        }
        const std::span<const unsigned char> expected = Find(ReferencePngPixels(), file.id);
        const std::string raw = RawPixels(image);
        ASSERT_EQ(raw.size(), expected.size()) << "reference " << file.id << ".png: another size";
        EXPECT_EQ(std::memcmp(raw.data(), expected.data(), raw.size()), 0) << "reference " << file.id << ".png";
    }
}

TEST(ReferencePixels, TheDialogFontDrawsTheFreeTypePixels) {
    for (const TextCase& textCase : kTextCases) {
        const Image ours = DrawText(textCase);
        if (const char* folder = ReferenceOutput()) {
            ASSERT_TRUE(SavePng(ours, std::string(folder) + "/" + std::to_string(textCase.id) + ".png"));
            continue;
        }
        const Image reference = LoadPng(Find(ReferenceText(), textCase.id));
        ASSERT_FALSE(reference.IsEmpty()) << "text reference " << textCase.id;
        // The size is the font's measure and cell height: a metric that differs shows here first.
        ASSERT_EQ(ours.Width(), reference.Width()) << textCase.text << " at " << textCase.pixelSize << " px";
        ASSERT_EQ(ours.Height(), reference.Height()) << textCase.text << " at " << textCase.pixelSize << " px";
        int count = 0;
        const std::string where = Differences(
            ours, reference, [&textCase](int x, int y) { return IsAllowed(textCase.id, x, y); }, count);
        EXPECT_EQ(count, 0) << textCase.text << " at " << textCase.pixelSize << " px:" << where;
    }
}

TEST(ReferencePixels, APngCutShortOrSpoiledAfterItsHeaderDecodesToNothing) {
    ASSERT_FALSE(ReferencePngFiles().empty());
    const std::span<const unsigned char> whole = ReferencePngFiles().front().bytes;
    constexpr std::size_t kSignatureAndHeader = 8 + 25;
    ASSERT_GT(whole.size(), kSignatureAndHeader * 2);
    std::vector<unsigned char> spoiled(whole.begin(), whole.end());
    std::fill(spoiled.begin() + kSignatureAndHeader, spoiled.end(), 0x5A);
    const std::span<const unsigned char> cases[] = {whole.first(8), whole.first(kSignatureAndHeader),
                                                    whole.first(whole.size() / 2), spoiled};
    for (const std::span<const unsigned char> bytes : cases) {
        EXPECT_TRUE(LoadPng(bytes).IsEmpty()) << bytes.size() << " bytes";
    }
}
