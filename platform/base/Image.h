// Image: a block of 32-bit pixels, the stuff of bitmaps, icons and window framebuffers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Types.h"

class Image {
public:
    // Pixels are 0xAARRGGBB; an alpha of 0 is transparent (icons), 0xFF opaque.
    Image() = default;
    Image(int width, int height, std::uint32_t fill = 0xFF000000);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint32_t Pixel(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    void SetPixel(int x, int y, std::uint32_t argb) { m_pixels[static_cast<std::size_t>(y) * m_width + x] = argb; }
    std::uint32_t* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const std::uint32_t* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    std::vector<std::uint32_t>& Pixels() { return m_pixels; }
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }

    // Decodes an uncompressed 24- or 32-bit BMP file; an empty image when the data is not one.
    // With `magentaIsTransparent`, pure magenta pixels become transparent (icons).
    enum class Transparency { None, MagentaKey };
    static Image FromBmp(std::span<const unsigned char> fileBytes, Transparency transparency = Transparency::None);
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

// The colour at a point between pixel centres (pixel x's centre is at x): a Catmull-Rom cubic
// in each direction, which keeps edges sharp where a linear blend would soften them; the
// edge pixels repeat beyond the image.
std::uint32_t SampleSharp(const Image& image, double x, double y);
// The whole image at another size, each output pixel sampled at its centre's place.
Image ResampleSharp(const Image& source, int width, int height);

inline std::uint32_t ArgbFromColorref(COLORREF color) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(color)) << 8) | static_cast<std::uint32_t>(GetBValue(color));
}
