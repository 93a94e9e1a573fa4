// Xlib, made to live beside the window system's headers: X's `Window` type is XWindow here, and
// the four macros whose names the window system uses too are constants named Xlib... instead.
#pragma once

#define Window XWindow
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#undef Window

inline constexpr XID XlibNone = None;
inline constexpr int XlibExpose = Expose;
inline constexpr int XlibFocusIn = FocusIn;
inline constexpr int XlibFocusOut = FocusOut;

#undef None
#undef Expose
#undef FocusIn
#undef FocusOut
