// Menus of the window system: building them from templates, finding items, system menus.
#include "platform/windowing/Menu.h"

#include "platform/backend/Backend.h"
#include "platform/base/Resources.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// Builds the items of one level of a flat menu template; deeper items after an item are its popup.
void BuildLevel(Menu& menu, std::span<const MenuTemplateItem> items, std::size_t& index, int level) {
    // The template is a flat list, each item tagged with its depth. Levels 0, 1, 1, 0 build two
    // top items, the first of which has a popup holding the two deeper items.
    while (index < items.size() && items[index].level == level) {
        const MenuTemplateItem& source = items[index++];
        MenuItem item;
        item.text = CString(source.text);
        item.id = source.id;
        item.flags = source.flags;
        // Any item followed by a deeper one becomes a popup, whatever its own flags say. The
        // recursion consumes the deeper items and returns when the level drops back.
        if (index < items.size() && items[index].level > level) {
            item.flags |= MF_POPUP;
            item.popup = std::make_unique<Menu>();
            BuildLevel(*item.popup, items, index, level + 1);
        }
        menu.items.push_back(std::move(item));
    }
}

void AppendItem(Menu& menu, UINT flags, UINT id, const CString& text) {
    MenuItem item;
    item.text = text;
    item.id = id;
    item.flags = flags;
    menu.items.push_back(std::move(item));
}

// A fixed-size dialog: the window manager places it, so only Close acts.
std::unique_ptr<Menu> MakeSystemMenu() {
    auto menu = std::make_unique<Menu>();
    AppendItem(*menu, MF_STRING | MF_GRAYED, SC_RESTORE, CString("&Восстановить"));
    AppendItem(*menu, MF_STRING | MF_GRAYED, SC_MOVE, CString("&Переместить"));
    AppendItem(*menu, MF_STRING | MF_GRAYED, SC_MINIMIZE, CString("&Свернуть"));
    AppendItem(*menu, MF_SEPARATOR, 0, CString());
    AppendItem(*menu, MF_STRING, SC_CLOSE, CString("&Закрыть\tAlt+F4"));
    return menu;
}

}  // namespace

MenuItem* FindMenuItem(Menu& menu, UINT id) {
    for (MenuItem& item : menu.items) {
        if (item.popup != nullptr) {
            // The search is depth-first, and the first match in order is returned. A popup item's
            // own id is never matched, and separators are skipped.
            if (MenuItem* found = FindMenuItem(*item.popup, id)) {
                return found;
            }
        } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

std::unique_ptr<Menu> LoadMenuTemplate(UINT id) {
    const MenuTemplate& menuTemplate = GetMenuTemplate(id);
    auto menu = std::make_unique<Menu>();
    std::size_t index = 0;
    // Building starts at the first item's level; an empty template gives an empty menu.
    BuildLevel(*menu, menuTemplate.items, index, menuTemplate.items.empty() ? 0 : menuTemplate.items[0].level);
    return menu;
}

namespace window_system {

Menu* SystemMenu(Window& window) {
    Window& root = *window.Root();
    if ((root.style & WS_SYSMENU) == 0) {
        return nullptr;
    }
    // The menu is made on first request and kept on the root. It is tagged with its window so that
    // MenuChanged knows which surface it belongs to.
    if (root.top->systemMenu == nullptr) {
        root.top->systemMenu = MakeSystemMenu();
        root.top->systemMenu->systemMenuOf = &root;
    }
    return root.top->systemMenu.get();
}

void ResetSystemMenu(Window& window) {
    window.Root()->top->systemMenu.reset();
    // The menu is made again at once and pushed to the backend, so a backend that shows it never
    // keeps the dropped items.
    if (Menu* fresh = SystemMenu(window)) {
        MenuChanged(*fresh);
    }
}

bool DrawsSystemMenu(const Window& topLevel) {
    return (topLevel.style & WS_SYSMENU) != 0 && !WindowSystem::Current().GetBackend().HasSystemMenu();
}

void MenuChanged(Menu& menu) {
    Window* window = menu.systemMenuOf;
    // Nothing is sent for a menu with no living owner or with no surface yet, nor, below, to a
    // backend that gives windows no system menu.
    if (window == nullptr || !IsAlive(window) || window->top->surface == 0) {
        return;
    }
    Backend& backend = WindowSystem::Current().GetBackend();
    if (!backend.HasSystemMenu()) {
        return;
    }
    std::vector<SystemMenuItem> items;
    items.reserve(menu.items.size());
    // Only this level's items are sent, with MF_GRAYED or MF_DISABLED both reported as disabled.
    for (const MenuItem& item : menu.items) {
        items.push_back(SystemMenuItem{item.id, item.text.ToUtf8(), (item.flags & MF_SEPARATOR) != 0,
                                       (item.flags & (MF_GRAYED | MF_DISABLED)) != 0});
    }
    backend.SetSystemMenu(window->top->surface, items);
}

}  // namespace window_system
