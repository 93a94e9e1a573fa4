// Writers for the two file formats the game and the desktop need: 24-bit BMP and RGBA PNG.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// Uncompressed bottom-up 24-bit bitmap with a 40-byte info header.
void writeBmp(const std::filesystem::path& path, const Canvas& canvas);

// Eight bits per channel, rows top to bottom, four bytes per pixel.
void writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba);
void writePng(const std::filesystem::path& path, const Canvas& canvas);
