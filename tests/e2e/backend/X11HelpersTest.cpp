// The backend's pure parts: the scale factor from the screen density, and the key table.
#include <gtest/gtest.h>

#include "platform/backend/x11/X11KeyMap.h"
#include "platform/backend/x11/X11Scale.h"
#include "platform/backend/x11/XlibHeaders.h"

// Each case gives X resource text and the factor it must yield: no resources, empty text, no
// Xft.dpi entry or an unreadable value all give 1; 96 dpi gives 1 and every further 24 dpi adds a
// quarter (120/96 = 1.25); 48 stays at 1 and 100000 stops at 4; a decimal value after another
// entry still counts.
TEST(X11Scale, DensityGivesAFactorInStepsOfAQuarterFromOneToFour) {
    struct Case {
        const char* resources;
        double scale;
    };
    const Case cases[] = {
        {nullptr, 1},
        {"", 1},
        {"Xft.antialias:\t1\n", 1},
        {"Xft.dpi:\t96\n", 1},
        {"Xft.dpi:\t120\n", 1.25},
        {"Xft.dpi:\t144\n", 1.5},
        {"Xft.dpi:\t168\n", 1.75},
        {"Xft.dpi:\t192\n", 2},
        {"Xft.dpi:\t110\n", 1.25},  // 1.146 is nearer 1.25 than 1
        {"Xft.dpi:\t48\n", 1},
        {"Xft.dpi:\tlarge\n", 1},
        {"Xft.dpi:\t100000\n", 4},
        {"Xft.hinting:\t1\nXft.dpi:\t192.0\n", 2},
    };
    // The doubles are compared exactly, which works because every expected factor is a quarter
    // step. The message names the case, with a null pointer replaced because streaming a null
    // char* is undefined.
    for (const Case& testCase : cases) {
        EXPECT_EQ(ScaleFromDpiResource(testCase.resources), testCase.scale)
            << (testCase.resources != nullptr ? testCase.resources : "(no resources)");
    }
}

TEST(X11KeyMap, KeySymbolsBecomeVirtualKeys) {
    struct Case {
        KeySym keySym;
        std::optional<UINT> virtualKey;
    };
    // F12 is written as VK_F1 + 11, so the table expects consecutive codes for F1 to F12.
    // Lowercase letters give the uppercase character. Keypad Enter and left tab share Return and
    // Tab, and each left or right modifier gives its generic key. A Cyrillic letter and
    // punctuation have no virtual key.
    const Case cases[] = {
        {XK_F1, VK_F1},          {XK_F2, VK_F2},        {XK_F3, VK_F3},         {XK_F10, VK_F10},
        {XK_F12, VK_F1 + 11},    {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN}, {XK_Escape, VK_ESCAPE},
        {XK_Tab, VK_TAB},        {XK_ISO_Left_Tab, VK_TAB}, {XK_space, VK_SPACE}, {XK_BackSpace, VK_BACK},
        {XK_Delete, VK_DELETE},  {XK_Home, VK_HOME},    {XK_End, VK_END},       {XK_Up, VK_UP},
        {XK_Down, VK_DOWN},      {XK_a, 'A'},           {XK_Z, 'Z'},            {XK_v, 'V'},
        {XK_5, '5'},             {XK_Alt_L, VK_MENU},   {XK_Control_R, VK_CONTROL}, {XK_Shift_L, VK_SHIFT},
        {XK_Cyrillic_a, std::nullopt}, {XK_exclam, std::nullopt},
    };
    for (const Case& testCase : cases) {
        // The failing case is named by its keysym string.
        EXPECT_EQ(VirtualKeyFromKeySym(testCase.keySym), testCase.virtualKey) << XKeysymToString(testCase.keySym);
    }
}
