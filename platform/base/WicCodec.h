// PNG through the Windows Imaging Component, in standard types only: the files that include it
// also see base's types, which <windows.h> would clash with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace wic {

// Pixels as 0xAARRGGBB, row after row without padding.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Decodes the first frame of a PNG; false when the bytes or the file are no PNG WIC can read.
bool DecodePng(std::span<const unsigned char> fileBytes, Pixels& pixels);
bool DecodePngFile(const std::filesystem::path& path, Pixels& pixels);
// Encodes as an RGB PNG when `opaque`, else RGBA; false when the file cannot be written.
bool EncodePngFile(const std::filesystem::path& path, const Pixels& pixels, bool opaque);

}  // namespace wic
