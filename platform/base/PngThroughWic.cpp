// PNG writing and reading on Windows: the system's codec (WIC) in place of libpng.
#include "platform/base/Png.h"

#include <algorithm>
#include <string_view>

#include "platform/base/WicCodec.h"

namespace {

// Paths reach this layer as UTF-8; a narrow path would be read in the ANSI code page.
std::filesystem::path PathOf(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

Image ImageOf(const wic::Pixels& pixels) {
    Image image(pixels.width, pixels.height);
    std::copy(pixels.argb.begin(), pixels.argb.end(), image.Pixels().begin());
    return image;
}

}  // namespace

bool SavePng(const Image& image, const std::string& path) {
    if (image.IsEmpty()) {
        return false;
    }
    const bool opaque = std::all_of(image.Pixels().begin(), image.Pixels().end(),
                                    [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; });
    const wic::Pixels pixels{image.Width(), image.Height(), {image.Pixels().begin(), image.Pixels().end()}};
    return wic::EncodePngFile(PathOf(path), pixels, opaque);
}

Image LoadPng(const std::string& path) {
    wic::Pixels pixels;
    return wic::DecodePngFile(PathOf(path), pixels) ? ImageOf(pixels) : Image();
}

Image LoadPng(std::span<const unsigned char> fileBytes) {
    wic::Pixels pixels;
    return wic::DecodePng(fileBytes, pixels) ? ImageOf(pixels) : Image();
}
