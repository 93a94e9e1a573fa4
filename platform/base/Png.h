// PNG files of images: screenshots of windows, the reference pictures tests compare them with, and
// the embedded desktop icons.
#pragma once

#include <span>
#include <string>

#include "platform/base/Image.h"

// Saves RGB when every pixel is opaque, RGBA otherwise; false when the file cannot be written.
bool SavePng(const Image& image, const std::string& path);
// Loads any PNG as 0xAARRGGBB pixels; an empty image when the file is missing or not a PNG.
Image LoadPng(const std::string& path);
Image LoadPng(std::span<const unsigned char> fileBytes);
