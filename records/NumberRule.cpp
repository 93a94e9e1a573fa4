// The number rule and the record rule, shared by the records file and the win sequence.
#include "records/NumberRule.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

// Only the ASCII digits count, so a byte of code page 1251 above 127 is never read as part of a
// number.
bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// These are the six white-space characters of the classic "C" locale, tested byte by byte so that
// the locale in force cannot add to them.
bool IsBlank(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\v' || character == '\f' ||
           character == '\r';
}

// Returns the first index at or after `index` that is not a digit; an index at or past the end
// comes back unchanged.
std::size_t SkipDigits(const std::string& text, std::size_t index) {
    while (index < text.size() && IsDigit(text[index])) {
        ++index;
    }
    return index;
}

// The decimal point is '.' whatever locale the display's input method has set.
#ifdef _WIN32
double ParseClassicNumber(const char* text) {
    // Made once, on the first call, and kept for the program's life; every later call parses with
    // the same classic locale.
    static const _locale_t classic = _create_locale(LC_ALL, "C");
    return _strtod_l(text, nullptr, classic);
}
#else
double ParseClassicNumber(const char* text) {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, nullptr, classic);
}
#endif

}  // namespace

// The exact prefix is scanned here and only that prefix goes to strtod, so forms that the scan
// rejects, such as "inf", "nan" or "0x10", never reach it. For "0x10" the scan stops at 'x' and
// gives 0.
std::optional<int> LeadingNumber(const CString& text) {
    const std::string& bytes = text.Bytes();
    std::size_t index = 0;
    while (index < bytes.size() && IsBlank(bytes[index])) {
        ++index;
    }
    const std::size_t start = index;
    if (index < bytes.size() && (bytes[index] == '+' || bytes[index] == '-')) {
        ++index;
    }
    const std::size_t integerStart = index;
    index = SkipDigits(bytes, index);
    bool hasDigits = index > integerStart;
    // A point needs a digit on at least one side: "5." and ".5" are numbers, while "." alone
    // leaves hasDigits false and gives nothing.
    if (index < bytes.size() && bytes[index] == '.') {
        const std::size_t fractionStart = index + 1;
        const std::size_t fractionEnd = SkipDigits(bytes, fractionStart);
        if (hasDigits || fractionEnd > fractionStart) {
            hasDigits = true;
            index = fractionEnd;
        }
    }
    if (!hasDigits) {
        return std::nullopt;
    }
    // An 'e' with no digits after it is left out of the number, so "12e" and "3e+" read as 12 and
    // 3.
    if (index < bytes.size() && (bytes[index] == 'e' || bytes[index] == 'E')) {
        std::size_t exponent = index + 1;
        if (exponent < bytes.size() && (bytes[exponent] == '+' || bytes[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentEnd = SkipDigits(bytes, exponent);
        if (exponentEnd > exponent) {
            index = exponentEnd;
        }
    }
    // For example, "  -3.9e1 s" passes "-3.9e1", which becomes -39.0 and then -39; "2.7" truncates
    // to 2 and "-2.7" to -2.
    const std::string number = bytes.substr(start, index - start);
    const double value = ParseClassicNumber(number.c_str());
    // The clamping comes before the cast, because converting a double outside the int range is
    // undefined in C++. For example, "1e12" gives 2147483647.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<int>(value);
}

// For example, 40 s and 100 moves beat 40 s and 120 moves, and 39 s beats 40 s whatever the moves;
// equal time and moves return false.
bool IsBetterRecord(int time, int moves, int recordTime, int recordMoves) {
    return time < recordTime || (time == recordTime && moves < recordMoves);
}
