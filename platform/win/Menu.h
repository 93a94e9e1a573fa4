// CMenu: menu bars, popups and the system menu, built from menu templates or at run time.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/CString.h"
#include "platform/win/WinTypes.h"

class CWnd;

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
};

class CMenu {
public:
    CMenu() = default;
    explicit CMenu(Menu* menu) : m_hMenu(menu) {}
    HMENU m_hMenu = nullptr;
    static CMenu* FromHandle(HMENU menu);

    // Builds the menu bar of menu template `id`; the object owns it.
    BOOL LoadMenu(UINT id);
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
    UINT EnableMenuItem(UINT id, UINT enable);
    UINT GetMenuState(UINT id, UINT flags) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    int GetMenuString(UINT id, CString& text, UINT flags) const;
    CMenu* GetSubMenu(int position) const;
    // Shows the menu as a popup at screen (x, y) and runs its modal loop; the chosen command
    // goes to `owner` as WM_COMMAND (or WM_SYSCOMMAND for a system menu). With TPM_RETURNCMD
    // the command is returned instead (0 for none).
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);

    // The system menu that a window with WS_SYSMENU starts with.
    static std::unique_ptr<CMenu> MakeSystemMenu();

private:
    std::unique_ptr<Menu> m_owned;
};

// The item with command `id` anywhere in `menu` and its popups; nullptr when there is none.
MenuItem* FindMenuItem(Menu& menu, UINT id);

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT TPM_RETURNCMD = 0x0100;  // TrackPopupMenu returns the command instead of sending it
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_ENABLED = 0x0000;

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
