// Keyboard symbols to virtual keys: the keys the game and its edits act on, and none for letters it cannot name.
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/backend/wayland/WaylandKeyMap.h"

namespace {

TEST(WaylandKeyMap, SymbolsBecomeTheVirtualKeysOfTheWindowSystem) {
    const struct {
        std::uint32_t symbol;
        UINT key;
    } cases[] = {
        {XKB_KEY_a, 'A'},           {XKB_KEY_Z, 'Z'},          {XKB_KEY_7, '7'},          {XKB_KEY_KP_3, '3'},
        {XKB_KEY_F2, VK_F2},        {XKB_KEY_F3, VK_F3},       {XKB_KEY_F4, VK_F4},       {XKB_KEY_F10, VK_F10},
        {XKB_KEY_Return, VK_RETURN}, {XKB_KEY_KP_Enter, VK_RETURN}, {XKB_KEY_Escape, VK_ESCAPE},
        {XKB_KEY_BackSpace, VK_BACK}, {XKB_KEY_ISO_Left_Tab, VK_TAB}, {XKB_KEY_KP_Left, VK_LEFT},
        {XKB_KEY_Delete, VK_DELETE}, {XKB_KEY_Alt_L, VK_MENU},  {XKB_KEY_Control_R, VK_CONTROL},
        {XKB_KEY_Shift_L, VK_SHIFT}, {XKB_KEY_space, VK_SPACE},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(VirtualKeyFromSymbol(each.symbol), std::optional<UINT>(each.key)) << std::hex << each.symbol;
    }
}

TEST(WaylandKeyMap, CyrillicLettersAndDeadKeysHaveNoKeyOfTheirOwn) {
    // The keyboard then looks at the Latin layout's symbol for the same key.
    EXPECT_FALSE(VirtualKeyFromSymbol(XKB_KEY_Cyrillic_te));
    EXPECT_FALSE(VirtualKeyFromSymbol(XKB_KEY_Cyrillic_IE));
    EXPECT_FALSE(VirtualKeyFromSymbol(XKB_KEY_dead_acute));
    EXPECT_FALSE(VirtualKeyFromSymbol(XKB_KEY_NoSymbol));
}

}  // namespace
