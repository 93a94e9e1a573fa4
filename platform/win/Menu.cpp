// CMenu: menus built from templates or at run time, their items' states, and system menus.
#include "platform/win/Menu.h"

#include "platform/win/PopupMenu.h"
#include "platform/win/ProgrammerError.h"
#include "platform/win/Resources.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/Wnd.h"

namespace {

// Returned when no item matches. Every bit is set in it, so callers compare against it whole
// instead of testing flag bits.
constexpr UINT kNotFound = 0xFFFFFFFF;

// Builds the items of one level of a flat menu template; deeper items after an item are its popup.
void BuildLevel(Menu& menu, std::span<const MenuTemplateItem> items, std::size_t& index, int level) {
    // `index` is shared across the recursion, so each call consumes items until the level changes.
    // With levels 0,1,1,0, the first level-0 item gets a popup holding the two level-1 items, and
    // the next level-0 item follows it in the same menu.
    while (index < items.size() && items[index].level == level) {
        const MenuTemplateItem& source = items[index++];
        MenuItem item;
        item.text = CString(source.text);
        item.id = source.id;
        item.flags = source.flags;
        // A deeper item right after this one makes this item a popup. The recursive call takes
        // every following item of the deeper level and returns when the level comes back up.
        if (index < items.size() && items[index].level > level) {
            item.flags |= MF_POPUP;
            item.popup = std::make_unique<Menu>();
            BuildLevel(*item.popup, items, index, level + 1);
        }
        menu.items.push_back(std::move(item));
    }
}

// With MF_BYPOSITION, `id` indexes this level only. Otherwise the command is searched for through
// every popup.
MenuItem* ItemOf(Menu* menu, UINT id, UINT flags) {
    if (menu == nullptr) {
        return nullptr;
    }
    if ((flags & MF_BYPOSITION) != 0) {
        return id < menu->items.size() ? &menu->items[id] : nullptr;
    }
    return FindMenuItem(*menu, id);
}

}  // namespace

// Depth first, and the first match wins when ids repeat. Popup items themselves are never matched
// by id, only what they hold, and separators never match.
MenuItem* FindMenuItem(Menu& menu, UINT id) {
    for (MenuItem& item : menu.items) {
        if (item.popup != nullptr) {
            if (MenuItem* found = FindMenuItem(*item.popup, id)) {
                return found;
            }
        } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// Caches one wrapper per Menu pointer in the window system, so FromHandle gives the same CMenu for
// the same menu each time it is called.
CMenu* WindowSystem::MenuWrapper(Menu* menu) {
    std::unique_ptr<CMenu>& wrapper = m_menuWrappers[menu];
    if (wrapper == nullptr) {
        wrapper = std::make_unique<CMenu>(menu);
    }
    return wrapper.get();
}

CMenu* CMenu::FromHandle(HMENU menu) {
    return menu != nullptr ? WindowSystem::Current().MenuWrapper(menu) : nullptr;
}

// Any menu this object owned before is destroyed when m_owned is replaced. The first item's level
// is the top level, and an empty template gives an empty menu.
BOOL CMenu::LoadMenu(UINT id) {
    const MenuTemplate& menuTemplate = GetMenuTemplate(id);
    m_owned = std::make_unique<Menu>();
    std::size_t index = 0;
    BuildLevel(*m_owned, menuTemplate.items, index, menuTemplate.items.empty() ? 0 : menuTemplate.items[0].level);
    m_hMenu = m_owned.get();
    return TRUE;
}

// A null `text` becomes an empty item. A separator is appended with id 0 and no text.
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) {
    Require(m_hMenu != nullptr, "AppendMenu on a CMenu without a menu");
    Require((flags & MF_POPUP) == 0, "AppendMenu cannot take a popup; build it from a template");
    MenuItem item;
    item.text = CString::FromCp1251(text != nullptr ? text : "");
    item.id = static_cast<UINT>(id);
    item.flags = flags;
    m_hMenu->items.push_back(std::move(item));
    return TRUE;
}

// `enable` both selects by position or by command and carries the new bits. MF_BYCOMMAND |
// MF_GRAYED grays the item and clears MF_DISABLED, MF_ENABLED (0) clears both, and the call
// returns the item's previous gray and disabled bits.
UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
    MenuItem* item = ItemOf(m_hMenu, id, enable);
    if (item == nullptr) {
        return kNotFound;
    }
    const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

// For a popup the item count goes above the low byte of the flags: 3 items and flags 0x10 give
// 0x310.
UINT CMenu::GetMenuState(UINT id, UINT flags) const {
    const MenuItem* item = ItemOf(m_hMenu, id, flags);
    if (item == nullptr) {
        return kNotFound;
    }
    if (item->popup != nullptr) {
        return (static_cast<UINT>(item->popup->items.size()) << 8) | (item->flags & 0xFF);
    }
    return item->flags;
}

int CMenu::GetMenuItemCount() const { return m_hMenu != nullptr ? static_cast<int>(m_hMenu->items.size()) : -1; }

// A popup item or a position out of range gives kNotFound, and a separator gives 0.
UINT CMenu::GetMenuItemID(int position) const {
    if (m_hMenu == nullptr || position < 0 || position >= static_cast<int>(m_hMenu->items.size())) {
        return kNotFound;
    }
    const MenuItem& item = m_hMenu->items[static_cast<std::size_t>(position)];
    if (item.popup != nullptr) {
        return kNotFound;
    }
    return (item.flags & MF_SEPARATOR) != 0 ? 0 : item.id;
}

// A missing item leaves `text` empty and returns 0.
int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const {
    const MenuItem* item = ItemOf(m_hMenu, id, flags);
    text = item != nullptr ? item->text : CString();
    return text.GetLength();
}

// An item without a popup gives a null pointer, which FromHandle turns into nullptr.
CMenu* CMenu::GetSubMenu(int position) const {
    if (m_hMenu == nullptr || position < 0 || position >= static_cast<int>(m_hMenu->items.size())) {
        return nullptr;
    }
    return FromHandle(m_hMenu->items[static_cast<std::size_t>(position)].popup.get());
}

// The command is posted, not sent, so the owner handles it after this modal loop has returned. A
// dead owner gets nothing, and the return is TRUE even when no command was chosen.
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) {
    Require(m_hMenu != nullptr, "TrackPopupMenu on a CMenu without a menu");
    Window* ownerWindow = owner != nullptr && window_system::IsAlive(owner->m_hWnd) ? owner->m_hWnd : nullptr;
    const UINT command = TrackPopup(*m_hMenu, POINT{x, y}, ownerWindow);
    if ((flags & TPM_RETURNCMD) != 0) {
        return static_cast<BOOL>(command);
    }
    if (command != 0 && ownerWindow != nullptr) {
        Window* root = ownerWindow->Root();
        // The menu counts as a system menu only when it is the very menu that the owner's root
        // window holds as its system menu.
        const bool system = root->top->systemMenu != nullptr && root->top->systemMenu->m_hMenu == m_hMenu;
        window_system::Post(ownerWindow, system ? WM_SYSCOMMAND : WM_COMMAND, command, 0);
    }
    return TRUE;
}

// Only Close is enabled. Restore, Move and Minimize are grayed, since they do nothing for a
// fixed-size dialog.
std::unique_ptr<CMenu> CMenu::MakeSystemMenu() {
    // A fixed-size dialog: the window manager places it, so only Close acts.
    auto menu = std::make_unique<CMenu>();
    menu->m_owned = std::make_unique<Menu>();
    menu->m_hMenu = menu->m_owned.get();
    menu->AppendMenu(MF_STRING | MF_GRAYED, SC_RESTORE, CString("&Восстановить"));
    menu->AppendMenu(MF_STRING | MF_GRAYED, SC_MOVE, CString("&Переместить"));
    menu->AppendMenu(MF_STRING | MF_GRAYED, SC_MINIMIZE, CString("&Свернуть"));
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, SC_CLOSE, CString("&Закрыть\tAlt+F4"));
    return menu;
}

// The system menu belongs to the root window, so a child asks its root. With `revert` the menu is
// dropped and nullptr returned, and the next call builds a fresh one.
CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    if (!window_system::IsAlive(m_hWnd)) {
        return nullptr;
    }
    Window& root = *m_hWnd->Root();
    if ((root.style & WS_SYSMENU) == 0) {
        return nullptr;
    }
    if (revert) {
        root.top->systemMenu.reset();
        return nullptr;
    }
    if (root.top->systemMenu == nullptr) {
        root.top->systemMenu = CMenu::MakeSystemMenu();
    }
    return root.top->systemMenu.get();
}
