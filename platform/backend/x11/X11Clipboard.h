// The CLIPBOARD selection: owning it for text we copy, and asking its owner for text we paste.
#pragma once

#include "platform/backend/x11/XlibHeaders.h"

#include <string>

#include "platform/backend/x11/X11Atoms.h"

class X11Clipboard {
public:
    X11Clipboard(Display* display, const X11Atoms& atoms);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // The window that owns the selection and receives what others send us; never mapped.
    XWindow Handle() const { return m_window; }

    void SetText(const std::string& utf8, Time time);
    // The clipboard's text as UTF-8; empty when there is none or the owner does not answer in time.
    std::string Text(Time time);

    // Events about the selection that the backend's loop hands over.
    void OnSelectionRequest(const XSelectionRequestEvent& request);
    void OnSelectionClear(const XSelectionClearEvent& clear);

private:
    // Converts the selection to `target` into our property and waits for the answer; FALSE on refusal.
    bool RequestConversion(Atom target, Time time);
    std::string TakeProperty();

    Display* m_display;
    const X11Atoms& m_atoms;
    XWindow m_window = XlibNone;
    bool m_owned = false;
    std::string m_text;
};
