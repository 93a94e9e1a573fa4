// Popup menus: their own borderless windows with a modal loop that ends with a choice or none.
#pragma once

#include "platform/windowing/Window.h"

class Menu;

// Shows `menu` with its top-left at a screen point and returns the chosen command, 0 for none.
UINT TrackPopup(Menu& menu, POINT screenPoint, Window* owner);
// Opens item `index` of a window's menu bar (menu_bar::kSystemItem for the system menu); the
// arrow keys and the mouse may move to the neighbouring items. The chosen command is posted to
// the window as WM_COMMAND, or WM_SYSCOMMAND from the system menu.
void OpenMenuBarItem(Window& topLevel, int index);
// The centre of item `index` of a popup menu window, in its client pixels.
POINT PopupItemCentre(const Window& popup, int index);
