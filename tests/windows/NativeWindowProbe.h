// The game's real windows as Windows shows them, in standard types only: the tests that use it
// also see base's types, which <windows.h> would clash with.
#pragma once

#include <string>

struct NativeBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The visible top-level window of this process titled `title` (UTF-8); nullptr when none.
void* FindOwnWindow(const std::string& title);
// What Windows sends a window that went to a monitor of `dpi` dots per inch, with the outer
// rectangle it suggests there.
void SendDpiChanged(void* window, int dpi, const NativeBox& suggested);
// The window's client area (left and top 0) and its outer rectangle on the screen.
NativeBox ClientArea(void* window);
NativeBox OuterRectangle(void* window);
// The texts of the window's children (a message box's message among them), one after another.
std::string ChildTexts(void* window);
// Answers a message box as its OK button does.
void Dismiss(void* window);
// The width in pixels of the small icon the window shows in its caption; 0 when it has none.
int SmallIconWidth(void* window);
