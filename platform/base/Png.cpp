// PNG writing and reading through libpng's simplified interface.
#include "platform/base/Png.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <vector>

bool SavePng(const Image& image, const std::string& path) {
    if (image.IsEmpty()) {
        return false;
    }
    const bool opaque = std::all_of(image.Pixels().begin(), image.Pixels().end(),
                                    [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; });
    const int channels = opaque ? 3 : 4;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(image.Width()) * image.Height() * channels);
    unsigned char* out = bytes.data();
    for (const std::uint32_t pixel : image.Pixels()) {
        *out++ = static_cast<unsigned char>(pixel >> 16);
        *out++ = static_cast<unsigned char>(pixel >> 8);
        *out++ = static_cast<unsigned char>(pixel);
        if (!opaque) {
            *out++ = static_cast<unsigned char>(pixel >> 24);
        }
    }
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.Width());
    description.height = static_cast<png_uint_32>(image.Height());
    description.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    const int written = png_image_write_to_file(&description, path.c_str(), 0, bytes.data(), 0, nullptr);
    png_image_free(&description);
    return written != 0;
}

namespace {

// Reads the pixels of a PNG whose header `description` has read, and frees it. Blue, green, red,
// alpha in memory is a little-endian 0xAARRGGBB, so libpng writes straight into the image's
// pixels: no second copy of the picture while it decodes.
Image FinishLoadingPng(png_image& description) {
    static_assert(std::endian::native == std::endian::little, "pixels are 0xAARRGGBB in memory as B, G, R, A");
    description.format = PNG_FORMAT_BGRA;
    Image image(static_cast<int>(description.width), static_cast<int>(description.height));
    if (image.IsEmpty() || png_image_finish_read(&description, nullptr, image.Pixels().data(), 0, nullptr) == 0) {
        png_image_free(&description);
        return Image();
    }
    return image;
}

}  // namespace

Image LoadPng(const std::string& path) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&description, path.c_str()) == 0) {
        png_image_free(&description);
        return Image();
    }
    return FinishLoadingPng(description);
}

Image LoadPng(std::span<const unsigned char> fileBytes) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&description, fileBytes.data(), fileBytes.size()) == 0) {
        png_image_free(&description);
        return Image();
    }
    return FinishLoadingPng(description);
}
