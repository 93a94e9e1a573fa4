// The scale factor: where it comes from, how far it is lowered, and the sizes that follow it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/base/Resources.h"
#include "platform/base/Scale.h"

namespace {

// Leaves the factor at 1 for the tests that follow, whatever a test set.
class Scale : public ::testing::Test {
protected:
    // Other tests, such as DialogUnitsToPixels in ResourcesTest, expect the factor-1 base units of
    // 6 and 13.
    ~Scale() override { scale::SetFactor(1.0); }
};

}  // namespace

TEST_F(Scale, TheFontAndItsBaseUnitsFollowTheFactor) {
    const struct {
        double factor;
        int font;
        int baseX, baseY;
        int line;
        int tileWidth, tileHeight;  // 30 x 30 dialog units
    } cases[] = {
        {1.0, 11, 6, 13, 1, 45, 49},   {1.25, 14, 8, 17, 1, 60, 64},  {1.5, 17, 9, 20, 2, 68, 75},
        {1.75, 19, 10, 22, 2, 75, 83}, {2.0, 22, 12, 26, 2, 90, 98}, {4.0, 44, 24, 52, 4, 180, 195},
    };
    for (const auto& each : cases) {
        scale::SetFactor(each.factor);
        EXPECT_EQ(scale::FontPixels(), each.font) << each.factor;
        EXPECT_EQ(scale::DialogBaseUnits().cx, each.baseX) << each.factor;
        EXPECT_EQ(scale::DialogBaseUnits().cy, each.baseY) << each.factor;
        EXPECT_EQ(scale::Line(), each.line) << each.factor;
        // The tile follows the base units: at 1.25, 30 × 8 / 4 = 60 across and 30 × 17 / 8 = 63.75
        // → 64 down; at 1.5, 67.5 → 68 and 75.
        const RECT tile = DialogUnitsToPixels(97, 97, 30, 30);
        EXPECT_EQ(tile.right - tile.left, each.tileWidth) << each.factor;
        EXPECT_EQ(tile.bottom - tile.top, each.tileHeight) << each.factor;
    }
}

// Values between the quarters go to the nearest one: "1.3" gives 1.25 and "2.9" gives 3. "4.01" is
// refused although its nearest quarter is 4, so the range is checked on the number as written.
// Trailing text, nan, inf and negatives are refused.
TEST_F(Scale, TheSettingTakesQuartersFromOneToFour) {
    const struct {
        const char* text;
        std::optional<double> factor;
    } cases[] = {
        {"1", 1.0},       {"1.25", 1.25}, {"1.5", 1.5}, {"1.75", 1.75}, {"4", 4.0},     {"1.3", 1.25},
        {"2.9", 3.0},     {"0.5", {}},    {"8", {}},    {"4.01", {}},   {"", {}},       {"two", {}},
        {"1.5x", {}},     {"nan", {}},    {"inf", {}},  {"-1", {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(scale::FromSetting(std::string(each.text)), each.factor) << '"' << each.text << '"';
    }
    EXPECT_EQ(scale::FromSetting(std::nullopt), std::nullopt);
}

TEST_F(Scale, TheFactorIsLoweredAStepAtATimeUntilItFitsButNeverBelowOne) {
    int tries = 0;
    EXPECT_EQ(scale::LargestFitting(2.0,
                                    [&](double factor) {
                                        ++tries;
                                        return factor <= 1.5;
                                    }),
              1.5);
    // The search stops at the first factor that fits and tries none below it.
    EXPECT_EQ(tries, 3);  // 2, 1.75, 1.5
    EXPECT_EQ(scale::LargestFitting(3.0, [](double) { return false; }), 1.0);
    EXPECT_EQ(scale::LargestFitting(1.0, [](double) { return false; }), 1.0);
    // A start above 4 is first brought down to 4.
    EXPECT_EQ(scale::LargestFitting(9.0, [](double) { return true; }), 4.0);
}
