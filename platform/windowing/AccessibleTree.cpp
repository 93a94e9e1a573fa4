// The accessible tree read from the window records: nodes, hit tests and the actions it posts.
#include "platform/windowing/AccessibleTree.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/base/TextEncoding.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/MenuBar.h"
#include "platform/windowing/PopupMenu.h"
#include "platform/windowing/PopupMenuLook.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// Depth-first, parent before children and children in list order; returns the first window in this
// subtree whose serial matches, or nullptr. It does not check liveness; Find does that.
Window* FindBySerial(Window& window, std::uint64_t serial) {
    if (window.serial == serial) {
        return &window;
    }
    for (const auto& child : window.children) {
        if (Window* found = FindBySerial(*child, serial)) {
            return found;
        }
    }
    return nullptr;
}

// Only an edit window with the ES_PASSWORD style bit counts; every other kind is never a password,
// whatever its style.
bool IsPassword(const Window& window) {
    return window.kind == WindowKind::Edit && (window.style & ES_PASSWORD) != 0;
}

// A role set on the window's overrides wins over anything derived. Otherwise the role follows the
// kind and style, and any kind not listed below falls back to Filler.
AccessibleRole RoleOf(const Window& window) {
    if (window.accessible != nullptr && window.accessible->role) {
        return *window.accessible->role;
    }
    switch (window.kind) {
    case WindowKind::Dialog:
        // The application's own window stands on the task bar; the rest belong to it.
        return window.IsTopLevel() && (window.owner == nullptr || (window.exStyle & WS_EX_APPWINDOW) != 0)
                   ? AccessibleRole::Frame
                   : AccessibleRole::Dialog;
    // The group-box test comes before the radio test. Every other button type, owner-drawn and
    // bitmap ones included, reads as a push button.
    case WindowKind::Button:
        return window.IsGroupBox() ? AccessibleRole::Panel
               : window.IsRadio()  ? AccessibleRole::RadioButton
                                   : AccessibleRole::PushButton;
    case WindowKind::Edit:
        return IsPassword(window) ? AccessibleRole::PasswordText : AccessibleRole::Text;
    // SS_BITMAP gives Image and SS_BLACKFRAME gives Filler; any other static type is a Label.
    case WindowKind::Static:
        return window.StaticType() == SS_BITMAP       ? AccessibleRole::Image
               : window.StaticType() == SS_BLACKFRAME ? AccessibleRole::Filler
                                                      : AccessibleRole::Label;
    case WindowKind::ProgressBar:
        return AccessibleRole::ProgressBar;
    case WindowKind::PopupMenu:
        return AccessibleRole::Menu;
    }
    return AccessibleRole::Filler;
}

// What a label, an edit or a group box holds as text; a password shows as its stars.
std::optional<std::string> TextOf(const Window& window, AccessibleRole role) {
    // Checked before the role, so a password edit never exposes its characters: a five-character
    // password gives "*****". Push buttons, radios and the rest get no text at all; their text
    // reaches the reader only as a name.
    if (IsPassword(window)) {
        return std::string(static_cast<std::size_t>(window.text.GetLength()), '*');
    }
    if (role == AccessibleRole::Text || role == AccessibleRole::Label || role == AccessibleRole::Panel) {
        return window.text.ToUtf8();
    }
    return std::nullopt;
}

std::string Description(const Window& window, AccessibleRole role) {
    // A description set on the overrides replaces the derived one entirely. Otherwise only the
    // Alert role gets a description, and every other role gets an empty string.
    if (window.accessible != nullptr && !window.accessible->description.IsEmpty()) {
        return window.accessible->description.ToUtf8();
    }
    // An alert's message is its text; its title is only the application's name.
    std::string description;
    if (role == AccessibleRole::Alert) {
        for (const auto& child : window.children) {
            // Non-empty static children are joined in child order with single spaces, so the texts
            // "Save changes?" and "File modified" give "Save changes? File modified".
            if (child->kind == WindowKind::Static && !child->text.IsEmpty()) {
                description += (description.empty() ? "" : " ") + child->text.ToUtf8();
            }
        }
    }
    return description;
}

// A menu item's text as it is spoken: no mnemonic marks, no key name after the tab.
std::string ItemName(const MenuItem& item) {
    // find returns npos when there is no tab, and substr then keeps the whole text. Each '&' is
    // dropped and the byte after it kept, so "&Open\tCtrl+O" gives "Open" and "&&" gives one "&".
    // A final '&' with nothing after it stays. Working byte by byte is sound because the text is
    // single-byte code page 1251, converted to UTF-8 only at the end.
    std::string bytes = item.text.Bytes();
    bytes = bytes.substr(0, bytes.find('\t'));
    std::string name;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (bytes[index] == '&' && index + 1 < bytes.size()) {
            ++index;
        }
        name += bytes[index];
    }
    return Utf8FromCp1251(name);
}

// The items an id can name: a window's parts end where the next window's ids begin.
std::size_t ExposedItems(const Menu& menu) {
    // With 256 parts per window and items starting at part 2, at most 254 items get an id; items
    // past that are not exposed.
    return std::min<std::size_t>(menu.items.size(),
                                 window_system::kAccessiblePartCount - window_system::kFirstItemPart);
}

Menu* MenuOfPart(Window& window, AccessibleId part) {
    // Parts 0 and 1, the window itself and its menu bar, name no item.
    if (part < window_system::kFirstItemPart) {
        return nullptr;
    }
    if (window.kind == WindowKind::PopupMenu) {
        return window.popup.menu;
    }
    // A window that is not a popup takes its items from its top-level record's menu bar; there is
    // no menu when the window has no such record.
    return window.top != nullptr ? window.top->menuBar.get() : nullptr;
}

bool HasMenuBar(const Window& window) {
    // An empty menu bar counts as none, so no menu-bar node is listed or described.
    return window.top != nullptr && window.top->menuBar != nullptr && !window.top->menuBar->items.empty();
}

RECT OnScreen(const Window& topLevel, RECT framebufferRect) {
    // Framebuffer coordinates become screen coordinates by shifting them by the framebuffer's
    // screen origin.
    const POINT origin = window_system::FramebufferOriginOnScreen(topLevel);
    CRect rect(framebufferRect);
    rect.OffsetRect(origin.x, origin.y);
    return rect;
}

RECT MenuBarRect(const Window& topLevel) {
    const RECT insets = window_system::EdgeInsets(topLevel);
    // The bar is a strip inside the frame insets, running across the window's width, starting at
    // the top inset and as tall as the menu bar.
    const int width = topLevel.rect.right - topLevel.rect.left;
    return OnScreen(topLevel,
                    RECT{insets.left, insets.top, width - insets.right, insets.top + menu_bar::Height(topLevel)});
}

AccessibleNode DescribeMenuBar(Window& topLevel) {
    AccessibleNode node;
    node.id = window_system::AccessibleIdOf(topLevel, window_system::kMenuBarPart);
    node.role = AccessibleRole::MenuBar;
    node.parent = window_system::AccessibleIdOf(topLevel);
    node.extents = MenuBarRect(topLevel);
    node.states = kAccessibleVisible | (topLevel.IsVisible() ? kAccessibleShowing : 0) |
                  (topLevel.IsEnabled() ? kAccessibleEnabled : 0);
    // The caller must have checked HasMenuBar, because this dereferences the menu bar. Children
    // are the part ids 2, 3, … for each exposed item.
    for (std::size_t index = 0; index < ExposedItems(*topLevel.top->menuBar); ++index) {
        node.children.push_back(window_system::AccessibleIdOf(topLevel, window_system::kFirstItemPart + index));
    }
    return node;
}

std::optional<AccessibleNode> DescribeMenuItem(Window& window, AccessibleId part) {
    Menu* menu = MenuOfPart(window, part);
    // Part 2 is item 0. The subtraction cannot wrap while menu is non-null, because MenuOfPart
    // returns nullptr for parts below 2. Separators and out-of-range indices describe nothing.
    const std::size_t index = part - window_system::kFirstItemPart;
    if (menu == nullptr || index >= menu->items.size() || IsSeparator(menu->items[index])) {
        return std::nullopt;
    }
    const MenuItem& item = menu->items[index];
    const bool inPopup = window.kind == WindowKind::PopupMenu;
    AccessibleNode node;
    node.id = window_system::AccessibleIdOf(window, part);
    // An item that opens a submenu reads as a Menu; a plain command reads as a MenuItem.
    node.role = item.popup != nullptr ? AccessibleRole::Menu : AccessibleRole::MenuItem;
    node.name = ItemName(item);
    // A popup's items hang from the popup window itself (part 0); menu-bar items hang from the bar
    // part.
    node.parent = window_system::AccessibleIdOf(window, inPopup ? 0 : window_system::kMenuBarPart);
    node.clickable = true;
    // A popup item is highlighted through the popup's highlight index, a bar item through the open
    // bar item. Only a highlighted popup item is also focused. Enabled needs both the item to be
    // neither grayed nor disabled and the window to be enabled.
    const bool highlighted = inPopup ? window.popup.highlight == static_cast<int>(index)
                                     : window.top->openMenuItem == static_cast<int>(index);
    node.states = kAccessibleVisible | (window.IsVisible() ? kAccessibleShowing : 0) |
                  ((item.flags & (MF_GRAYED | MF_DISABLED)) == 0 && window.IsEnabled() ? kAccessibleEnabled : 0) |
                  (highlighted ? kAccessibleSelected : 0) | (highlighted && inPopup ? kAccessibleFocused : 0);
    if (inPopup) {
        // The popup layout gives client-relative rectangles, so they are shifted by the client
        // origin into the framebuffer before going to the screen. Menu-bar item rectangles go to
        // OnScreen directly.
        CRect rect(LayoutPopup(*menu).items[index]);
        const POINT origin = window_system::ClientOriginInFramebuffer(window);
        rect.OffsetRect(origin.x, origin.y);
        node.extents = OnScreen(window, rect);
    } else {
        node.extents = OnScreen(window, menu_bar::ItemRect(window, static_cast<int>(index)));
    }
    return node;
}

AccessibleNode DescribeWindow(Window& window) {
    AccessibleNode node;
    node.id = window_system::AccessibleIdOf(window);
    node.role = RoleOf(window);
    node.name = window_system::AccessibleName(window);
    node.description = Description(window, node.role);
    node.states = window_system::AccessibleStates(window);
    node.extents = window_system::WindowRectOnScreen(window);
    // Top-level windows hang from the application node.
    node.parent = window.parent != nullptr ? window_system::AccessibleIdOf(*window.parent) : kApplicationId;
    // Children come in this order: the menu-bar part first, then the child windows in list order,
    // then the popup's non-separator items.
    if (HasMenuBar(window)) {
        node.children.push_back(window_system::AccessibleIdOf(window, window_system::kMenuBarPart));
    }
    for (const auto& child : window.children) {
        node.children.push_back(window_system::AccessibleIdOf(*child));
    }
    if (window.kind == WindowKind::PopupMenu && window.popup.menu != nullptr) {
        for (std::size_t index = 0; index < ExposedItems(*window.popup.menu); ++index) {
            if (!IsSeparator(window.popup.menu->items[index])) {
                node.children.push_back(window_system::AccessibleIdOf(window, window_system::kFirstItemPart + index));
            }
        }
    }
    // Only push and radio buttons are clickable here; menu items set the flag in DescribeMenuItem.
    node.clickable = node.role == AccessibleRole::PushButton || node.role == AccessibleRole::RadioButton;
    if (window.kind == WindowKind::ProgressBar) {
        // The progress range and position are exposed as lower, upper and current, in the same
        // units as the window's progress fields.
        node.value =
            AccessibleValue{static_cast<double>(window.progress.lower), static_cast<double>(window.progress.upper),
                            static_cast<double>(window.progress.position)};
    }
    node.text = TextOf(window, node.role);
    // Only edit windows report a caret. They are editable unless ES_READONLY is set.
    if (window.kind == WindowKind::Edit) {
        node.caret = window.edit.caret;
        node.editableText = (window.style & ES_READONLY) == 0;
    }
    return node;
}

Window* DeepestAt(Window& window, POINT screenPoint) {
    // Descends into the first child in list order that has WS_VISIBLE and contains the point; when
    // siblings overlap, the earlier one wins. The search stops at a window with no such child and
    // returns that window.
    for (const auto& child : window.children) {
        if ((child->style & WS_VISIBLE) != 0 &&
            CRect(window_system::WindowRectOnScreen(*child)).PtInRect(screenPoint)) {
            return DeepestAt(*child, screenPoint);
        }
    }
    return &window;
}

}  // namespace

std::vector<Window*> WindowAccessibleTree::ShownWindows() const {
    std::vector<Window*> shown;
    for (const auto& window : m_system.TopLevels()) {
        // A top-level counts only when it is visible, has a drawing surface and is still alive.
        // The order is that of TopLevels.
        if ((window->style & WS_VISIBLE) != 0 && window->top->surface != 0 && m_system.IsAlive(window.get())) {
            shown.push_back(window.get());
        }
    }
    return shown;
}

Window* WindowAccessibleTree::Find(AccessibleId id) const {
    // The serial is the id divided by 256, so id 1283 gives serial 5 and part 3. Every part of a
    // window resolves to the same window.
    const std::uint64_t serial = id / window_system::kAccessiblePartCount;
    for (const auto& topLevel : m_system.TopLevels()) {
        // A matching window that is no longer alive is skipped, and the search goes on through the
        // remaining top-levels.
        if (Window* found = FindBySerial(*topLevel, serial); found != nullptr && m_system.IsAlive(found)) {
            return found;
        }
    }
    return nullptr;
}

std::optional<AccessibleNode> WindowAccessibleTree::Describe(AccessibleId id) {
    // The application node leaves its id at the default and lists the shown top-level windows as
    // its children.
    if (id == kApplicationId) {
        AccessibleNode node;
        node.role = AccessibleRole::Application;
        for (Window* window : ShownWindows()) {
            node.children.push_back(window_system::AccessibleIdOf(*window));
        }
        return node;
    }
    Window* window = Find(id);
    if (window == nullptr) {
        return std::nullopt;
    }
    // Part 0 is the window, part 1 its menu bar, and any higher part a menu item.
    const AccessibleId part = id % window_system::kAccessiblePartCount;
    if (part == 0) {
        return DescribeWindow(*window);
    }
    if (part == window_system::kMenuBarPart) {
        return HasMenuBar(*window) ? std::optional(DescribeMenuBar(*window)) : std::nullopt;
    }
    return DescribeMenuItem(*window, part);
}

std::optional<AccessibleId> WindowAccessibleTree::ObjectAt(AccessibleId within, POINT screenPoint) {
    if (within == kApplicationId) {
        const std::vector<Window*> shown = ShownWindows();
        // The newest window is the one on top.
        for (auto window = shown.rbegin(); window != shown.rend(); ++window) {
            if (CRect(window_system::WindowRectOnScreen(**window)).PtInRect(screenPoint)) {
                return window_system::AccessibleIdOf(**window);
            }
        }
        return std::nullopt;
    }
    // Apart from the application, only a whole window (part 0) can be searched, and only when the
    // point lies in its rectangle. The result is the deepest visible window there, or the window
    // itself.
    Window* window = Find(within);
    if (window == nullptr || within % window_system::kAccessiblePartCount != 0 ||
        !CRect(window_system::WindowRectOnScreen(*window)).PtInRect(screenPoint)) {
        return std::nullopt;
    }
    return window_system::AccessibleIdOf(*DeepestAt(*window, screenPoint));
}

bool WindowAccessibleTree::Click(AccessibleId id) {
    const std::optional<AccessibleNode> node = Describe(id);
    // Going through Describe means only nodes marked clickable and currently showing are accepted.
    if (!node || !node->clickable || (node->states & kAccessibleShowing) == 0) {
        return false;
    }
    // The part rides in lParam, so a menu item's click names its item. The click itself happens
    // later, in the message loop.
    window_system::Post(Find(id), WM_ACCESSIBLE_CLICK, 0,
                        static_cast<LPARAM>(id % window_system::kAccessiblePartCount));
    return true;
}

bool WindowAccessibleTree::Focus(AccessibleId id) {
    const std::optional<AccessibleNode> node = Describe(id);
    // Only whole windows that are both focusable and enabled are accepted; menu parts are refused.
    if (!node || (node->states & kAccessibleFocusable) == 0 || (node->states & kAccessibleEnabled) == 0 ||
        id % window_system::kAccessiblePartCount != 0) {
        return false;
    }
    window_system::Post(Find(id), WM_ACCESSIBLE_FOCUS);
    return true;
}

bool WindowAccessibleTree::EditText(AccessibleId id, int offset, int removeLength, const std::string& utf8) {
    Window* window = Find(id);
    if (window == nullptr || id % window_system::kAccessiblePartCount != 0 || window->kind != WindowKind::Edit ||
        (window->style & ES_READONLY) != 0 || !window->IsEnabled()) {
        return false;
    }
    // A character with no code page 1251 form refuses the whole edit, not only that character.
    std::optional<std::string> bytes = Cp1251FromUtf8(utf8);
    if (!bytes) {
        return false;  // a character the field cannot hold, as when it is typed
    }
    const int length = window->text.GetLength();
    // The range is clamped against the text as it stands at request time. For a length of 10:
    // offset -3 gives start 0; offset 8 with removeLength 5 gives end 10; a negative removeLength
    // removes nothing and only inserts.
    const int start = std::clamp(offset, 0, length);
    const int end = std::clamp(start + std::max(removeLength, 0), start, length);
    // The edit is queued and the window only told of it; ApplyPendingEdit carries it out when the
    // message arrives.
    m_pendingEdits.push_back(PendingEdit{id, start, end, std::move(*bytes)});
    window_system::Post(window, WM_ACCESSIBLE_EDIT);
    return true;
}

bool WindowAccessibleTree::SetCaret(AccessibleId id, int offset) {
    Window* window = Find(id);
    // This check does not look at read-only or enabled state.
    if (window == nullptr || id % window_system::kAccessiblePartCount != 0 || window->kind != WindowKind::Edit) {
        return false;
    }
    const int caret = std::clamp(offset, 0, window->text.GetLength());
    // Sent at once rather than posted, as an empty selection with both ends at the clamped caret.
    window_system::Send(window, EM_SETSEL, static_cast<WPARAM>(caret), caret);
    return true;
}

void WindowAccessibleTree::ApplyPendingEdit(Window& window) {
    const AccessibleId id = window_system::AccessibleIdOf(window);
    // Searching from the front of the deque finds the oldest edit queued for this window.
    const auto found = std::find_if(m_pendingEdits.begin(), m_pendingEdits.end(),
                                    [id](const PendingEdit& edit) { return edit.object == id; });
    if (found == m_pendingEdits.end()) {
        return;
    }
    // The edit is copied before erase, because erasing invalidates the found iterator.
    const PendingEdit edit = *found;
    m_pendingEdits.erase(found);
    // Through the field's own keys, so that it refuses what it refuses to a typist and its owner
    // hears of the change as it does of typing.
    window_system::Send(&window, EM_SETSEL, static_cast<WPARAM>(edit.start), edit.end);
    // The Delete key is sent only when the selection is non-empty; an empty range simply inserts
    // at start.
    if (edit.end > edit.start) {
        window_system::Send(&window, WM_KEYDOWN, VK_DELETE, 1);
    }
    for (const char byte : edit.bytes) {
        // A character handler may destroy the window partway through, so liveness is checked
        // before each byte.
        if (!m_system.IsAlive(&window)) {
            return;
        }
        // The cast through unsigned char keeps bytes above 127 from becoming negative key codes.
        window_system::Send(&window, WM_CHAR, static_cast<unsigned char>(byte), 1);
    }
}

void WindowAccessibleTree::Emit(const AccessibleEvent& event) {
    // Events are dropped while no observer is set.
    if (m_observer != nullptr) {
        m_observer->OnAccessibleEvent(event);
    }
}
