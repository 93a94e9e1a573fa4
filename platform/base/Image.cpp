// Image: pixel storage, the decoder of the uncompressed BMP files that resources are made of,
// and sharp resampling for other scale factors.
#include "platform/base/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Anything larger than this is not one of our bitmaps but damaged or hostile data.
constexpr std::int64_t kMaximumSide = 16384;
// Caps the pixel count at 64 Mi, so at 4 bytes a pixel the decoded image stays within 256 MiB;
// 16384 x 4096 just fits, while 16384 x 16384 passes the side check but fails this one.
constexpr std::int64_t kMaximumPixels = 64ll * 1024 * 1024;

// The values of the BMP compression field: 0 for uncompressed pixels, 3 for pixels described by
// channel bit masks.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
// The colour key as decoded, 0x00RRGGBB with no alpha; with Transparency::MagentaKey a pixel of
// exactly this colour becomes fully transparent.
constexpr std::uint32_t kMagenta = 0x00FF00FF;

// Little-endian reads. The span's operator[] checks nothing, so callers must first make sure that
// offset + 3 (or + 1) lies inside the data.
std::uint32_t ReadU32(std::span<const unsigned char> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

std::uint16_t ReadU16(std::span<const unsigned char> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// What ReadLayout learns from the headers, enough for FromBmp to walk the pixel rows without
// reading the headers again.
struct BmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive; see topDown
    bool topDown = false;
    int bitsPerPixel = 0;
    bool alphaChannel = false;
    // Stride is the byte length of one stored row, padded to a multiple of 4.
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;
};

// Reads and checks the headers; false for anything we do not decode or that does not fit the data.
bool ReadLayout(std::span<const unsigned char> bytes, BmpLayout& layout) {
    constexpr std::size_t kFileHeaderSize = 14;
    // The 14-byte file header plus at least the 12-byte core header, starting with the "BM"
    // signature.
    if (bytes.size() < kFileHeaderSize + 12 || bytes[0] != 'B' || bytes[1] != 'M') {
        return false;
    }
    const std::uint32_t infoSize = ReadU32(bytes, kFileHeaderSize);
    // 12 is the old core header; 40 and more are the info header and its larger successors. Sizes
    // in between are refused.
    if (infoSize != 12 && infoSize < 40) {
        return false;
    }
    if (bytes.size() < kFileHeaderSize + infoSize) {
        return false;
    }
    std::uint32_t compression = kBiRgb;
    std::int64_t height = 0;
    // The core header keeps 16-bit unsigned sizes, so such a bitmap is never top-down. The longer
    // headers keep signed 32-bit sizes at 18 and 22, the bit depth at 28 and the compression at
    // 30.
    if (infoSize == 12) {
        layout.width = ReadU16(bytes, 18);
        height = ReadU16(bytes, 20);
        layout.bitsPerPixel = ReadU16(bytes, 24);
    } else {
        layout.width = static_cast<std::int32_t>(ReadU32(bytes, 18));
        height = static_cast<std::int32_t>(ReadU32(bytes, 22));
        layout.bitsPerPixel = ReadU16(bytes, 28);
        compression = ReadU32(bytes, 30);
    }
    if (compression == kBiBitfields && layout.bitsPerPixel == 32) {
        // Only the usual channel order is taken; the masks follow a 40-byte header or sit inside a larger one.
        if (bytes.size() < kFileHeaderSize + 40 + 12) {
            return false;
        }
        // Offsets 54, 58 and 62 are 14 + 40 and onward, so the red, green and blue masks must be
        // 0x00FF0000, 0x0000FF00 and 0x000000FF. The alpha mask at 66 is read only when the header
        // holds it, that is, when it is at least 56 bytes.
        if (ReadU32(bytes, 54) != 0x00FF0000 || ReadU32(bytes, 58) != 0x0000FF00 || ReadU32(bytes, 62) != 0x000000FF) {
            return false;
        }
        layout.alphaChannel = infoSize >= 56 && ReadU32(bytes, 66) == 0xFF000000;
    } else if (compression != kBiRgb) {
        return false;
    }
    if (layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32) {
        return false;
    }
    // A negative height marks rows stored from top to bottom; otherwise the first stored row is
    // the bottom one.
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    // Both sides are at most 16384 here, so their product cannot overflow 64 bits.
    if (layout.width <= 0 || layout.height <= 0 || layout.width > kMaximumSide || layout.height > kMaximumSide ||
        layout.width * layout.height > kMaximumPixels) {
        return false;
    }
    // For example, 3 pixels at 24 bits make 72 bits, (72 + 31) / 32 * 4 = 12 bytes: 9 bytes of
    // pixels and 3 of padding.
    layout.stride = static_cast<std::size_t>((layout.width * layout.bitsPerPixel + 31) / 32 * 4);
    layout.pixelOffset = ReadU32(bytes, 10);
    // The last row need not carry its padding: some writers end the file right after the pixels.
    const std::size_t lastRow = static_cast<std::size_t>(layout.width * layout.bitsPerPixel / 8);
    // For example, offset 54, two rows of that 3-pixel image: 54 + 12 * 1 + 9 = 75 bytes needed.
    // The pixels must also start after the headers.
    const std::uint64_t needed = static_cast<std::uint64_t>(layout.pixelOffset) +
                                 static_cast<std::uint64_t>(layout.stride) * (layout.height - 1) + lastRow;
    return layout.pixelOffset >= kFileHeaderSize + infoSize && needed <= bytes.size();
}

}  // namespace

// A negative size becomes 0, which gives an empty image. Pixels are kept row by row from the top.
Image::Image(int width, int height, std::uint32_t fill)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<std::size_t>(m_width) * m_height, fill) {}

// Gives an empty Image whenever the headers are refused, so callers test IsEmpty rather than catch
// anything.
Image Image::FromBmp(std::span<const unsigned char> fileBytes, Transparency transparency) {
    BmpLayout layout;
    if (!ReadLayout(fileBytes, layout)) {
        return Image();
    }
    Image image(static_cast<int>(layout.width), static_cast<int>(layout.height));
    const int bytesPerPixel = layout.bitsPerPixel / 8;
    for (int row = 0; row < image.m_height; ++row) {
        // Bottom-up files are flipped here, so row 0 of the image is always the top row.
        const int sourceRow = layout.topDown ? row : image.m_height - 1 - row;
        const unsigned char* source = fileBytes.data() + layout.pixelOffset + layout.stride * sourceRow;
        std::uint32_t* target = image.Row(row);
        for (int column = 0; column < image.m_width; ++column, source += bytesPerPixel) {
            // BMP stores blue, green, red; assembled this way they give 0x00RRGGBB. The fourth
            // byte of a 32-bit pixel counts as alpha only when an alpha mask was found; otherwise
            // the pixel is opaque.
            std::uint32_t pixel = static_cast<std::uint32_t>(source[0]) | (static_cast<std::uint32_t>(source[1]) << 8) |
                                  (static_cast<std::uint32_t>(source[2]) << 16);
            const std::uint32_t alpha = layout.alphaChannel ? source[3] : 0xFF;
            // The key is compared before alpha is added, so a magenta pixel becomes 0 whatever its
            // fourth byte holds.
            if (transparency == Transparency::MagentaKey && pixel == kMagenta) {
                pixel = 0;
            } else {
                pixel |= alpha << 24;
            }
            target[column] = pixel;
        }
    }
    return image;
}

namespace {

// The four weights of a Catmull-Rom cubic for a point `t` (0 to 1) past the second sample.
void CubicWeights(double t, double weights[4]) {
    // The weights always add up to 1. At t = 0 they are 0, 1, 0, 0, so whole positions give the
    // sample itself. At t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
    const double t2 = t * t;
    const double t3 = t2 * t;
    weights[0] = 0.5 * (-t3 + 2 * t2 - t);
    weights[1] = 0.5 * (3 * t3 - 5 * t2 + 2);
    weights[2] = 0.5 * (-3 * t3 + 4 * t2 + t);
    weights[3] = 0.5 * (t3 - t2);
}

}  // namespace

// x and y are in source pixels, with pixel centres at whole numbers. The 4 x 4 neighbourhood runs
// from floor - 1 to floor + 2 and is clamped at the edges, so edge pixels repeat.
std::uint32_t SampleSharp(const Image& image, double x, double y) {
    if (image.IsEmpty()) {
        return 0;
    }
    const double floorX = std::floor(x);
    const double floorY = std::floor(y);
    double weightsX[4];
    double weightsY[4];
    CubicWeights(x - floorX, weightsX);
    CubicWeights(y - floorY, weightsY);
    const int left = static_cast<int>(floorX) - 1;
    const int top = static_cast<int>(floorY) - 1;
    double sums[4] = {0, 0, 0, 0};  // alpha, red, green, blue
    for (int row = 0; row < 4; ++row) {
        const int sourceY = std::clamp(top + row, 0, image.Height() - 1);
        for (int column = 0; column < 4; ++column) {
            const int sourceX = std::clamp(left + column, 0, image.Width() - 1);
            const std::uint32_t pixel = image.Pixel(sourceX, sourceY);
            const double weight = weightsX[column] * weightsY[row];
            for (int channel = 0; channel < 4; ++channel) {
                // Channel 0 is the top byte (alpha), then red, green and blue.
                sums[channel] += weight * static_cast<double>((pixel >> (24 - 8 * channel)) & 0xFF);
            }
        }
    }
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        // Negative lobes can push a sum below 0 or above 255, so it is rounded and clamped.
        const auto value = static_cast<std::uint32_t>(std::clamp(std::lround(sums[channel]), 0L, 255L));
        result |= value << (24 - 8 * channel);
    }
    return result;
}

Image ResampleSharp(const Image& source, int width, int height) {
    if (source.IsEmpty() || width <= 0 || height <= 0) {
        return Image(std::max(width, 0), std::max(height, 0));
    }
    // Output pixel i takes the source point (i + 0.5) * step - 0.5, which keeps the centres
    // aligned. For example, 4 source pixels to 8 give step 0.5, so output 0 samples -0.25 and
    // output 7 samples 3.25.
    const double stepX = static_cast<double>(source.Width()) / width;
    const double stepY = static_cast<double>(source.Height()) / height;
    return Resample(source, width, height, ResampleAxis{0.5 * stepX - 0.5, stepX}, ResampleAxis{0.5 * stepY - 0.5, stepY});
}

namespace {

// The Catmull-Rom cubic as a kernel over the distance from a sample, zero from 2 on.
double CubicKernel(double distance) {
    // The same cubic as CubicWeights as a function of distance: 1 at 0, 0 at 1, 0.5625 at 0.5.
    const double d = std::fabs(distance);
    if (d < 1) {
        return (1.5 * d - 2.5) * d * d + 1;
    }
    if (d < 2) {
        return ((-0.5 * d + 2.5) * d - 4) * d + 2;
    }
    return 0;
}

// The source pixels one output pixel of an axis takes, and their weights; none when its centre
// lies outside the source.
struct AxisTaps {
    std::vector<int> indexes;
    std::vector<float> weights;
};

// One entry per output pixel; Resample uses it for both axes.
std::vector<AxisTaps> TapsOfAxis(int outputCount, int sourceCount, ResampleAxis axis) {
    // Shrinking stretches the kernel over the step, so that it covers every pixel it stands for.
    const double stretch = std::max(1.0, axis.step);
    // For example, halving gives step 2, stretch 2 and radius 4, so each output pixel draws on
    // about eight source pixels.
    const double radius = 2 * stretch;
    std::vector<AxisTaps> taps(static_cast<std::size_t>(outputCount));
    for (int i = 0; i < outputCount; ++i) {
        const double centre = axis.start + i * axis.step;
        // An output pixel whose centre falls outside the source gets no taps, and Resample leaves
        // it at 0.
        if (centre < -0.5 || centre > sourceCount - 0.5) {
            continue;
        }
        AxisTaps& tap = taps[static_cast<std::size_t>(i)];
        double sum = 0;
        const int first = static_cast<int>(std::ceil(centre - radius));
        const int last = static_cast<int>(std::floor(centre + radius));
        for (int index = first; index <= last; ++index) {
            const double weight = CubicKernel((index - centre) / stretch);
            // When the step is 1 and the centre is a whole number, only the centre pixel keeps a
            // weight (1), since distances of 1 and 2 weigh 0.
            if (weight == 0) {
                continue;
            }
            // The edge pixels repeat beyond the image.
            tap.indexes.push_back(std::clamp(index, 0, sourceCount - 1));
            tap.weights.push_back(static_cast<float>(weight));
            sum += weight;
        }
        for (float& weight : tap.weights) {
            // A stretched kernel sampled at whole pixels does not add up to exactly 1, so the
            // weights are normalised to keep brightness.
            weight = static_cast<float>(weight / sum);
        }
    }
    return taps;
}

// Packs alpha, red, green and blue sums back into one pixel, clamped to 0..255 in the same way as
// SampleSharp.
std::uint32_t PackChannels(const float sums[4]) {
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        const auto value = static_cast<std::uint32_t>(std::clamp(std::lround(sums[channel]), 0L, 255L));
        result |= value << (24 - 8 * channel);
    }
    return result;
}

}  // namespace

Image Resample(const Image& source, int width, int height, ResampleAxis x, ResampleAxis y) {
    // Starts transparent black (0), so pixels with no taps stay 0.
    Image result(std::max(width, 0), std::max(height, 0), 0);
    if (source.IsEmpty() || result.IsEmpty()) {
        return result;
    }
    const std::vector<AxisTaps> columns = TapsOfAxis(result.Width(), source.Width(), x);
    const std::vector<AxisTaps> rows = TapsOfAxis(result.Height(), source.Height(), y);

    // First along the rows, only for the source rows that some output row takes; then down the
    // columns. Channels as floats: alpha, red, green, blue.
    int firstRow = source.Height();
    // The range of source rows any output row needs. Only those rows are filtered horizontally,
    // which keeps the intermediate buffer small when only part of the source is used.
    int lastRow = -1;
    for (const AxisTaps& row : rows) {
        for (const int index : row.indexes) {
            firstRow = std::min(firstRow, index);
            lastRow = std::max(lastRow, index);
        }
    }
    // No output row has taps, so the result stays all 0.
    if (lastRow < firstRow) {
        return result;
    }
    const std::size_t rowLength = static_cast<std::size_t>(result.Width()) * 4;
    // One row of 4 floats per output column for each needed source row, rebased at firstRow.
    std::vector<float> across(static_cast<std::size_t>(lastRow - firstRow + 1) * rowLength, 0.0f);
    for (int sourceY = firstRow; sourceY <= lastRow; ++sourceY) {
        const std::uint32_t* in = source.Row(sourceY);
        float* out = across.data() + static_cast<std::size_t>(sourceY - firstRow) * rowLength;
        for (int outputX = 0; outputX < result.Width(); ++outputX, out += 4) {
            const AxisTaps& tap = columns[static_cast<std::size_t>(outputX)];
            for (std::size_t k = 0; k < tap.indexes.size(); ++k) {
                const std::uint32_t pixel = in[tap.indexes[k]];
                const float weight = tap.weights[k];
                for (int channel = 0; channel < 4; ++channel) {
                    out[channel] += weight * static_cast<float>((pixel >> (24 - 8 * channel)) & 0xFF);
                }
            }
        }
    }
    // The second pass weighs the horizontally filtered rows vertically. An output pixel is written
    // only when both its row taps and its column taps are present.
    for (int outputY = 0; outputY < result.Height(); ++outputY) {
        const AxisTaps& tap = rows[static_cast<std::size_t>(outputY)];
        if (tap.indexes.empty()) {
            continue;
        }
        std::uint32_t* out = result.Row(outputY);
        for (int outputX = 0; outputX < result.Width(); ++outputX) {
            if (columns[static_cast<std::size_t>(outputX)].indexes.empty()) {
                continue;
            }
            float sums[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < tap.indexes.size(); ++k) {
                const float* in = across.data() + static_cast<std::size_t>(tap.indexes[k] - firstRow) * rowLength +
                                  static_cast<std::size_t>(outputX) * 4;
                for (int channel = 0; channel < 4; ++channel) {
                    sums[channel] += tap.weights[k] * in[channel];
                }
            }
            out[outputX] = PackChannels(sums);
        }
    }
    return result;
}
