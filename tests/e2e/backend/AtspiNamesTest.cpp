// The protocol's words as the bridge gives them: state bits, and the pieces of a text by offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/atspi/AtspiNames.h"

namespace {

// PieceAt returns a range in characters, and Characters cuts that range out, so each expected
// piece is compared as text.
std::string PieceText(const std::string& text, int offset, atspi::Piece piece) {
    const atspi::TextRange range = atspi::PieceAt(text, offset, piece);
    return atspi::Characters(text, range.start, range.end);
}

}  // namespace

TEST(AtspiNames, StatesLandInTheirWordsAndEnabledIsAlsoSensitive) {
    // State n goes to word n / 32 at bit n % 32. For example, read-only 43 lands in word 1 at bit
    // 11, as the comment below shows.
    std::uint32_t words[2];
    atspi::StateWords(kAccessibleEnabled | kAccessibleFocused | kAccessibleReadOnly, words);
    // enabled 8, focused 12, sensitive 24; read-only is 43, bit 11 of the second word.
    EXPECT_EQ(words[0], (1u << 8) | (1u << 12) | (1u << 24));
    EXPECT_EQ(words[1], 1u << 11);
    // Asking for the names of enabled alone also yields "sensitive".
    const std::vector<const char*> names = atspi::StateNames(kAccessibleEnabled);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), (std::vector<std::string>{"enabled", "sensitive"}));
}

TEST(AtspiNames, OffsetsCountCharactersNotBytes) {
    const std::string text = "Время игры: 12 с";
    // The text has 16 characters even though each Cyrillic letter takes two bytes in UTF-8, so
    // offsets 6 to 10 give "игры". An end past the text stops at its end, and a negative start is
    // treated as 0.
    EXPECT_EQ(atspi::CharacterCount(text), 16);
    EXPECT_EQ(atspi::Characters(text, 6, 10), "игры");
    EXPECT_EQ(atspi::Characters(text, 14, 99), " с");
    EXPECT_EQ(atspi::Characters(text, -5, 1), "В");
}

TEST(AtspiNames, PiecesOfATextAroundAnOffset) {
    struct Case {
        std::string text;
        int offset;
        atspi::Piece piece;
        std::string expected;
    };
    // A word piece includes the punctuation and space that follow it, so offset 3 and offset 11
    // (the space after the comma) both give "Поздравляю, ". A line piece keeps its closing
    // newline, except for the last line, which has none. An empty text, or an offset past the end,
    // gives an empty piece.
    const Case cases[] = {
        {"Поздравляю, Вася!", 3, atspi::Piece::Character, "д"},
        {"Поздравляю, Вася!", 3, atspi::Piece::Word, "Поздравляю, "},
        {"Поздравляю, Вася!", 11, atspi::Piece::Word, "Поздравляю, "},
        {"Поздравляю, Вася!", 13, atspi::Piece::Word, "Вася!"},
        {"\n Введи пароль\n для разблокирования", 5, atspi::Piece::Line, " Введи пароль\n"},
        {"\n Введи пароль\n для разблокирования", 20, atspi::Piece::Line, " для разблокирования"},
        {"", 0, atspi::Piece::Word, ""},
        {"abc", 7, atspi::Piece::Line, ""},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(PieceText(each.text, each.offset, each.piece), each.expected) << each.text << " @" << each.offset;
    }
}

TEST(AtspiNames, AListenerTakesTheEventsItRegisteredFor) {
    struct Case {
        const char* registered;
        const char* interface;
        const char* member;
        const char* detail;
        bool wanted;
    };
    // The registration is read as interface, member and detail, separated by colons. An empty part
    // matches anything: "Window::" takes any Window event, "Object" takes every Object event and
    // "" takes all events. Details match in lower case with hyphens, so "AccessibleName" matches
    // "accessible-name". A member must match as a whole, so TextChanged does not take
    // TextCaretMoved.
    const Case cases[] = {
        {"Object:StateChanged:Focused", "org.a11y.atspi.Event.Object", "StateChanged", "focused", true},
        {"Object:StateChanged:Focused", "org.a11y.atspi.Event.Object", "StateChanged", "checked", false},
        {"Object:StateChanged:", "org.a11y.atspi.Event.Object", "StateChanged", "checked", true},
        {"Object:PropertyChange:AccessibleName", "org.a11y.atspi.Event.Object", "PropertyChange", "accessible-name",
         true},
        {"Object:PropertyChange:AccessibleName", "org.a11y.atspi.Event.Object", "PropertyChange", "accessible-value",
         false},
        {"Window::", "org.a11y.atspi.Event.Window", "Activate", "", true},
        {"Window::", "org.a11y.atspi.Event.Object", "ChildrenChanged", "add", false},
        {"Object", "org.a11y.atspi.Event.Object", "TextChanged", "insert", true},
        {"", "org.a11y.atspi.Event.Focus", "Focus", "", true},
        {"Object:TextChanged:", "org.a11y.atspi.Event.Object", "TextCaretMoved", "", false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(atspi::ListenerWants(each.registered, each.interface, each.member, each.detail), each.wanted)
            << each.registered << " for " << each.member << ":" << each.detail;
    }
}
