// BMP decoding, bitmaps and icons from resource tables, and images drawn with their transparency.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"
#include "platform/base/Resources.h"

namespace {

// 3 x 2, 24 bits, bottom-up, rows padded from 9 to 12 bytes.
// Top row: red, green, blue; bottom row: white, black, magenta.
const std::vector<unsigned char> kBmp24 = {
    'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,               // file header
    40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,             // size, width, height, planes, bits
    0, 0, 0, 0, 24, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,  // compression, image size, resolution
    0, 0, 0, 0, 0, 0, 0, 0,                                       // colours
    0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0, 0, 0,  // bottom row (B, G, R)
    0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0,  // top row
};

void PutU32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
    for (int index = 0; index < 4; ++index) {
        bytes[offset + index] = static_cast<unsigned char>(value >> (8 * index));
    }
}

// A 32-bit top-down BMP of 2 x 2 pixels given top row first.
std::vector<unsigned char> Bmp32TopDown(const std::uint32_t (&pixels)[4]) {
    std::vector<unsigned char> bytes(54 + 16, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    PutU32(bytes, 10, 54);
    PutU32(bytes, 14, 40);
    PutU32(bytes, 18, 2);
    PutU32(bytes, 22, static_cast<std::uint32_t>(-2));
    bytes[26] = 1;
    bytes[28] = 32;
    for (int index = 0; index < 4; ++index) {
        PutU32(bytes, 54 + 4 * index, pixels[index]);
    }
    return bytes;
}

}  // namespace

TEST(Image, DecodesABottomUpBmpWithRowPadding) {
    const Image image = Image::FromBmp(kBmp24);
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.Pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(image.Pixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(image.Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(image.Pixel(2, 1), 0xFFFF00FFu);

    const Image icon = Image::FromBmp(kBmp24, Image::Transparency::MagentaKey);
    EXPECT_EQ(icon.Pixel(2, 1) >> 24, 0u);
    EXPECT_EQ(icon.Pixel(1, 1), 0xFF000000u);
}

TEST(Image, DecodesATopDown32BitBmpAsOpaque) {
    const Image image = Image::FromBmp(Bmp32TopDown({0x00112233, 0x00445566, 0x00778899, 0x00AABBCC}));
    ASSERT_EQ(image.Width(), 2);
    ASSERT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Pixel(0, 0), 0xFF112233u);
    EXPECT_EQ(image.Pixel(1, 0), 0xFF445566u);
    EXPECT_EQ(image.Pixel(0, 1), 0xFF778899u);
    EXPECT_EQ(image.Pixel(1, 1), 0xFFAABBCCu);
}

TEST(Image, DamagedOrHostileDataGivesAnEmptyImage) {
    const auto patched = [](std::size_t offset, std::uint32_t value) {
        std::vector<unsigned char> bytes = kBmp24;
        PutU32(bytes, offset, value);
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"nothing", {}},
        {"truncated pixels", std::vector<unsigned char>(kBmp24.begin(), kBmp24.end() - 5)},
        {"truncated header", std::vector<unsigned char>(kBmp24.begin(), kBmp24.begin() + 30)},
        {"not a BMP", patched(0, 0x00004D42 ^ 0x0101)},
        {"huge width", patched(18, 0x7FFFFFFF)},
        {"most negative height", patched(22, 0x80000000)},
        {"zero width", patched(18, 0)},
        {"pixels beyond the end", patched(10, 0xFFFFFFF0)},
        {"header larger than the file", patched(14, 0xFFFFFFFF)},
        {"run-length compressed", patched(30, 1)},
        {"8 bits per pixel", patched(28, 8)},
    };
    for (const auto& entry : cases) {
        EXPECT_TRUE(Image::FromBmp(entry.bytes).IsEmpty()) << entry.name;
    }
    // Every single damaged byte decodes to something bounded or to nothing, never out of bounds.
    for (std::size_t offset = 0; offset < kBmp24.size(); ++offset) {
        for (const unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::vector<unsigned char> bytes = kBmp24;
            bytes[offset] = value;
            const Image image = Image::FromBmp(bytes);
            EXPECT_LE(static_cast<std::int64_t>(image.Width()) * image.Height() * 3, static_cast<std::int64_t>(bytes.size()))
                << "offset " << offset;
        }
    }
}

TEST(Image, DrawImageSkipsTransparentPixelsAndClips) {
    Image picture(2, 2);
    picture.SetPixel(0, 0, 0xFFFF0000);
    picture.SetPixel(1, 0, 0x00000000);
    picture.SetPixel(0, 1, 0x800000FF);
    picture.SetPixel(1, 1, 0xFF00FF00);
    Image target(4, 4, 0xFFFFFFFF);
    CDC dc(&target, POINT{1, 1}, RECT{0, 0, 3, 4});
    EXPECT_TRUE(dc.DrawImage(0, 0, &picture));
    EXPECT_EQ(target.Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(target.Pixel(2, 1), 0xFFFFFFFFu);  // transparent
    EXPECT_EQ(target.Pixel(1, 2), 0xFF7F7FFFu);  // half blended over white
    EXPECT_EQ(target.Pixel(2, 2), 0xFF00FF00u);
    EXPECT_TRUE(dc.DrawImage(1, 1, &picture));    // only column 2 is inside the clip
    EXPECT_EQ(target.Pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(target.Pixel(3, 2), 0xFFFFFFFFu);
    EXPECT_FALSE(dc.DrawImage(0, 0, nullptr));
}

TEST(Image, BitmapsAndIconsComeFromTheResourceTables) {
    static const std::vector<unsigned char> kGarbage = {'B', 'M', 1, 2, 3};
    static const BinaryResource kBitmaps[] = {{60900, kBmp24}, {60901, kGarbage}};
    static const BinaryResource kIcons[] = {{60902, kBmp24}};
    static const ResourceTable kTable{{}, {}, {}, {}, kBitmaps, kIcons};
    AddResourceTable(kTable);

    CBitmap bitmap;
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    ASSERT_TRUE(bitmap.LoadBitmap(60900));
    const HBITMAP handle = bitmap;
    EXPECT_EQ(bitmap.GetSize().cx, 3);
    EXPECT_EQ(bitmap.GetSize().cy, 2);
    // A missing or undecodable resource leaves the bitmap as it was.
    EXPECT_FALSE(bitmap.LoadBitmap(60901));
    EXPECT_FALSE(bitmap.LoadBitmap(60999));
    EXPECT_EQ(static_cast<HBITMAP>(bitmap), handle);
    EXPECT_EQ(bitmap.GetSize().cx, 3);
    EXPECT_TRUE(bitmap.DeleteObject());
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    EXPECT_EQ(bitmap.GetSize().cx, 0);
    EXPECT_FALSE(bitmap.DeleteObject());

    const HICON icon = LoadIconResource(60902);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Pixel(2, 1) >> 24, 0u);  // magenta is see-through
    EXPECT_EQ(LoadIconResource(60902), icon);
    EXPECT_EQ(LoadIconResource(60903), nullptr);

    RemoveResourceTable(kTable);
    EXPECT_FALSE(bitmap.LoadBitmap(60900));
}

TEST(Image, ResampleCopiesWholePixelsAndShrinksWithoutAliasing) {
    // Stripes one pixel wide, black and white: the finest detail a picture can have.
    Image stripes(40, 3);
    for (int y = 0; y < stripes.Height(); ++y) {
        for (int x = 0; x < stripes.Width(); ++x) {
            stripes.SetPixel(x, y, x % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    // A whole-numbered start and a step of 1 copy, shifted.
    const Image shifted = Resample(stripes, 10, 3, ResampleAxis{5, 1}, ResampleAxis{0, 1});
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(shifted.Pixel(x, 1), stripes.Pixel(x + 5, 1)) << x;
    }
    // Three quarters of the size: a filter as wide as the step blends the stripes into grey
    // everywhere; sampling at points would show a beat of black, white and grey instead.
    const double step = 4.0 / 3;
    const Image smaller = Resample(stripes, 30, 3, ResampleAxis{0.5 * step - 0.5, step}, ResampleAxis{0, 1});
    for (int x = 2; x < 28; ++x) {
        const int grey = static_cast<int>(smaller.Pixel(x, 1) & 0xFF);
        EXPECT_NEAR(grey, 128, 40) << x;
    }
    // Beyond half a pixel past the source's edge the output stays transparent.
    const Image beyond = Resample(stripes, 4, 3, ResampleAxis{38, 1}, ResampleAxis{0, 1});
    EXPECT_EQ(beyond.Pixel(1, 0), stripes.Pixel(39, 0));
    EXPECT_EQ(beyond.Pixel(2, 0), 0u);
}
