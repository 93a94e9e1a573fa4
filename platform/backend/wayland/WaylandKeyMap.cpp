// The key table: xkbcommon's symbols to virtual-key codes.
#include "platform/backend/wayland/WaylandKeyMap.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>

namespace {

struct KeyPair {
    std::uint32_t symbol;
    UINT virtualKey;
};

// Symbols that stand for the same key share its code: keypad twins, Shift+Tab's ISO_Left_Tab, left
// and right modifiers, and Meta, which becomes VK_MENU like Alt.
constexpr std::array<KeyPair, 40> keyTable = {{
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_KP_Space, VK_SPACE},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_KP_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_KP_Next, VK_NEXT},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_KP_Home, VK_HOME},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_KP_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_KP_Delete, VK_DELETE},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Meta_R, VK_MENU},
    {XKB_KEY_Menu, VK_APPS},
    {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Print, VK_SNAPSHOT},
    {XKB_KEY_Sys_Req, VK_SNAPSHOT},
}};

}  // namespace

std::optional<UINT> VirtualKeyFromSymbol(std::uint32_t symbol) {
    // Letters and digits share their ASCII codes with the virtual keys; lower case folds up.
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) {
        // Example: XKB_KEY_c is 2 past XKB_KEY_a, which gives 'A' + 2 = 'C', the C key.
        return static_cast<UINT>('A' + (symbol - XKB_KEY_a));
    }
    if ((symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) || (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9)) {
        // xkbcommon's Latin capitals and digits have their ASCII values, and these are also their
        // virtual keys.
        return static_cast<UINT>(symbol);
    }
    if (symbol >= XKB_KEY_KP_0 && symbol <= XKB_KEY_KP_9) {
        // Keypad digits become the main row's digit keys: KP_7 gives '7'.
        return static_cast<UINT>('0' + (symbol - XKB_KEY_KP_0));
    }
    // F1 to F24 are consecutive in both worlds.
    if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F24) {
        // Example: F5 is 4 past F1, which gives VK_F1 + 4.
        return static_cast<UINT>(VK_F1 + (symbol - XKB_KEY_F1));
    }
    // Every other symbol is looked up linearly in keyTable; when nothing matches, the result is
    // nullopt.
    for (const KeyPair& pair : keyTable) {
        if (pair.symbol == symbol) {
            return pair.virtualKey;
        }
    }
    return std::nullopt;
}
