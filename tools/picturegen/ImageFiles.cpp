// BMP written by hand, PNG through libpng's simplified interface.
#include "ImageFiles.h"

#include <fstream>
#include <stdexcept>

#include <png.h>

namespace {

// Appends the lowest `size` bytes of `value`, least significant first, which is the byte order of
// every BMP header field.
void putLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size)
{
    for (int index = 0; index < size; ++index)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
}

}

void writeBmp(const std::filesystem::path& path, const Canvas& canvas)
{
    constexpr std::uint32_t fileHeaderSize = 14;
    constexpr std::uint32_t infoHeaderSize = 40;
    constexpr std::uint32_t pixelsPerMetre = 2835; // 72 dots per inch
    // Each BMP row must be a multiple of four bytes. For a width of 5, the 15 pixel bytes plus 3
    // give 18, and clearing the two low bits gives 16.
    const std::uint32_t rowSize = (static_cast<std::uint32_t>(canvas.width()) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = rowSize * static_cast<std::uint32_t>(canvas.height());

    std::vector<std::uint8_t> bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    // The file size counts the 14-byte file header, the 40-byte info header and all padded pixel
    // rows.
    putLittleEndian(bytes, fileHeaderSize + infoHeaderSize + imageSize, 4);
    putLittleEndian(bytes, 0, 4); // two reserved words
    // This is the offset of the pixel data, which starts right after the two headers.
    putLittleEndian(bytes, fileHeaderSize + infoHeaderSize, 4);
    putLittleEndian(bytes, infoHeaderSize, 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(canvas.width()), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(canvas.height()), 4); // positive: bottom-up
    putLittleEndian(bytes, 1, 2);  // planes
    putLittleEndian(bytes, 24, 2); // bits per pixel
    putLittleEndian(bytes, 0, 4);  // no compression
    putLittleEndian(bytes, imageSize, 4);
    putLittleEndian(bytes, pixelsPerMetre, 4);
    putLittleEndian(bytes, pixelsPerMetre, 4);
    putLittleEndian(bytes, 0, 4); // colours used
    putLittleEndian(bytes, 0, 4); // important colours

    // The loop starts at the canvas's last row because the positive height in the header declares
    // a bottom-up image. Each pixel is stored blue, green, red.
    for (int y = canvas.height() - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < canvas.width(); ++x) {
            const Colour& pixel = canvas.at(x, y);
            bytes.push_back(toByte(pixel.blue));
            bytes.push_back(toByte(pixel.green));
            bytes.push_back(toByte(pixel.red));
            written += 3;
        }
        // Fills the rest of the row with zero bytes up to rowSize, so the next row starts on a
        // four-byte boundary.
        for (; written < rowSize; ++written)
            bytes.push_back(0);
    }

    // The whole file is built in memory and written in one call. A failure to open or to write
    // leaves the stream failed, and that turns into the exception.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets libpng derive the stride from the width and format. On failure,
    // image.message carries libpng's reason.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
}

void writePng(const std::filesystem::path& path, const Canvas& canvas)
{
    // Canvases are opaque: three channels, a quarter smaller in the program than four.
    const std::vector<std::uint8_t> rgb = canvas.rgbBytes();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width());
    image.height = static_cast<png_uint_32>(canvas.height());
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
}
