// Input events of the backend's windows (keys, typed text, pointer, focus, close requests)
// translated into BackendEvents, in framebuffer pixels.
#pragma once

#include <deque>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Atoms.h"
#include "platform/backend/x11/XlibHeaders.h"

class X11Surface;

class X11InputTranslator {
public:
    X11InputTranslator(Display* display, const X11Atoms& atoms);

    // Appends what an input event of `window` (surface `surface`) means to `queue`; FALSE when the
    // event is not input.
    bool Translate(XEvent& event, int surface, const X11Surface& window, std::deque<BackendEvent>& queue);

    // The server time of the latest key press or click, for the clipboard; 0 (CurrentTime) before any.
    Time LastInputTime() const { return m_lastInputTime; }
    // A window coordinate in framebuffer pixels, rounded toward minus infinity.
    int ToFramebuffer(int windowCoordinate) const;

private:
    void TranslateKey(XKeyEvent& key, int surface, const X11Surface& window, std::deque<BackendEvent>& queue) const;
    void TranslateFocus(const XFocusChangeEvent& focus, int surface, const X11Surface& window,
                        std::deque<BackendEvent>& queue) const;
    void AnswerPing(XEvent& event);

    Display* m_display;
    const X11Atoms& m_atoms;
    Time m_lastInputTime = CurrentTime;
};
