// Typed text through the X input method, so that every keyboard layout types its own letters.
#pragma once

#include "platform/backend/x11/XlibHeaders.h"

#include <string>

class X11InputMethod {
public:
    // Opens the input method of the user's locale (LC_CTYPE), or X's built-in one when
    // none is configured; typed text still works without either, through the key symbols.
    explicit X11InputMethod(Display* display);
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    // An input context for a window; nullptr when there is no input method. The caller destroys it.
    XIC CreateContext(XWindow window) const;
    // The event mask the input method needs on its windows, beyond the backend's own.
    long FilterEvents(XIC context) const;

    // The UTF-8 text a key press types into the window of `context`; empty for keys that type
    // nothing. Without a context (no input method yet) only Latin-1 text can be had.
    static std::string LookupText(XIC context, XKeyEvent& event);

private:
    Display* m_display;
    XIM m_inputMethod = nullptr;
};
