// The backend's pure parts: the scale from the screen density or the setting, and the key table.
#include <gtest/gtest.h>

#include "platform/backend/x11/X11KeyMap.h"
#include "platform/backend/x11/X11Scale.h"
#include "platform/backend/x11/XlibHeaders.h"

TEST(X11Scale, DensityRoundsToAWholeFactorOfAtLeastOne) {
    struct Case {
        const char* resources;
        int scale;
    };
    const Case cases[] = {
        {nullptr, 1},
        {"", 1},
        {"Xft.antialias:\t1\n", 1},
        {"Xft.dpi:\t96\n", 1},
        {"Xft.dpi:\t120\n", 1},
        {"Xft.dpi:\t144\n", 2},  // 1.5 rounds up
        {"Xft.dpi:\t192\n", 2},
        {"Xft.dpi:\t288\n", 3},
        {"Xft.dpi:\t48\n", 1},
        {"Xft.dpi:\tlarge\n", 1},
        {"Xft.dpi:\t100000\n", MaximumScale},
        {"Xft.hinting:\t1\nXft.dpi:\t192.0\n", 2},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(ScaleFromDpiResource(testCase.resources), testCase.scale)
            << (testCase.resources != nullptr ? testCase.resources : "(no resources)");
    }
}

TEST(X11Scale, SettingIsAWholeNumberInRangeOrIgnored) {
    EXPECT_EQ(ScaleFromSetting(std::string("1")), 1);
    EXPECT_EQ(ScaleFromSetting(std::string("3")), 3);
    EXPECT_EQ(ScaleFromSetting(std::string("8")), 8);
    for (const char* ignored : {"", "0", "9", "-2", "2x", "two", "1.5"}) {
        EXPECT_EQ(ScaleFromSetting(std::string(ignored)), std::nullopt) << '"' << ignored << '"';
    }
    EXPECT_EQ(ScaleFromSetting(std::nullopt), std::nullopt);
}

TEST(X11Scale, UpscalingRepeatsEachPixelAsABlock) {
    const std::uint32_t source[2 * 2] = {1, 2, 3, 4};
    std::uint32_t target[6 * 6] = {};
    UpscaleNearest(source, 2, target, 6, 0, 0, 2, 2, 3);
    EXPECT_EQ(target[0], 1u);
    EXPECT_EQ(target[2 * 6 + 2], 1u);
    EXPECT_EQ(target[2 * 6 + 3], 2u);
    EXPECT_EQ(target[3 * 6 + 0], 3u);
    EXPECT_EQ(target[5 * 6 + 5], 4u);
}

TEST(X11KeyMap, KeySymbolsBecomeVirtualKeys) {
    struct Case {
        KeySym keySym;
        std::optional<UINT> virtualKey;
    };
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
        EXPECT_EQ(VirtualKeyFromKeySym(testCase.keySym), testCase.virtualKey) << XKeysymToString(testCase.keySym);
    }
}
