// Keyboard symbols of xkbcommon to the window system's virtual-key codes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/Keys.h"

// The virtual key of one symbol, letters by their Latin meaning; nothing for a symbol the window
// system has no key for (a Cyrillic letter, a dead key).
std::optional<UINT> VirtualKeyFromSymbol(std::uint32_t symbol);
