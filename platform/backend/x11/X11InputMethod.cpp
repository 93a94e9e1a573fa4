// Opens the input method and turns key presses into UTF-8 text.
#include "platform/backend/x11/X11InputMethod.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/base/TextEncoding.h"

X11InputMethod::X11InputMethod(Display* display) : m_display(display) {
    if (XSupportsLocale() == False) {
        return;
    }
    // An empty modifier list honours XMODIFIERS; when that names a server that is not running,
    // X's own method ("none") still composes text from the key symbols of the layout.
    XSetLocaleModifiers("");
    m_inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    if (m_inputMethod == nullptr) {
        XSetLocaleModifiers("@im=none");
        m_inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    }
}

X11InputMethod::~X11InputMethod() {
    if (m_inputMethod != nullptr) {
        XCloseIM(m_inputMethod);
    }
}

XIC X11InputMethod::CreateContext(XWindow window) const {
    if (m_inputMethod == nullptr) {
        return nullptr;
    }
    return XCreateIC(m_inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                     XNFocusWindow, window, nullptr);
}

long X11InputMethod::FilterEvents(XIC context) const {
    long mask = 0;
    if (context != nullptr && XGetICValues(context, XNFilterEvents, &mask, nullptr) != nullptr) {
        return 0;
    }
    return mask;
}

std::string X11InputMethod::LookupText(XIC context, XKeyEvent& event) {
    std::array<char, 64> buffer{};
    KeySym keySym = NoSymbol;
    if (context != nullptr) {
        Status status = 0;
        int length = Xutf8LookupString(context, &event, buffer.data(), static_cast<int>(buffer.size()), &keySym, &status);
        if (status == XBufferOverflow) {
            std::vector<char> larger(static_cast<std::size_t>(length));
            length = Xutf8LookupString(context, &event, larger.data(), length, &keySym, &status);
            return (status == XLookupChars || status == XLookupBoth) ? std::string(larger.data(), larger.size()) : "";
        }
        if (status == XLookupChars || status == XLookupBoth) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        return "";
    }
    // Without an input method the key symbol's Latin-1 text is all that can be had.
    const int length = XLookupString(&event, buffer.data(), static_cast<int>(buffer.size()), &keySym, nullptr);
    return Utf8FromLatin1(std::string_view(buffer.data(), static_cast<std::size_t>(std::max(length, 0))));
}
