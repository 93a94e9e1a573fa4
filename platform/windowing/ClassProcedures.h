// The window procedures of the window classes: what a window does with a message that no
// attached object's message map took.
#pragma once

#include "platform/windowing/Window.h"

LRESULT DefaultWindowProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PopupMenuProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

class CDC;

// A control class's WM_PAINT: `paint` draws the whole control into a context over the part of
// the framebuffer that needs it, between the window's begin and end of paint.
LRESULT PaintControl(Window& window, void (*paint)(Window& window, CDC& dc));

// The window class that a class name of CreateControl stands for; asserts on an unknown name.
WindowKind WindowKindFromClassName(const char* className);

// Static control messages.
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;
