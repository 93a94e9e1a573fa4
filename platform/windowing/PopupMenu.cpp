// Popup menus: a borderless window per popup and the loop that waits for a choice.
#include "platform/windowing/PopupMenu.h"

#include <optional>

#include "platform/backend/Backend.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/MenuBar.h"
#include "platform/windowing/PopupMenuLook.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// Owns one popup window for its whole lifetime: the constructor creates and shows it, and the
// destructor destroys it, which is why copying is deleted. Run blocks in the modal loop until End
// gives a result or Switch names another bar item. m_menu is referenced, not owned, and must
// outlive the session.
class PopupSession {
public:
    PopupSession(Menu& menu, POINT screenPoint, Window* owner, Window* bar, int barItem)
        : m_menu(menu), m_bar(bar), m_barItem(barItem) {
        const PopupLayout layout = LayoutPopup(menu);
        WindowSystem& system = WindowSystem::Current();
        const SIZE screen = system.GetBackend().ScreenSize();
        // Keeps the popup on screen. On an 800-pixel-wide screen a 150-pixel popup asked for at x
        // 700 is placed at 650. A popup wider than the screen is pinned to 0.
        const int x = std::max(0, std::min(screenPoint.x, screen.cx - layout.size.cx));
        const int y = std::max(0, std::min(screenPoint.y, screen.cy - layout.size.cy));
        m_popup = window_system::CreateWindowRecord(WindowKind::PopupMenu, CString(), WS_POPUP, 0,
                                                    RECT{x, y, x + layout.size.cx, y + layout.size.cy}, nullptr,
                                                    owner != nullptr ? owner->Root() : nullptr, 0);
        // The paint procedure reads the menu through this pointer.
        m_popup->popup.menu = &menu;
        window_system::Show(*m_popup, true);
    }

    ~PopupSession() { window_system::DestroyWindowRecord(m_popup); }

    PopupSession(const PopupSession&) = delete;
    PopupSession& operator=(const PopupSession&) = delete;

    // The loop polls hasEnded, so both End and Switch stop it, as does the popup window dying.
    // After a Switch or a cancel, m_result stays 0.
    UINT Run() {
        ModalFrame frame;
        frame.window = m_popup;
        frame.hasEnded = [this] { return m_ended || !window_system::IsAlive(m_popup); };
        frame.forceEnd = [this] { End(0); };
        frame.inputFilter = [this](const BackendEvent& event) { return OnEvent(event); };
        WindowSystem::Current().RunModalLoop(frame);
        return m_result;
    }

    std::optional<int> SwitchTo() const { return m_switchTo; }

private:
    void End(UINT result) {
        m_result = result;
        m_ended = true;
    }

    void Switch(int barItem) {
        m_switchTo = barItem;
        m_ended = true;
    }

    // Acts only on a change. It reports the old and new index, then repaints. −1 clears the
    // highlight.
    void SetHighlight(int index) {
        if (m_popup->popup.highlight != index) {
            const int previous = m_popup->popup.highlight;
            m_popup->popup.highlight = index;
            window_system::NotifyMenuHighlight(*m_popup, previous, index);
            window_system::Invalidate(m_popup, nullptr, false);
        }
    }

    // An out-of-range index is ignored and a separator does nothing. A choosable item ends with
    // its id, and any other item (greyed, disabled or holding a popup) ends with 0.
    void Choose(int index) {
        if (index < 0 || index >= static_cast<int>(m_menu.items.size())) {
            return;
        }
        const MenuItem& item = m_menu.items[static_cast<std::size_t>(index)];
        if (IsChoosable(item)) {
            End(item.id);
        } else if (!IsSeparator(item)) {
            End(0);  // a disabled item closes the menu and sends nothing
        }
    }

    // Converts the point to client pixels and recomputes the layout on each call. Separators never
    // match, and −1 means no item.
    int ItemAtScreen(POINT screen) const {
        const POINT origin = window_system::ClientOriginOnScreen(*m_popup);
        const POINT point{screen.x - origin.x, screen.y - origin.y};
        const PopupLayout layout = LayoutPopup(m_menu);
        for (std::size_t index = 0; index < layout.items.size(); ++index) {
            if (CRect(layout.items[index]).PtInRect(point) && !IsSeparator(m_menu.items[index])) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

    // Where the mouse is counts, not which surface the event came from: while a button is
    // held, the surface it went down on keeps getting the events.
    bool BarItemAt(POINT screen, int* index) const {
        if (m_bar == nullptr || !window_system::IsAlive(m_bar)) {
            return false;
        }
        const POINT origin = window_system::FramebufferOriginOnScreen(*m_bar);
        return menu_bar::ItemAt(*m_bar, POINT{screen.x - origin.x, screen.y - origin.y}, index);
    }

    bool InPopup(POINT screen) const {
        return CRect(window_system::WindowRectOnScreen(*m_popup)).PtInRect(screen);
    }

    // The next item of the bar to the left or right, the system icon counting as the first.
    int NeighbourOnBar(int direction) const {
        const bool system = window_system::DrawsSystemMenu(*m_bar);
        const int first = system ? menu_bar::kSystemItem : 0;
        const int count = menu_bar::ItemCount(*m_bar) - first;
        return first + ((m_barItem - first + direction) % count + count) % count;
    }

    // From no highlight, moving down starts at the first item and moving up at the last. The loop
    // tries at most count items, skipping separators, so a menu of only separators keeps its
    // highlight.
    void MoveHighlight(int direction) {
        const int count = static_cast<int>(m_menu.items.size());
        int index = m_popup->popup.highlight;
        for (int step = 0; step < count; ++step) {
            index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
            if (!IsSeparator(m_menu.items[static_cast<std::size_t>(index)])) {
                SetHighlight(index);
                return;
            }
        }
    }

    // The typed text must convert to exactly one byte. Both that byte and the byte after each
    // item's first '&' are folded (A–Z and 0xC0–0xDF raised by 0x20), so "f" matches "&File". The
    // first match wins, and Choose's rules still apply, so a match on a greyed item closes the
    // menu with 0.
    void ChooseByMnemonic(const std::string& typed) {
        const auto converted = Cp1251FromUtf8(typed);
        if (!converted || converted->size() != 1) {
            return;
        }
        const auto fold = [](unsigned char byte) {
            if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF)) {
                return static_cast<unsigned char>(byte + 0x20);
            }
            return byte;
        };
        const unsigned char key = fold(static_cast<unsigned char>((*converted)[0]));
        for (std::size_t index = 0; index < m_menu.items.size(); ++index) {
            const std::string& text = m_menu.items[index].text.Bytes();
            const std::size_t marker = text.find('&');
            if (marker != std::string::npos && marker + 1 < text.size() &&
                fold(static_cast<unsigned char>(text[marker + 1])) == key) {
                Choose(static_cast<int>(index));
                return;
            }
        }
    }

    bool OnEvent(const BackendEvent& event) {
        using Type = BackendEvent::Type;
        const POINT screen = WindowSystem::Current().cursor;
        switch (event.type) {
        case Type::MouseMove:
        case Type::MouseDown:
        case Type::MouseUp: {
            const bool inPopup = InPopup(screen);
            const int item = inPopup ? ItemAtScreen(screen) : -1;
            int barItem = 0;
            const bool onBar = BarItemAt(screen, &barItem);
            // Moving onto another bar item switches to it. Moving inside the popup sets the
            // highlight, to −1 over a separator or the frame. Moving elsewhere leaves the
            // highlight as it is.
            if (event.type == Type::MouseMove) {
                if (onBar && barItem != m_barItem) {
                    Switch(barItem);
                } else if (inPopup) {
                    SetHighlight(item);
                }
            } else if (event.type == Type::MouseDown) {
                if (onBar) {
                    if (barItem == m_barItem) {
                        End(0);
                    } else {
                        Switch(barItem);
                    }
                } else if (!inPopup) {
                    End(0);
                }
            } else if (inPopup && item >= 0) {
                Choose(item);
            }
            return true;
        }
        case Type::KeyDown:
            OnKey(event.key);
            return true;
        case Type::KeyUp:
            return true;
        case Type::Text:
            ChooseByMnemonic(event.text);
            return true;
        case Type::Close:
            End(0);
            return false;
        case Type::FocusOut:
            // Only the popup losing the keyboard ends it: without a window manager the popup
            // takes the keyboard from its owner as it opens, and the owner's loss means nothing.
            if (m_popup->top != nullptr && event.surface == m_popup->top->surface) {
                End(0);
            }
            return false;
        default:
            return false;
        }
    }

    void OnKey(UINT key) {
        switch (key) {
        case VK_UP:
            MoveHighlight(-1);
            break;
        case VK_DOWN:
            MoveHighlight(+1);
            break;
        case VK_RETURN:
            // Return with nothing highlighted closes the menu without a command.
            if (m_popup->popup.highlight >= 0) {
                Choose(m_popup->popup.highlight);
            } else {
                End(0);
            }
            break;
        case VK_ESCAPE:
        case VK_MENU:
        case VK_F10:
            End(0);
            break;
        case VK_LEFT:
        case VK_RIGHT:
            // Left and Right move only in a popup opened from a live bar. TrackPopup passes no
            // bar, so they do nothing there.
            if (m_bar != nullptr && window_system::IsAlive(m_bar)) {
                Switch(NeighbourOnBar(key == VK_LEFT ? -1 : +1));
            }
            break;
        default:
            break;
        }
    }

    Menu& m_menu;
    Window* m_bar;
    int m_barItem;
    Window* m_popup = nullptr;
    bool m_ended = false;
    UINT m_result = 0;
    std::optional<int> m_switchTo;
};

}  // namespace

// Has no bar, so it never switches, and it returns 0 when cancelled.
UINT TrackPopup(Menu& menu, POINT screenPoint, Window* owner) {
    PopupSession session(menu, screenPoint, owner, nullptr, 0);
    return session.Run();
}

// Each round shows one popup, and a switch starts the next round with the new index. The index
// must be kSystemItem or a valid item of an existing bar, because it is used unchecked. Switching
// with the arrow keys onto a bar item that has no popup posts that item's command at once and ends
// the loop.
void OpenMenuBarItem(Window& topLevel, int index) {
    for (;;) {
        Menu* menu = nullptr;
        if (index == menu_bar::kSystemItem) {
            menu = window_system::SystemMenu(topLevel);
        } else {
            MenuItem& item = topLevel.top->menuBar->items[static_cast<std::size_t>(index)];
            if (item.popup == nullptr) {
                // A command right on the bar acts at once.
                if (IsChoosable(item)) {
                    window_system::Post(&topLevel, WM_COMMAND, item.id, 0);
                }
                return;
            }
            menu = item.popup.get();
        }
        if (menu == nullptr) {
            return;
        }
        // Marks the item so that menu_bar::Draw draws it sunken while its popup is open.
        topLevel.top->openMenuItem = index;
        window_system::InvalidateFrame(&topLevel);
        const RECT itemRect = menu_bar::ItemRect(topLevel, index);
        const POINT origin = window_system::FramebufferOriginOnScreen(topLevel);
        // The popup's top-left lies under the item's left edge, just below the bar: the
        // framebuffer origin plus the top inset plus the bar height.
        const POINT below{origin.x + itemRect.left, origin.y + window_system::EdgeInsets(topLevel).top + menu_bar::BarHeight()};
        PopupSession session(*menu, below, &topLevel, &topLevel, index);
        const UINT command = session.Run();
        // If the window died during the loop, its top record is not touched again.
        if (!window_system::IsAlive(&topLevel)) {
            return;
        }
        // The mark is cleared before a switch, so the next round sets only its own item.
        topLevel.top->openMenuItem = -1;
        window_system::InvalidateFrame(&topLevel);
        if (session.SwitchTo()) {
            index = *session.SwitchTo();
            continue;
        }
        if (command != 0) {
            window_system::Post(&topLevel, index == menu_bar::kSystemItem ? WM_SYSCOMMAND : WM_COMMAND, command, 0);
        }
        return;
    }
}
