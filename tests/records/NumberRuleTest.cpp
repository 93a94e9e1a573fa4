// The number rule of the records and the record rule's comparison.
#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <optional>
#include <string>

#include "records/NumberRule.h"

namespace {

struct NumberCase {
    const char* text;
    std::optional<int> number;
};

const NumberCase kNumberCases[] = {
    {"95 ", 95},
    {" 12 с", 12},             // the time display
    {" 7", 7},                 // the move display
    {"0", 0},
    {"\t\n -7x", -7},
    {"+3", 3},
    {"3.99", 3},               // truncated toward zero
    {"-3.99", -3},
    {"1e3 ", 1000},
    {"2.5E+2", 250},
    {"1e", 1},                 // an exponent needs digits
    {".5", 0},
    {"12abc", 12},
    {"1,5", 1},
    {"2147483647", INT_MAX},
    {"2147483648", INT_MAX},   // outside 32 bits: clamped to the ends
    {"-99999999999", INT_MIN},
    {"1e400", INT_MAX},
    {"1e-400", 0},
    {"?? ", std::nullopt},     // a new file's record line
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"abc12", std::nullopt},
    {"с 5", std::nullopt},
};

}  // namespace

TEST(NumberRule, ReadsTheLeadingDecimalNumber) {
    for (const NumberCase& each : kNumberCases) {
        EXPECT_EQ(LeadingNumber(CString(each.text)), each.number) << '"' << each.text << '"';
    }
}

TEST(NumberRule, TheDecimalPointIsAPointInEveryLocale) {
    // An input method may switch the process to the user's locale, where the point is a comma.
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr && std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    EXPECT_EQ(LeadingNumber(CString("1.5e3")), 1500);
    std::setlocale(LC_ALL, "C");
}

TEST(RecordRule, LessTimeOrTheSameTimeWithFewerMovesIsARecord) {
    struct Case {
        int time, moves, recordTime, recordMoves;
        bool better;
    };
    const Case cases[] = {
        {10, 50, 11, 1, true},       // less time, whatever the moves
        {10, 49, 10, 50, true},      // a tie in time, fewer moves
        {10, 50, 10, 50, false},     // the same time and moves
        {10, 51, 10, 50, false},
        {11, 1, 10, 50, false},
        {0, 0, 9999999, 9999999, true},
        {9999999, 9999998, 9999999, 9999999, true},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(IsBetterRecord(each.time, each.moves, each.recordTime, each.recordMoves), each.better)
            << each.time << "/" << each.moves << " against " << each.recordTime << "/" << each.recordMoves;
    }
}
