// The random deal of a board: sixteen values drawn from the runtime's generator, always solvable.
#pragma once

#include <array>
#include <ctime>

// Values 1 to 16 for the positions 1 to 16 in board order; 16 stands for the blank tile.
using DealtValues = std::array<int, 16>;
inline constexpr int kBlankValue = 16;

// Seeds the runtime's generator with the calendar second, draws a permutation with rejection of
// repeated values and, when that layout cannot be solved, swaps the values at the first two
// positions that do not hold the blank. The same second always gives the same layout.
DealtValues DealValues(std::time_t calendarTime);

// Whether slides can bring the layout to "1" ... "15" with the blank at position 16.
bool IsSolvable(const DealtValues& values);
