// The number rule of the records: a text's leading decimal number as a 32-bit integer.
#pragma once

#include <optional>

#include "platform/base/CString.h"

// After white space, an optional sign, digits with an optional fraction and an optional exponent,
// read as a floating-point value, truncated toward zero and clamped to the 32-bit range.
// Nothing when the text does not begin with such a number.
std::optional<int> LeadingNumber(const CString& text);

// The record rule: less time, or the same time with fewer moves; a tie is no record.
bool IsBetterRecord(int time, int moves, int recordTime, int recordMoves);
