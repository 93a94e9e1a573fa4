// The one converter between UTF-8, code page 1251 and Latin-1, and the UTF-8 decoder under it.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/TextEncoding.h"

TEST(TextEncoding, DecoderGivesCodePointsAndSkipsOneByteOfAMalformedSequence) {
    const struct {
        const char* name;
        std::string text;
        std::u32string codePoints;
    } cases[] = {
        {"ASCII", "Az", U"Az"},
        {"two bytes", "Ж", U"Ж"},
        {"three bytes", "€№", U"€№"},
        {"four bytes", "😀", U"😀"},
        {"lone continuation byte", "\x80" "a", {kInvalidCodePoint, U'a'}},
        {"cut-off sequence", "a\xD0", {U'a', kInvalidCodePoint}},
        {"overlong slash", "\xC0\xAF", {kInvalidCodePoint, kInvalidCodePoint}},
        {"surrogate", "\xED\xA0\x80", {kInvalidCodePoint, kInvalidCodePoint, kInvalidCodePoint}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {kInvalidCodePoint, kInvalidCodePoint, kInvalidCodePoint, kInvalidCodePoint}},
    };
    for (const auto& entry : cases) {
        std::u32string decoded;
        // The loop has no step of its own: NextCodePoint advances `position`. The expected values
        // show one kInvalidCodePoint for each byte of a malformed sequence, so the overlong pair
        // gives two and the four-byte case gives four.
        for (std::size_t position = 0; position < entry.text.size();) {
            decoded.push_back(NextCodePoint(entry.text, position));
        }
        EXPECT_EQ(decoded, entry.codePoints) << entry.name;
    }
}

TEST(TextEncoding, EncoderWritesEveryLengthOfSequence) {
    std::string text;
    for (const char32_t codePoint : {U'A', U'Ж', U'€', U'😀'}) {
        AppendUtf8(text, codePoint);
    }
    EXPECT_EQ(text, "AЖ€😀");
}

TEST(TextEncoding, Cp1251EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string allBytes;
    // Byte 0 is left out. The other 255 bytes, including the whole upper half, must come back
    // unchanged.
    for (int byte = 1; byte < 256; ++byte) {
        allBytes.push_back(static_cast<char>(byte));
    }
    const std::string utf8 = Utf8FromCp1251(allBytes);
    const auto back = Cp1251FromUtf8(utf8);
    // ASSERT stops the test before `*back` could be read from an empty optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, allBytes);
}

TEST(TextEncoding, Cp1251CodePointsOfTheUpperHalf) {
    const struct {
        unsigned char byte;
        char32_t codePoint;
    } cases[] = {
        {0x41, U'A'},     {0x80, U'Ђ'},     {0x88, U'€'}, {0x96, U'–'}, {0xA8, U'Ё'}, {0xB8, U'ё'},
        {0xB9, U'№'}, {0xC0, U'А'},     {0xDF, U'Я'}, {0xE0, U'а'}, {0xFF, U'я'}, {0xA0, U'\u00A0'},
    };
    for (const auto& entry : cases) {
        // int() makes the byte print as a number rather than as a raw character.
        EXPECT_EQ(CodePointFromCp1251(entry.byte), entry.codePoint) << "byte " << int(entry.byte);
    }
}

TEST(TextEncoding, Cp1251RefusesCharactersOutsideTheCodePage) {
    // Latin letters of U+0080..U+00FF that the code page lacks must not slip in as their low byte
    // (é would become й).
    for (const char* text : {"日", "ab😀", "Ω", "é", "ü", "ß", "\u0081", "\xC3\x28", "\xE0\x80\x80", "\xED\xA0\x80",
                             "\xF0\x9F"}) {
        // Without a mode, one unmappable character refuses the whole text. This holds for
        // characters the code page lacks and for the malformed byte strings at the end of the
        // list.
        EXPECT_FALSE(Cp1251FromUtf8(text).has_value()) << text;
    }
    // With Unmappable::Question, only the character that has no mapping becomes one '?'. The three
    // letters before it keep their code-page bytes.
    EXPECT_EQ(Cp1251FromUtf8("Имя日", Unmappable::Question), "\xC8\xEC\xFF?");
}

TEST(TextEncoding, Latin1KeepsTheFirst256CodePointsAndRefusesOrMarksTheRest) {
    const struct {
        const char* utf8;
        std::optional<std::string> refusing;
        std::string marking;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"café ÿ", "caf\xE9 \xFF", "caf\xE9 \xFF"},
        {"Пятнашки", std::nullopt, "????????"},
        {"a€b", std::nullopt, "a?b"},
        {"\xC3", std::nullopt, "?"},
    };
    for (const auto& entry : cases) {
        // The refusing form gives nullopt whenever any character lies above U+00FF or the UTF-8 is
        // malformed. The marking form puts one '?' for each such character, so the eight Cyrillic
        // letters give eight and the cut-off "\xC3" gives one.
        EXPECT_EQ(Latin1FromUtf8(entry.utf8), entry.refusing) << entry.utf8;
        EXPECT_EQ(Latin1FromUtf8(entry.utf8, Unmappable::Question), entry.marking) << entry.utf8;
    }
    // The reverse direction takes each byte as the code point of the same value.
    EXPECT_EQ(Utf8FromLatin1("caf\xE9 \xFF"), "café ÿ");
}
