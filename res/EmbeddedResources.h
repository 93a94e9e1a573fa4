// The bitmaps and icons embedded in the binary at build time, named by their resource ids.
#pragma once

#include <span>

#include "platform/base/Resources.h"

std::span<const BinaryResource> EmbeddedBitmaps();
std::span<const BinaryResource> EmbeddedIcons();
// PNGs of the desktop icon, 16 to 128 pixels square, each named by its size.
std::span<const BinaryResource> EmbeddedDesktopIcons();
