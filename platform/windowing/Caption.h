// The classic caption, drawn by the window system where the desktop draws no title bar: the
// frame, the title on its active or inactive colours, the small icon and the boxes.
#pragma once

#include "platform/windowing/Window.h"

namespace caption {

// TRUE for a captioned top-level window on a backend that draws no title bar of its own.
bool IsDrawn(const Window& topLevel);
// What the drawn frame and caption add around the menu bar and client area, at the current factor.
RECT FrameInsets();
// The caption bar, the title's place and the boxes, in framebuffer pixels.
RECT CaptionRect(const Window& topLevel);
RECT IconRect(const Window& topLevel);
RECT CloseBoxRect(const Window& topLevel);
RECT MinimizeBoxRect(const Window& topLevel);  // empty without WS_MINIMIZEBOX

void Draw(Window& topLevel);
// A press in the frame: the icon opens the system menu, the boxes minimise and close, the rest
// of the caption moves the window; true when the press was the frame's.
bool HandlePress(Window& topLevel, POINT framebufferPoint);
// The desktop gave the window's keyboard to it or took it away: the caption changes colour.
void SetActive(Window& topLevel, bool active);

}  // namespace caption
