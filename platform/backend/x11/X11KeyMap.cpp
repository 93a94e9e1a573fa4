// The key table: X key symbols to virtual-key codes, letters by their Latin meaning.
#include "platform/backend/x11/X11KeyMap.h"


#include <array>

namespace {

struct KeyPair {
    KeySym keySym;
    UINT virtualKey;
};

constexpr std::array<KeyPair, 39> keyTable = {{
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_KP_Space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_KP_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_KP_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_KP_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_KP_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_KP_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_KP_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_KP_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_KP_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_KP_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_KP_Delete, VK_DELETE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_Menu, VK_APPS},
    {XK_Pause, VK_PAUSE},
    {XK_Print, VK_SNAPSHOT},
}};

}  // namespace

std::optional<UINT> VirtualKeyFromKeySym(KeySym keySym) {
    // Letters and digits share their ASCII codes with the virtual keys; lower case folds up.
    if (keySym >= XK_a && keySym <= XK_z) {
        return static_cast<UINT>('A' + (keySym - XK_a));
    }
    if ((keySym >= XK_A && keySym <= XK_Z) || (keySym >= XK_0 && keySym <= XK_9)) {
        return static_cast<UINT>(keySym);
    }
    if (keySym >= XK_KP_0 && keySym <= XK_KP_9) {
        return static_cast<UINT>('0' + (keySym - XK_KP_0));
    }
    // F1 to F24 are consecutive in both worlds.
    if (keySym >= XK_F1 && keySym <= XK_F24) {
        return static_cast<UINT>(VK_F1 + (keySym - XK_F1));
    }
    for (const KeyPair& pair : keyTable) {
        if (pair.keySym == keySym) {
            return pair.virtualKey;
        }
    }
    return std::nullopt;
}

std::optional<UINT> VirtualKeyFromKeyEvent(Display* display, const XKeyEvent& event) {
    const auto keycode = static_cast<KeyCode>(event.keycode);
    // The symbol of the first level of the active group first, so that keys outside the
    // letters (F-keys, the keypad with Num Lock) mean what the user sees; then the other groups.
    const unsigned activeGroup = (event.state >> 13) & 3;
    const unsigned groupCount = 4;
    for (unsigned offset = 0; offset < groupCount; ++offset) {
        const unsigned group = (activeGroup + offset) % groupCount;
        const KeySym keySym = XkbKeycodeToKeysym(display, keycode, static_cast<int>(group), 0);
        if (keySym == NoSymbol) {
            continue;
        }
        if (std::optional<UINT> virtualKey = VirtualKeyFromKeySym(keySym)) {
            return virtualKey;
        }
    }
    return std::nullopt;
}
