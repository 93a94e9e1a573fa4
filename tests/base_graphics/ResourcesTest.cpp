// Resource lookups by id, the rounding of MulDiv and dialog units in pixels.
#include <gtest/gtest.h>

#include <climits>

#include "platform/base/CString.h"
#include "platform/base/Resources.h"

// Results round half away from zero: 7 × 6 / 4 = 10.5 gives 11, -7 × 6 / 4 gives -11, 2 × -3 / 4 =
// -1.5 gives -2. A zero denominator gives -1, and so does INT_MAX × 2, whose result does not fit
// an int. INT_MAX × INT_MAX / INT_MAX gives INT_MAX back, so the product is formed wider than 32
// bits.
TEST(Resources, MulDivRoundsHalvesAwayFromZero) {
    const struct {
        int number, numerator, denominator, expected;
    } cases[] = {
        {7, 6, 4, 11},   {-7, 6, 4, -11}, {7, -6, 4, -11}, {-7, -6, -4, -11}, {5, 1, 2, 3},
        {4, 1, 3, 1},    {5, 1, 3, 2},    {100, 13, 8, 163}, {0, 5, 7, 0},    {1, 1, 0, -1},
        {INT_MAX, 2, 1, -1}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {2, -3, 4, -2},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(MulDiv(entry.number, entry.numerator, entry.denominator), entry.expected)
            << entry.number << " * " << entry.numerator << " / " << entry.denominator;
    }
}

TEST(Resources, DialogUnitsToPixels) {
    // Tiles of 30 x 30 dialog units: the position and the size are rounded each on its own,
    // so every tile has the same size wherever its corner lands between two pixels.
    const struct {
        int unit;
        int x;
        int y;
    } tiles[] = {{7, 11, 11}, {37, 56, 60}, {67, 101, 109}, {97, 146, 158}};
    for (const auto& entry : tiles) {
        // The numbers fit x × 6 / 4 across and y × 13 / 8 down, the factor-1 base units: unit 7
        // gives 10.5 → 11 across and 11.375 → 11 down, and 30 units give 45 and 48.75 → 49.
        const RECT rect = DialogUnitsToPixels(entry.unit, entry.unit, 30, 30);
        EXPECT_EQ(rect.left, entry.x) << entry.unit;
        EXPECT_EQ(rect.top, entry.y) << entry.unit;
        EXPECT_EQ(rect.right - rect.left, 45) << entry.unit;
        EXPECT_EQ(rect.bottom - rect.top, 49) << entry.unit;
    }
    // The far edge is the sum of the rounded parts, not the rounded sum: 1.5 + 1.5 pixels
    // across make 2 + 2, and 157.625 + 48.75 down make 158 + 49.
    const RECT odd = DialogUnitsToPixels(1, 97, 1, 30);
    EXPECT_EQ(odd.right, 4);
    EXPECT_EQ(odd.bottom, 207);
    // 413 × 6 / 4 = 619.5 → 620 and 358 × 13 / 8 = 581.75 → 582.
    const RECT dialog = DialogUnitsToPixels(0, 0, 413, 358);
    EXPECT_EQ(dialog.right, 620);
    EXPECT_EQ(dialog.bottom, 582);
}

TEST(Resources, LaterTablesComeFirstUntilRemoved) {
    const auto dialog = [](UINT id, const char* caption) {
        DialogTemplate result;
        result.id = id;
        result.caption = caption;
        return result;
    };
    static const DialogTemplate kFirstDialogs[] = {dialog(61001, "first")};
    static const StringResource kFirstStrings[] = {{61002, "Пятнашки"}};
    static const DialogTemplate kSecondDialogs[] = {dialog(61001, "second")};
    // The six slots of a ResourceTable hold dialogs first, strings fourth and bitmaps fifth, as
    // this and the bitmap test fill them.
    static const ResourceTable kFirst{kFirstDialogs, {}, {}, kFirstStrings, {}, {}};
    static const ResourceTable kSecond{kSecondDialogs, {}, {}, {}, {}, {}};
    AddResourceTable(kFirst);
    AddResourceTable(kSecond);
    // Both tables hold dialog 61001; the one added last answers.
    EXPECT_STREQ(GetDialogTemplate(61001).caption, "second");
    RemoveResourceTable(kSecond);
    EXPECT_STREQ(GetDialogTemplate(61001).caption, "first");

    CString text;
    // The string is found in kFirst even though kSecond, added later, has no strings.
    EXPECT_TRUE(text.LoadString(61002));
    EXPECT_EQ(text.ToUtf8(), "Пятнашки");
    EXPECT_FALSE(text.LoadString(61003));
    // Id 61001 exists only as a dialog, so a bitmap lookup by the same id finds nothing: each kind
    // has its own ids.
    EXPECT_EQ(FindBitmapResource(61001), nullptr);
    RemoveResourceTable(kFirst);
    EXPECT_EQ(FindStringResource(61002), nullptr);
}

// Each getter names its kind and the id in the message before the program stops.
TEST(ResourcesDeathTest, AMissingIdStopsTheProgramNamingIt) {
    EXPECT_DEATH(GetDialogTemplate(64999), "dialog template 64999 is missing");
    EXPECT_DEATH(GetMenuTemplate(64998), "menu 64998 is missing");
    EXPECT_DEATH(GetAcceleratorTemplate(64997), "accelerator table 64997 is missing");
}

TEST(Resources, ABitmapComesAtTheSmallestDensityThatIsAtLeastTheFactor) {
    static const unsigned char kBytes[] = {0};
    // The densities of 60950 are listed out of order, 1, 4, 2, so the choice cannot rest on their
    // order in the table.
    static const BinaryResource kSets[] = {{60950, kBytes, 1}, {60950, kBytes, 4}, {60950, kBytes, 2}, {60951, kBytes, 1}};
    static const ResourceTable kTable{{}, {}, {}, {}, kSets, {}};
    // A table in front holds only one density: it still stands for the id at every factor.
    static const BinaryResource kOverride[] = {{60951, kBytes, 1}};
    static const ResourceTable kFront{{}, {}, {}, {}, kOverride, {}};
    AddResourceTable(kTable);
    AddResourceTable(kFront);
    const struct {
        UINT id;
        double factor;
        int density;
    } cases[] = {{60950, 1.0, 1}, {60950, 1.25, 2}, {60950, 1.75, 2}, {60950, 2.0, 2},
                 {60950, 2.25, 4}, {60950, 3.0, 4}, {60950, 4.0, 4}, {60951, 3.0, 1}};
    for (const auto& entry : cases) {
        const BinaryResource* found = FindBitmapResource(entry.id, entry.factor);
        ASSERT_NE(found, nullptr) << entry.id << " at " << entry.factor;
        EXPECT_EQ(found->density, entry.density) << entry.id << " at " << entry.factor;
    }
    // The pointer itself must be the front table's entry, not the equal entry for 60951 in kTable.
    EXPECT_EQ(FindBitmapResource(60951, 3.0), &kOverride[0]);
    // Removed in the reverse of the order they were added.
    RemoveResourceTable(kFront);
    RemoveResourceTable(kTable);
}
