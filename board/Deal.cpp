// The random deal of a board, shared by the numbers mode and the picture modes.
#include "board/Deal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kColumns = 4;

// The parity of the permutation, found by counting its cycles: a cycle of length n takes n - 1
// swaps to undo.
bool IsOddPermutation(const DealtValues& values) {
    std::array<bool, 16> visited{};
    int swaps = 0;
    for (std::size_t start = 0; start < values.size(); ++start) {
        std::size_t index = start;
        int length = 0;
        while (!visited[index]) {
            visited[index] = true;
            index = static_cast<std::size_t>(values[index] - 1);
            ++length;
        }
        if (length > 0) {
            swaps += length - 1;
        }
    }
    return swaps % 2 == 1;
}

}  // namespace

bool IsSolvable(const DealtValues& values) {
    // Every slide swaps the blank with a neighbour: it flips the permutation's parity and moves
    // the blank one cell, so the two parities stay equal on every reachable layout.
    const auto blank = static_cast<int>(std::find(values.begin(), values.end(), kBlankValue) - values.begin());
    const int distanceFromHome = (kColumns - 1 - blank / kColumns) + (kColumns - 1 - blank % kColumns);
    return IsOddPermutation(values) == (distanceFromHome % 2 == 1);
}

DealtValues DealValues(std::time_t calendarTime) {
    std::srand(static_cast<unsigned>(static_cast<std::uint64_t>(calendarTime) & 0xFFFFFFFFu));
    DealtValues values{};
    for (std::size_t index = 0; index < values.size();) {
        const int value = std::rand() % 16 + 1;
        const auto drawnSoFar = values.begin() + static_cast<std::ptrdiff_t>(index);
        if (std::find(values.begin(), drawnSoFar, value) == drawnSoFar) {
            values[index] = value;
            ++index;
        }
    }
    if (!IsSolvable(values)) {
        // Swapping two numbered tiles flips the parity and leaves the blank where it is.
        auto first = std::find_if(values.begin(), values.end(), [](int value) { return value != kBlankValue; });
        auto second = std::find_if(first + 1, values.end(), [](int value) { return value != kBlankValue; });
        std::iter_swap(first, second);
    }
    return values;
}
