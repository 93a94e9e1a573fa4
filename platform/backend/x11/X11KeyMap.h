// Translation of X key symbols into the window system's virtual-key codes.
#pragma once

#include "platform/backend/x11/XlibHeaders.h"

#include <optional>

#include "platform/base/Keys.h"

// The virtual-key code of a key symbol; nothing for keys the game has no use for.
std::optional<UINT> VirtualKeyFromKeySym(KeySym keySym);

// The virtual-key code of a pressed key. Letters keep their Latin code under any layout
// (Ctrl+C is Ctrl+C on a Russian layout too), so every group of the key is tried in turn.
std::optional<UINT> VirtualKeyFromKeyEvent(Display* display, const XKeyEvent& event);
