// The deal: the told draw, always solvable, repaired by swapping the first two numbered tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "board/Deal.h"

namespace {

// The draw as the game tells it: seeded with the calendar second, repeats drawn again.
DealtValues RawDraw(std::time_t seconds) {
    std::srand(static_cast<unsigned>(seconds));
    DealtValues values{};
    for (std::size_t index = 0; index < values.size();) {
        const int value = std::rand() % 16 + 1;
        if (std::find(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), value) ==
            values.begin() + static_cast<std::ptrdiff_t>(index)) {
            values[index++] = value;
        }
    }
    return values;
}

// The textbook criterion for a board four wide, independent of the game's own: the inversions
// among the numbered tiles plus the blank's row counted from the bottom (1 to 4) must be odd.
bool SolvableByInversions(const DealtValues& values) {
    int inversions = 0;
    int blankRowFromBottom = 0;
    for (std::size_t first = 0; first < values.size(); ++first) {
        if (values[first] == kBlankValue) {
            blankRowFromBottom = 4 - static_cast<int>(first) / 4;
            continue;
        }
        for (std::size_t second = first + 1; second < values.size(); ++second) {
            if (values[second] != kBlankValue && values[second] < values[first]) {
                ++inversions;
            }
        }
    }
    return (inversions + blankRowFromBottom) % 2 == 1;
}

bool IsPermutationOfOneToSixteen(DealtValues values) {
    std::sort(values.begin(), values.end());
    for (int index = 0; index < 16; ++index) {
        if (values[static_cast<std::size_t>(index)] != index + 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(Deal, EveryDealIsTheToldDrawMadeSolvable) {
    // Seeds around the epoch and around today's calendar seconds; a failure names the seed.
    const std::time_t starts[] = {0, 1'700'000'000, 2'000'000'000};
    int repaired = 0;
    int untouched = 0;
    for (const std::time_t start : starts) {
        for (std::time_t seconds = start; seconds < start + 5000; ++seconds) {
            const DealtValues dealt = DealValues(seconds);
            DealtValues expected = RawDraw(seconds);
            if (!SolvableByInversions(expected)) {
                auto first = std::find_if(expected.begin(), expected.end(), [](int v) { return v != kBlankValue; });
                auto second = std::find_if(first + 1, expected.end(), [](int v) { return v != kBlankValue; });
                std::iter_swap(first, second);
                ++repaired;
            } else {
                ++untouched;
            }
            ASSERT_TRUE(IsPermutationOfOneToSixteen(dealt)) << "seed " << seconds;
            ASSERT_TRUE(SolvableByInversions(dealt)) << "seed " << seconds;
            ASSERT_EQ(dealt, expected) << "seed " << seconds;
        }
    }
    // Both halves of the draw were seen: about half the raw layouts need the repair.
    EXPECT_GT(repaired, 5000);
    EXPECT_GT(untouched, 5000);
}

TEST(Deal, TheSameSecondGivesTheSameLayout) {
    const DealtValues first = DealValues(1'765'000'123);
    std::srand(42);  // whatever the generator did in between
    EXPECT_EQ(DealValues(1'765'000'123), first);
    EXPECT_NE(DealValues(1'765'000'124), first);
}

TEST(Deal, SolvabilityAgreesWithTheTextbookCriterion) {
    // Layouts chosen by hand: the solved one, one slide away, the famous 14-15 swap, and a blank
    // in each row with the numbers in order.
    const std::pair<DealtValues, bool> cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15}, true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 13, 14, 15, 12}, true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 16}, false},
        {{16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, false},
        {{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 16}, false},
    };
    for (const auto& [values, solvable] : cases) {
        EXPECT_EQ(IsSolvable(values), solvable);
        EXPECT_EQ(SolvableByInversions(values), solvable);
    }
}
