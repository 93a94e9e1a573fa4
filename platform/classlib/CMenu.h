// CMenu: the class wrapper of a menu of the window system.
#pragma once

#include <memory>

#include "platform/base/CString.h"
#include "platform/windowing/Menu.h"

class CWnd;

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

private:
    std::unique_ptr<Menu> m_owned;
};

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT TPM_RETURNCMD = 0x0100;  // TrackPopupMenu returns the command instead of sending it
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_ENABLED = 0x0000;
