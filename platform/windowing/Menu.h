// Menus of the window system: menu bars, popups and system menus, built from templates or at run time.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/windowing/WinTypes.h"

struct Window;

// One item of a menu; a popup item owns its submenu.
struct MenuItem {
    CString text;  // may hold "\t" and a key name, shown right-aligned
    UINT id = 0;
    UINT flags = MF_STRING;  // MF_SEPARATOR, MF_POPUP, MF_DISABLED, MF_GRAYED
    std::unique_ptr<Menu> popup;
};

class Menu {
public:
    std::vector<MenuItem> items;
    Window* systemMenuOf = nullptr;  // the top-level window whose system menu this is
};

// The item with command `id` anywhere in `menu` and its popups; nullptr when there is none.
MenuItem* FindMenuItem(Menu& menu, UINT id);
// The menu of menu template `id`.
std::unique_ptr<Menu> LoadMenuTemplate(UINT id);

namespace window_system {
// The system menu of a window's top-level window, made when first asked for; nullptr when the
// window has no WS_SYSMENU style.
Menu* SystemMenu(Window& window);
// Drops the system menu, so that the next request makes it anew.
void ResetSystemMenu(Window& window);
// Whether the window system draws and opens the window's system menu itself: the window has
// one, and the backend gives windows no system menu of their own.
bool DrawsSystemMenu(const Window& topLevel);
// Tells a backend with system menus of its own what a window's system menu now holds; called
// when the window gets its surface and whenever an item of the menu changes.
void MenuChanged(Menu& menu);
}  // namespace window_system


// Accelerator tables.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct Accelerator {
    BYTE flags = FVIRTKEY;
    UINT key = 0;
    UINT command = 0;
};

class AcceleratorTable {
public:
    std::vector<Accelerator> entries;
};

HACCEL LoadAccelerators(UINT id);
// A key message that matches an entry becomes WM_COMMAND (high word 1) to `window`; TRUE then.
int TranslateAccelerator(HWND window, HACCEL table, MSG* message);
