// The bitmaps and icons embedded in the binary at build time, named by their resource ids.
#pragma once

#include <span>

#include "platform/base/Resources.h"

std::span<const BinaryResource> EmbeddedBitmaps();
std::span<const BinaryResource> EmbeddedIcons();
