// How the harness matches captions and menu items: by their text without '&' markers.
#pragma once

#include <string>

#include "platform/graphics/ControlText.h"
#include "platform/windowing/Window.h"

inline std::string ButtonCaption(const Window& window) { return StripMnemonic(window.text).ToUtf8(); }

// A menu item matches its whole text, or its text up to the tab before its key name.
inline bool MenuTextMatches(const CString& text, const std::string& wanted) {
    const std::string shown = StripMnemonic(text).ToUtf8();
    return shown == wanted || shown.substr(0, shown.find('\t')) == wanted;
}
