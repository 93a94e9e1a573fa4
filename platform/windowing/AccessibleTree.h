// The window system's accessible tree: every window record as a screen reader sees it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Accessibility.h"
#include "platform/base/CString.h"
#include "platform/windowing/Window.h"

class WindowSystem;

// What the window system cannot tell from a window's class, style and text, said by the layer
// that knows it: a message box is an alert, a blank tile is "empty".
struct AccessibleOverrides {
    std::optional<AccessibleRole> role;
    CString nameWhenEmpty;  // the name while the window's own text is empty
    CString description;
};

// The window system's own messages for what a screen reader asks: posted to the window, so that
// it is done by the loop, never inside the bridge's request. A click's lParam is the part.
inline constexpr UINT WM_ACCESSIBLE_CLICK = 0x0390;
inline constexpr UINT WM_ACCESSIBLE_FOCUS = 0x0391;
inline constexpr UINT WM_ACCESSIBLE_EDIT = 0x0392;

class WindowAccessibleTree : public AccessibleTree {
public:
    explicit WindowAccessibleTree(WindowSystem& system) : m_system(system) {}

    std::optional<AccessibleNode> Describe(AccessibleId id) override;
    std::optional<AccessibleId> ObjectAt(AccessibleId within, POINT screenPoint) override;
    bool Click(AccessibleId id) override;
    bool Focus(AccessibleId id) override;
    bool EditText(AccessibleId id, int offset, int removeLength, const std::string& utf8) override;
    bool SetCaret(AccessibleId id, int offset) override;
    void SetObserver(AccessibleObserver* observer) override { m_observer = observer; }

    // Whether anybody listens: every change is worked out only then.
    bool IsWatched() const { return m_observer != nullptr; }
    void Emit(const AccessibleEvent& event);

    // The top-level windows the application shows, in the order of its children.
    std::vector<Window*> ShownWindows() const;
    // The window an id belongs to, whatever its part; nullptr when it is gone.
    Window* Find(AccessibleId id) const;
    // WM_ACCESSIBLE_EDIT ends here: the oldest edit asked for this window.
    void ApplyPendingEdit(Window& window);

private:
    struct PendingEdit {
        AccessibleId object = 0;
        int start = 0;  // characters replaced: [start, end)
        int end = 0;
        std::string bytes;  // code page 1251
    };

    WindowSystem& m_system;
    AccessibleObserver* m_observer = nullptr;
    std::deque<PendingEdit> m_pendingEdits;
};

namespace window_system {

// Ids: a window's serial times 256, plus a part inside it: 0 the window itself, 1 its menu
// bar, 2 and on the items of its menu bar or, in a popup menu window, of its menu.
inline constexpr AccessibleId kAccessiblePartCount = 256;
inline constexpr AccessibleId kMenuBarPart = 1;
inline constexpr AccessibleId kFirstItemPart = 2;
inline AccessibleId AccessibleIdOf(const Window& window, AccessibleId part = 0) {
    return window.serial * kAccessiblePartCount + part;
}

void SetAccessibleRole(Window& window, AccessibleRole role);
void SetAccessibleNameWhenEmpty(Window& window, const CString& name);
void SetAccessibleDescription(Window& window, const CString& description);

// The name a screen reader says for a window: its cleaned text, or the label beside a field.
std::string AccessibleName(const Window& window);
std::uint32_t AccessibleStates(const Window& window);

// Does what the mouse does to click a window's part at its centre; WM_ACCESSIBLE_CLICK ends here.
void PerformAccessibleClick(Window& window, AccessibleId part);

// Events where the state changes; they cost one test while nobody listens.
void NotifyFocusMoved(Window* from, Window* to);
void NotifyActivationMoved(Window* from, Window* to);
void NotifyWindowShown(Window& topLevel, bool shown);
void NotifyMenuHighlight(Window& popup, int from, int to);

}  // namespace window_system

// Notes what a screen reader knows of a window (name, states, value, text, caret) when made,
// and tells the tree's observer what differs when it ends: put one around any change of state.
class AccessibleChangeScope {
public:
    explicit AccessibleChangeScope(Window& window);
    ~AccessibleChangeScope();
    AccessibleChangeScope(const AccessibleChangeScope&) = delete;
    AccessibleChangeScope& operator=(const AccessibleChangeScope&) = delete;

private:
    struct Snapshot {
        std::string name;
        std::string description;
        std::uint32_t states = 0;
        std::optional<AccessibleValue> value;
        std::string textBytes;  // code page 1251: one byte is one character
        int caret = 0;
        RECT extents;
    };
    static Snapshot Take(const Window& window);

    Window& m_window;
    std::optional<Snapshot> m_before;
};
