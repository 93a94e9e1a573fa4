// The whole-number scale factor for high-density screens: from Xft.dpi, or the player's setting.
#pragma once

#include "platform/backend/x11/XlibHeaders.h"

#include <cstdint>
#include <optional>
#include <string>

inline constexpr int MaximumScale = 8;

// round(dpi / 96), at least 1 and at most MaximumScale; 1 when the resource is missing or bad.
int ScaleFromDpiResource(const char* resourceManagerString);

// The setting `scale` as a whole number from 1 to MaximumScale; nothing when it is not one.
std::optional<int> ScaleFromSetting(const std::optional<std::string>& setting);

// Copies the rectangle [left, right) x [top, bottom) of a 0xAARRGGBB framebuffer into `target`,
// a 32-bit 0x00RRGGBB buffer of `scale` times the size, each pixel as a scale x scale block.
void UpscaleNearest(const std::uint32_t* source, int sourceStride, std::uint32_t* target, int targetStride,
                    int left, int top, int right, int bottom, int scale);
