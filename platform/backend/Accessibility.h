// The accessible tree: what the window system tells a screen reader's bridge about its windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

// An object of the tree for the whole run; a destroyed window's id is never given again.
// kApplicationId is the application, the root above every top-level window.
using AccessibleId = std::uint64_t;
inline constexpr AccessibleId kApplicationId = 0;

enum class AccessibleRole {
    Application,
    Frame,        // the main window
    Dialog,       // other top-level windows
    Alert,        // message boxes
    PushButton,
    RadioButton,
    Label,        // static text
    Panel,        // a group box, named by its caption
    Image,        // a static picture
    Filler,       // a static frame: decoration only
    Text,         // an edit
    PasswordText,
    ProgressBar,
    MenuBar,
    Menu,         // a popup menu, or a menu bar's item that opens one
    MenuItem,
};

// States, one bit each; what is not set is false.
inline constexpr std::uint32_t kAccessibleActive = 1u << 0;  // the top-level window that has the keyboard
inline constexpr std::uint32_t kAccessibleModal = 1u << 1;
inline constexpr std::uint32_t kAccessibleEnabled = 1u << 2;  // also sensitive: it takes input
inline constexpr std::uint32_t kAccessibleFocusable = 1u << 3;
inline constexpr std::uint32_t kAccessibleFocused = 1u << 4;
inline constexpr std::uint32_t kAccessibleVisible = 1u << 5;  // would be seen if its window were on the screen
inline constexpr std::uint32_t kAccessibleShowing = 1u << 6;  // is on the screen
inline constexpr std::uint32_t kAccessibleCheckable = 1u << 7;
inline constexpr std::uint32_t kAccessibleChecked = 1u << 8;
inline constexpr std::uint32_t kAccessibleEditable = 1u << 9;
inline constexpr std::uint32_t kAccessibleReadOnly = 1u << 10;
inline constexpr std::uint32_t kAccessibleSingleLine = 1u << 11;
inline constexpr std::uint32_t kAccessibleSelected = 1u << 12;  // the highlighted item of a menu
inline constexpr std::uint32_t kAccessibleDefault = 1u << 13;  // the button that Enter presses

struct AccessibleValue {
    double minimum = 0;
    double maximum = 0;
    double current = 0;
};

// Everything a screen reader may ask of one object, as the window system knows it now.
struct AccessibleNode {
    AccessibleId id = kApplicationId;
    AccessibleRole role = AccessibleRole::Application;
    std::string name;         // UTF-8
    std::string description;  // UTF-8
    std::uint32_t states = 0;
    RECT extents;             // on the screen, in the backend's pixels
    AccessibleId parent = kApplicationId;
    std::vector<AccessibleId> children;
    bool clickable = false;   // offers the one action, "click"
    std::optional<AccessibleValue> value;
    // The text of a label or an edit (a password field's as stars), and the caret in characters.
    std::optional<std::string> text;
    int caret = 0;
    bool editableText = false;  // its text may be replaced, typed into or cut
};

// What changed; `object` is the object it changed on.
struct AccessibleEvent {
    enum class Type {
        FocusGained,
        FocusLost,
        StateChanged,     // `state` became `on`
        NameChanged,
        DescriptionChanged,
        ValueChanged,
        TextInserted,     // `text` at character `offset`
        TextRemoved,      // `text` that stood at character `offset`
        CaretMoved,       // to character `offset`
        BoundsChanged,    // its extents moved or changed size
        WindowShown,      // a top-level window joined the application's children at `offset`
        WindowHidden,     // it left them; it stood at `offset`
        WindowActivated,
        WindowDeactivated,
    };
    Type type = Type::NameChanged;
    AccessibleId object = kApplicationId;
    std::uint32_t state = 0;  // one of the state bits
    bool on = false;
    int offset = 0;
    std::string text;
};

class AccessibleObserver {
public:
    virtual ~AccessibleObserver() = default;
    // Called where the change happens, on the one thread; it must not call back into the tree's
    // actions (it may read the tree).
    virtual void OnAccessibleEvent(const AccessibleEvent& event) = 0;
};

// Implemented by the window system; read by a backend's bridge (AT-SPI on Linux; on Windows a
// UI Automation adapter can read the same).
class AccessibleTree {
public:
    virtual ~AccessibleTree() = default;
    // Nothing for an id whose window is gone.
    virtual std::optional<AccessibleNode> Describe(AccessibleId id) = 0;
    // The object at a point of the screen: the deepest one below `within` that holds it.
    virtual std::optional<AccessibleId> ObjectAt(AccessibleId within, POINT screenPoint) = 0;
    // Actions are posted to the window and done by its loop, never inside this call: a click may
    // open a message box whose own loop would otherwise run inside the bridge's request.
    virtual bool Click(AccessibleId id) = 0;
    virtual bool Focus(AccessibleId id) = 0;
    // Edits that can be typed into: replaces `removeLength` characters at `offset` by `utf8`.
    // False when the object takes no typing or the text has a character the field cannot hold.
    virtual bool EditText(AccessibleId id, int offset, int removeLength, const std::string& utf8) = 0;
    virtual bool SetCaret(AccessibleId id, int offset) = 0;
    // The bridge that wants the tree's events; nullptr for none. Events cost nothing without one.
    virtual void SetObserver(AccessibleObserver* observer) = 0;
};
