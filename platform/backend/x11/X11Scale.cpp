// Reads the screen density and a scale setting; copies pixels up by a whole factor.
#include "platform/backend/x11/X11Scale.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

int ScaleFromDpiResource(const char* resourceManagerString) {
    if (resourceManagerString == nullptr) {
        return 1;
    }
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resourceManagerString);
    if (database == nullptr) {
        return 1;
    }
    int scale = 1;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr != nullptr) {
        char* end = nullptr;
        const double dpi = std::strtod(value.addr, &end);
        if (end != value.addr && std::isfinite(dpi) && dpi > 0) {
            scale = std::clamp(static_cast<int>(std::lround(dpi / 96.0)), 1, MaximumScale);
        }
    }
    XrmDestroyDatabase(database);
    return scale;
}

std::optional<int> ScaleFromSetting(const std::optional<std::string>& setting) {
    if (!setting || setting->empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long value = std::strtol(setting->c_str(), &end, 10);
    if (*end != '\0' || value < 1 || value > MaximumScale) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

void UpscaleNearest(const std::uint32_t* source, int sourceStride, std::uint32_t* target, int targetStride,
                    int left, int top, int right, int bottom, int scale) {
    const int width = right - left;
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* sourceRow = source + static_cast<std::size_t>(y) * sourceStride + left;
        std::uint32_t* firstRow = target + static_cast<std::size_t>(y) * scale * targetStride + left * scale;
        if (scale == 1) {
            std::memcpy(firstRow, sourceRow, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            continue;
        }
        std::uint32_t* out = firstRow;
        for (int x = 0; x < width; ++x) {
            std::fill_n(out, scale, sourceRow[x]);
            out += scale;
        }
        // The other rows of the block repeat the first one.
        for (int repeat = 1; repeat < scale; ++repeat) {
            std::memcpy(firstRow + static_cast<std::size_t>(repeat) * targetStride, firstRow,
                        static_cast<std::size_t>(width) * scale * sizeof(std::uint32_t));
        }
    }
}
