// CMenu: the class wrapper of a menu: items, their states, popups, and the system menu of a CWnd.
#include "platform/classlib/CMenu.h"

#include "platform/base/ProgrammerError.h"
#include "platform/classlib/CWnd.h"
#include "platform/classlib/ModuleState.h"
#include "platform/windowing/PopupMenu.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// The all-ones value that the lookups below return for an item or position that does not exist;
// read as a signed int it is -1.
constexpr UINT kNotFound = 0xFFFFFFFF;

// Finds an item by index when the flags carry MF_BYPOSITION, or else by command id through
// FindMenuItem; a null menu or an index past the end gives nullptr rather than a failure.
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

// Wrappers are cached per handle in the module state, so repeated calls for one menu return the
// same object; such a wrapper does not own its menu, and the cache is emptied whenever the backend
// changes.
CMenu* CMenu::FromHandle(HMENU menu) {
    if (menu == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CMenu>& wrapper = AfxGetModuleState().menuWrappers[menu];
    if (wrapper == nullptr) {
        wrapper = std::make_unique<CMenu>(menu);
    }
    return wrapper.get();
}

BOOL CMenu::LoadMenu(UINT id) {
    m_owned = LoadMenuTemplate(id);
    m_hMenu = m_owned.get();
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) {
    Require(m_hMenu != nullptr, "AppendMenu on a CMenu without a menu");
    Require((flags & MF_POPUP) == 0, "AppendMenu cannot take a popup; build it from a template");
    MenuItem item;
    item.text = CString::FromCp1251(text != nullptr ? text : "");
    item.id = static_cast<UINT>(id);
    item.flags = flags;
    m_hMenu->items.push_back(std::move(item));
    window_system::MenuChanged(*m_hMenu);
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
    // One flags word both picks the lookup mode and gives the new state: only its MF_GRAYED and
    // MF_DISABLED bits are copied, and the item's other bits stay as they were. The result is just
    // those two bits as they were before, or kNotFound.
    MenuItem* item = ItemOf(m_hMenu, id, enable);
    if (item == nullptr) {
        return kNotFound;
    }
    const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    window_system::MenuChanged(*m_hMenu);
    return previous;
}

UINT CMenu::GetMenuState(UINT id, UINT flags) const {
    const MenuItem* item = ItemOf(m_hMenu, id, flags);
    if (item == nullptr) {
        return kNotFound;
    }
    if (item->popup != nullptr) {
        // For a popup, the item count goes above the flags' low byte: a popup of 3 items whose low
        // flag byte is 0x10 gives (3 << 8) | 0x10 = 0x310.
        return (static_cast<UINT>(item->popup->items.size()) << 8) | (item->flags & 0xFF);
    }
    return item->flags;
}

int CMenu::GetMenuItemCount() const { return m_hMenu != nullptr ? static_cast<int>(m_hMenu->items.size()) : -1; }

UINT CMenu::GetMenuItemID(int position) const {
    if (m_hMenu == nullptr || position < 0 || position >= static_cast<int>(m_hMenu->items.size())) {
        return kNotFound;
    }
    const MenuItem& item = m_hMenu->items[static_cast<std::size_t>(position)];
    // A popup has no id of its own and gives kNotFound; a separator gives 0.
    if (item.popup != nullptr) {
        return kNotFound;
    }
    return (item.flags & MF_SEPARATOR) != 0 ? 0 : item.id;
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const {
    const MenuItem* item = ItemOf(m_hMenu, id, flags);
    // A missing item yields an empty text and a length of 0.
    text = item != nullptr ? item->text : CString();
    return text.GetLength();
}

CMenu* CMenu::GetSubMenu(int position) const {
    if (m_hMenu == nullptr || position < 0 || position >= static_cast<int>(m_hMenu->items.size())) {
        return nullptr;
    }
    // An item without a popup holds a null popup, which FromHandle turns into nullptr.
    return FromHandle(m_hMenu->items[static_cast<std::size_t>(position)].popup.get());
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) {
    Require(m_hMenu != nullptr, "TrackPopupMenu on a CMenu without a menu");
    // A dead or missing owner still lets the menu run, but then no command is posted.
    Window* ownerWindow = owner != nullptr && window_system::IsAlive(owner->m_hWnd) ? owner->m_hWnd : nullptr;
    const UINT command = TrackPopup(*m_hMenu, POINT{x, y}, ownerWindow);
    if ((flags & TPM_RETURNCMD) != 0) {
        return static_cast<BOOL>(command);
    }
    if (command != 0 && ownerWindow != nullptr) {
        Window* root = ownerWindow->Root();
        // The command goes out as WM_SYSCOMMAND only when this menu is the system menu of the
        // owner's top-level window.
        const bool system = root->top->systemMenu.get() == m_hMenu;
        window_system::Post(ownerWindow, system ? WM_SYSCOMMAND : WM_COMMAND, command, 0);
    }
    return TRUE;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    if (!window_system::IsAlive(m_hWnd)) {
        return nullptr;
    }
    if (revert) {
        window_system::ResetSystemMenu(*m_hWnd);
        return nullptr;
    }
    return CMenu::FromHandle(window_system::SystemMenu(*m_hWnd));
}
