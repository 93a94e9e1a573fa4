// The X atoms the backend uses, interned together in one round trip when the display opens.
#pragma once

#include "platform/backend/x11/XlibHeaders.h"

struct X11Atoms {
    Atom wmProtocols = XlibNone;
    Atom wmDeleteWindow = XlibNone;
    Atom wmState = XlibNone;
    Atom netWmPing = XlibNone;
    Atom netWmName = XlibNone;
    Atom netWmIcon = XlibNone;
    Atom netWmPid = XlibNone;
    Atom netWmWindowType = XlibNone;
    Atom netWmWindowTypeNormal = XlibNone;
    Atom netWmWindowTypeDialog = XlibNone;
    Atom netFrameExtents = XlibNone;
    Atom netWorkarea = XlibNone;
    Atom netCurrentDesktop = XlibNone;
    Atom motifWmHints = XlibNone;
    Atom utf8String = XlibNone;
    Atom clipboard = XlibNone;
    Atom targets = XlibNone;
    Atom text = XlibNone;
    Atom incr = XlibNone;
    Atom clipboardProperty = XlibNone;

    // Interns every atom above; FALSE when the server refused.
    bool Load(Display* display);
};
