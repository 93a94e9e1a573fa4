// The menu bar drawn above a top-level window's client area, with the system icon at its left.
#pragma once

#include "platform/windowing/Window.h"

namespace menu_bar {

// The bar's height: 19 pixels at factor 1, in proportion at others.
int BarHeight();
inline constexpr int kSystemItem = -1;  // the index the system menu takes among the bar's items

int Height(const Window& topLevel);  // 0 when the window has no menu bar
void Draw(Window& topLevel);
// A press at a framebuffer point: on the bar it opens the item's popup (or the system menu)
// and returns true; elsewhere it returns false.
bool HandlePress(Window& topLevel, POINT framebufferPoint);
RECT IconRect(const Window& topLevel);             // framebuffer pixels
RECT ItemRect(const Window& topLevel, int index);  // framebuffer pixels; the icon for kSystemItem
int ItemCount(const Window& topLevel);
// The item under a framebuffer point, kSystemItem for the icon; nothing off the bar.
bool ItemAt(const Window& topLevel, POINT framebufferPoint, int* index);
// The window's small icon at the size of the bar (16 pixels at factor 1): its own, or a generic one.
const Image& SmallIcon(Window& topLevel);
// Opens the system menu of a window: from its icon when it has a bar, else at its client's corner.
void OpenSystemMenu(Window& topLevel);

}  // namespace menu_bar
