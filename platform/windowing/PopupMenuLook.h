// The look of popup menus: where their items stand and how they are drawn.
#pragma once

#include <vector>

#include "platform/windowing/Menu.h"
#include "platform/windowing/Window.h"

struct PopupLayout {
    std::vector<RECT> items;  // client pixels
    SIZE size;
};

PopupLayout LayoutPopup(const Menu& menu);
inline bool IsSeparator(const MenuItem& item) { return (item.flags & MF_SEPARATOR) != 0; }
// An item that sends its command when chosen: no separator, no popup, neither disabled nor greyed.
inline bool IsChoosable(const MenuItem& item) {
    return !IsSeparator(item) && item.popup == nullptr && (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
}
