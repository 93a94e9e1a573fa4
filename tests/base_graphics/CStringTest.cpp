// CString: code page 1251 text from UTF-8 literals, formatting and comparison.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "platform/base/CString.h"

TEST(CString, CyrillicLiteralBecomesCodePage1251Bytes) {
    const CString text("Рекорд установил: Ёжик №1");
    EXPECT_EQ(text.Bytes(), "\xD0\xE5\xEA\xEE\xF0\xE4 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xEB: \xA8\xE6\xE8\xEA \xB9"
                            "1");
    EXPECT_EQ(text.ToUtf8(), "Рекорд установил: Ёжик №1");
}

TEST(CString, TheConvertingConstructorMarksCharactersOutsideTheCodePage) {
    // It keeps the rest of the text and marks the loss.
    EXPECT_EQ(CString("Имя日").Bytes(), "\xC8\xEC\xFF?");
}

TEST(CString, FormatTakesAUtf8FormatAndCodePage1251Arguments) {
    CString time;
    time.Format(" %d с", 95);
    EXPECT_EQ(time.Bytes(), " 95 \xF1");

    const CString name("Вася Пупкин");
    CString record;
    record.Format("%s за %d секунд %d ходов", name.GetString(), 12, 345);
    EXPECT_EQ(record.ToUtf8(), "Вася Пупкин за 12 секунд 345 ходов");

    CString percent;
    percent.Format("%d%%", 100);
    EXPECT_EQ(percent.Bytes(), "100%");

    // A string may format its own text into itself.
    record.Format("%s!", record.GetString());
    EXPECT_EQ(record.ToUtf8(), "Вася Пупкин за 12 секунд 345 ходов!");

    const std::string longName(5000, '\xE0');
    CString longText;
    longText.Format("<%s>", longName.c_str());
    EXPECT_EQ(longText.GetLength(), 5002);
}

TEST(CString, FormatWritesEveryIntegerAsPrintfWould) {
    // Plain conversions are written without printf, the rest by printf: both must agree with it.
    const char* const formats[] = {"%d", "<%d>", "[%5d]", "%-4d|", "%03d", "%+d", "%x", "%%%d%%", "%d%d"};
    const int values[] = {0, 7, -7, 1000000, INT_MAX, INT_MIN};
    for (const char* format : formats) {
        for (const int value : values) {
            char expected[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
            std::snprintf(expected, sizeof expected, format, value, value);
            CString text;
            text.Format(format, value, value);
#pragma GCC diagnostic pop
            EXPECT_EQ(text.Bytes(), expected) << format << " with " << value;
        }
    }
}

TEST(CString, MbscmpComparesBytesUnsignedAndCaseSensitive) {
    EXPECT_EQ(_mbscmp(CString("Ёж"), CString("Ёж")), 0);
    EXPECT_LT(_mbscmp(CString("а"), CString("б")), 0);
    EXPECT_GT(_mbscmp(CString("а"), CString("Z")), 0);  // 0xE0 sorts after ASCII
    EXPECT_NE(_mbscmp(CString("ab"), CString("AB")), 0);
    EXPECT_LT(_mbscmp(CString("ab"), CString("abc")), 0);
    EXPECT_EQ(_mbscmp(CString(""), CString()), 0);
}
