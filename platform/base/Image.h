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

    // How many of its pixels stand for one pixel at factor 1: 1 for framebuffers and most
    // pictures, up to 4 for the finer sets of a bitmap resource (see Resources.h).
    int Density() const { return m_density; }
    void SetDensity(int density) { m_density = density > 0 ? density : 1; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_density = 1;
    std::vector<std::uint32_t> m_pixels;
};

// The colour at a point between pixel centres (pixel x's centre is at x): a Catmull-Rom cubic
// in each direction, which keeps edges sharp where a linear blend would soften them; the
// edge pixels repeat beyond the image.
std::uint32_t SampleSharp(const Image& image, double x, double y);
// The whole image at another size, each output pixel sampled at its centre's place (Resample).
Image ResampleSharp(const Image& source, int width, int height);

// One axis of a resampling: output pixel i's centre lies at source coordinate start + i x step,
// with source pixel centres at whole numbers.
struct ResampleAxis {
    double start = 0;
    double step = 1;
};
// The source taken onto width x height pixels along the two axes: the Catmull-Rom cubic of
// SampleSharp where the picture grows, the same cubic stretched over `step` source pixels where
// it shrinks, so that every source pixel counts and fine detail does not alias into noise. A
// whole-numbered start with a step of 1 copies pixels exactly. An output pixel whose centre lies
// more than half a pixel outside the source stays transparent (0).
Image Resample(const Image& source, int width, int height, ResampleAxis x, ResampleAxis y);

inline std::uint32_t ArgbFromColorref(COLORREF color) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(color)) << 8) | static_cast<std::uint32_t>(GetBValue(color));
}
