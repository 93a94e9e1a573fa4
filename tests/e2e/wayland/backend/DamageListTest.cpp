// The few damaged rectangles a surface copies and sends: clipped, deduplicated, merged when many.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/wayland/DamageList.h"

namespace {

constexpr RECT kBounds{0, 0, 620, 601};

std::vector<RECT> Rects(const DamageList& list) { return std::vector<RECT>(list.begin(), list.end()); }

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DamageList, KeepsRectanglesApartAndDropsWhatIsHeldAlready) {
    DamageList list;
    list.Add(RECT{10, 10, 50, 50}, kBounds);
    list.Add(RECT{100, 100, 120, 120}, kBounds);
    list.Add(RECT{20, 20, 30, 30}, kBounds);  // inside the first
    ASSERT_EQ(list.Size(), 2u);
    // A larger one takes the places of those it holds.
    list.Add(RECT{0, 0, 200, 200}, kBounds);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_TRUE(Same(Rects(list)[0], RECT{0, 0, 200, 200}));
}

TEST(DamageList, ClipsToTheSurfaceAndIgnoresEmptyRectangles) {
    DamageList list;
    list.Add(RECT{-10, 590, 30, 700}, kBounds);
    list.Add(RECT{700, 0, 800, 10}, kBounds);
    list.Add(RECT{5, 5, 5, 50}, kBounds);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_TRUE(Same(Rects(list)[0], RECT{0, 590, 30, 601}));
}

TEST(DamageList, PastItsCapacityGrowsTheLastRectangleToHoldEveryNewcomer) {
    DamageList list;
    for (int index = 0; index < 12; ++index) {
        list.Add(RECT{index * 40, 0, index * 40 + 10, 10}, kBounds);
    }
    ASSERT_EQ(list.Size(), DamageList::kCapacity);
    // Every pixel added is still covered by some rectangle.
    for (int index = 0; index < 12; ++index) {
        const int x = index * 40 + 5;
        bool covered = false;
        for (const RECT& rect : list) {
            covered = covered || (x >= rect.left && x < rect.right && rect.top <= 5 && rect.bottom > 5);
        }
        EXPECT_TRUE(covered) << "rectangle " << index;
    }
}

}  // namespace
