// The record: the records file's places and bytes, the record rule at a win, and safe saves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

#include "tests/support/GameFixture.h"

namespace {

// The three boxes of a won game, in the order they appear; the record box shows only when the rule
// grants a record.
const char* const kCongratulationAfterTwoSeconds = "Поздравляю!!!Ты победил! Для этого тебе понадобилось 2 секунд!";
const char* const kNewRecordForVasya = "Поздравляю, Вася!Ты установил новый рекорд!";
const char* const kPlayAgain = "Ты желаешь еще сыграть?";

class Records : public GameFixture {
protected:
    // The six lines as the game writes them, in code page 1251 with CR LF.
    static std::string RecordBytes(const std::string& holder, const std::string& time, const std::string& moves) {
        // Six lines joined by CR LF, with no line break after the last. Lines two to six end in a
        // space, so shown texts read back from the file end in a space.
        return Cp1251(holder + "\r\n за \r\n" + time + " \r\nсекунд \r\n" + moves + " \r\nходов ");
    }

    // Wins a game in two seconds and three moves; `newRecord` says whether the rule's box shows.
    void WinInTwoSecondsAndThreeMoves(bool newRecord) {
        // F2 starts a game, and two seconds pass before the first move.
        PressKey(VK_F2);
        Wait(2000);
        Layout board = SolvedLayout();
        // SolvedLayout's cells 15 and 16 are swapped, so the blank sits at 15 and "15" on 16.
        std::swap(board[14], board[15]);  // the blank at 15
        SetCaptions(board);
        // Cell 11 lies above 15. Clicking it and then 15 makes two moves and restores the board,
        // so ClickTile(16) is the third move and the win.
        ClickTile(11);                     // "11" down into 15
        ClickTile(15);                     // and back
        // The handlers are queued before the winning click because the boxes are modal and show
        // during that click.
        AnswerBox(kCongratulationAfterTwoSeconds, "OK");
        if (newRecord) {
            AnswerBox(kNewRecordForVasya, "OK");
        }
        AnswerBox(kPlayAgain, "Нет");
        ClickTile(16);
        // No handler is left over, so every expected box showed.
        ASSERT_EQ(Session().PendingModalHandlers(), 0u);
    }

    void Exit() {
        // A running game takes one extra F3 before the press that must end the dialog.
        if (Game().m_nGameState != CGameDlg::kGameIdle) {
            PressKey(VK_F3);
        }
        PressKey(VK_F3);
        ASSERT_TRUE(Game().IsModalEnded());
    }
};

}  // namespace

TEST_F(Records, ANewFileIsMadeWithItsExactBytesAndTheFirstExitWritesNoRecord) {
    Boot();
    // The length is given explicitly so the whole literal is taken. These 39 bytes are also the
    // size checked in the candidate-places test.
    const std::string newFile("\x3F\x3F\x3F\x3F\x3F\x20\x0D\x0A\x20\xE7\xE0\x20\x0D\x0A\x3F\x3F\x20\x0D\x0A\xF1\xE5\xEA\xF3"
                              "\xED\xE4\x20\x0D\x0A\x3F\x3F\x20\x0D\x0A\xF5\xEE\xE4\xEE\xE2\x20",
                              39);
    EXPECT_EQ(ReadBytes(RecordsPath()), newFile);
    EXPECT_EQ(std::string(Game().m_pszRecordPath), RecordsPath().string());
    EXPECT_EQ(TextOf(IDC_RECORD), "?????  за ?? секунд ?? ходов ");
    // With no record yet, both counts read as 9999999.
    EXPECT_EQ(Game().m_nRecordTime, 9999999);
    EXPECT_EQ(Game().m_nRecordMoves, 9999999);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "?????");

    Exit();
    // The first Exit writes the counts as numbers in place of the new file's placeholder lines.
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("?????", "9999999", "9999999"));
    Boot();
    // After reloading, the text shows 9999999 twice and has one space after the holder instead of
    // two.
    EXPECT_EQ(TextOf(IDC_RECORD), "????? за 9999999 секунд 9999999 ходов ");
}

TEST_F(Records, ANewRecordIsShownAndWrittenAtOnce) {
    Boot("Вася");
    WinInTwoSecondsAndThreeMoves(true);
    // Right after the win the text has no trailing space. Once reloaded from the file, it ends
    // with the last line's space.
    EXPECT_EQ(TextOf(IDC_RECORD), "Вася за 2 секунд 3 ходов");
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Вася", "2", "3"));
    Boot("Петя");
    EXPECT_EQ(TextOf(IDC_RECORD), "Вася за 2 секунд 3 ходов ");
    EXPECT_EQ(Game().m_nRecordTime, 2);
    EXPECT_EQ(Game().m_nRecordMoves, 3);
}

TEST_F(Records, AGameWonBeforeItsFirstTickTakesNoughtSeconds) {
    Boot();
    PressKey(VK_F2);
    // The first game runs five seconds and is stopped. The new game's counter starts again, so a
    // win before its first tick reports 0 seconds and 1 move.
    Wait(5000);
    PressKey(VK_F3);
    PressKey(VK_F2);
    Layout board = SolvedLayout();
    std::swap(board[14], board[15]);
    SetCaptions(board);
    AnswerBox("Поздравляю!!!Ты победил! Для этого тебе понадобилось 0 секунд!", "OK");
    AnswerBox(kNewRecordForVasya, "OK");
    AnswerBox(kPlayAgain, "Нет");
    ClickTile(16);
    EXPECT_EQ(Game().m_nRecordTime, 0);
    EXPECT_EQ(Game().m_nRecordMoves, 1);
}

struct RuleCase {
    const char* what;
    const char* storedTime;
    const char* storedMoves;
    // Whether 2 seconds and 3 moves beats the stored pair.
    bool newRecord;  // against a game of two seconds and three moves
};

// PrintTo makes gtest name the case by `what` in failure messages.
void PrintTo(const RuleCase& rule, std::ostream* stream) { *stream << rule.what; }

class RecordRuleAtAWin : public Records, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RecordRuleAtAWin, ReplacesOnlyABetterResult) {
    const RuleCase& rule = GetParam();
    const std::string stored = RecordBytes("Петя", rule.storedTime, rule.storedMoves);
    WriteBytes(RecordsPath(), stored);
    Boot("Вася");
    WinInTwoSecondsAndThreeMoves(rule.newRecord);
    if (rule.newRecord) {
        EXPECT_EQ(Game().m_nRecordTime, 2);
        EXPECT_EQ(Game().m_nRecordMoves, 3);
        EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Вася", "2", "3"));
    } else {
        EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "Петя");
        EXPECT_EQ(ReadBytes(RecordsPath()), stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRuleAtAWin,
    ::testing::Values(RuleCase{"LessTime", "3", "1", true}, RuleCase{"TieInTimeFewerMoves", "2", "4", true},
                      RuleCase{"SameTimeAndMoves", "2", "3", false}, RuleCase{"TieInTimeMoreMoves", "2", "2", false},
                      RuleCase{"MoreTimeFewerMoves", "1", "99", false},
                      RuleCase{"NewFileLinesHoldNoRecord", "??", "??", true}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.what); });

TEST_F(Records, TheLoadReadsSixLinesWhateverTheFileHolds) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* text;
        const char* holder;
        int time;
        int moves;
    };
    // Missing counts fall back to 9999999, and bare LF ends lines too. The text joins the lines as
    // read, so it keeps the digits as written while the counts clamp to INT_MAX and INT_MIN. The
    // holder keeps its surrounding spaces, and an empty file gives an empty text.
    const Case cases[] = {
        {"fewer than six lines: a missing count is no record", Cp1251("Петя\r\n за \r\n15 "), "Петя за 15 ", "Петя",
         9999999, 9999999},
        {"five lines, LF only", Cp1251("Петя\n за \n15 \nсекунд \n7 "), "Петя за 15 секунд 7 ", "Петя", 15, 7},
        {"lines after the sixth are never read", RecordBytes("  Петя  ", "4", "9") + Cp1251("\r\nлишнее\r\n1"),
         "  Петя   за 4 секунд 9 ходов ", "  Петя  ", 4, 9},
        {"numbers beyond 32 bits clamp", RecordBytes("Петя", "99999999999", "-99999999999"),
         "Петя за 99999999999 секунд -99999999999 ходов ", "Петя", INT_MAX, INT_MIN},
        {"an empty file", "", "", "", 9999999, 9999999},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        WriteBytes(RecordsPath(), each.bytes);
        // Each case boots again, so each one loads its own file.
        Boot();
        EXPECT_EQ(TextOf(IDC_RECORD), each.text);
        EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), each.holder);
        EXPECT_EQ(Game().m_nRecordTime, each.time);
        EXPECT_EQ(Game().m_nRecordMoves, each.moves);
    }
}

TEST_F(Records, ASaveOverALongerOlderFileLeavesNothingOfIt) {
    // The old file is longer than anything the save writes, so any tail left in place would show
    // in the bytes read back.
    WriteBytes(RecordsPath(), RecordBytes("Очень длинное имя прежнего чемпиона", "1000", "2000") +
                                  Cp1251("\r\nещё строка\r\nи ещё одна, длинная-предлинная\r\n"));
    Boot("Вася");
    WinInTwoSecondsAndThreeMoves(true);
    Exit();
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Вася", "2", "3"));
}

TEST_F(Records, ASaveThatCannotWriteLeavesTheOldFileWholeAndTheGameGoesOn) {
    const std::string stored = RecordBytes("Петя", "50", "60");
    WriteBytes(RecordsPath(), stored);
    // The temporary file cannot be made: a folder stands in its place.
    const std::filesystem::path temporary =
        RecordsPath().parent_path() / (".RecordGame.gms." + std::to_string(getpid()) + ".tmp");
    std::filesystem::create_directory(temporary);
    Boot("Вася");
    WinInTwoSecondsAndThreeMoves(true);
    EXPECT_EQ(Game().m_nRecordTime, 2);
    // The record still counts in memory and on screen, even though the save failed.
    EXPECT_EQ(TextOf(IDC_RECORD), "Вася за 2 секунд 3 ходов");
    EXPECT_EQ(ReadBytes(RecordsPath()), stored);
    Exit();
    EXPECT_EQ(ReadBytes(RecordsPath()), stored);
    // Only the three boxes of the win showed, so the failed save raised no box of its own.
    EXPECT_EQ(Session().MessageBoxes().size(), 3u);

    // A file gone by the time of the save is not made again.
    std::filesystem::remove(temporary);
    Boot();
    // The file is removed after the load; the Exit below must not create it again.
    std::filesystem::remove(RecordsPath());
    Exit();
    EXPECT_FALSE(std::filesystem::exists(RecordsPath()));
}

TEST_F(Records, ABetterRecordStoredByAnotherCopyIsKept) {
    Boot("Вася");
    // Another copy of the game, running at the same time, stores a better record.
    const std::string theirs = RecordBytes("Петя", "1", "1");
    // This write comes after the load, so only the rule applied at the win can see it.
    WriteBytes(RecordsPath(), theirs);
    WinInTwoSecondsAndThreeMoves(false);  // no congratulation on a record that does not stand
    EXPECT_EQ(ReadBytes(RecordsPath()), theirs);
    EXPECT_EQ(Game().m_nRecordTime, 1);
    EXPECT_EQ(Game().m_nRecordMoves, 1);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "Петя");
    // The record now comes from the file, so the text ends in a space.
    EXPECT_EQ(TextOf(IDC_RECORD), "Петя за 1 секунд 1 ходов ");
    Exit();
    EXPECT_EQ(ReadBytes(RecordsPath()), theirs);

    // A worse one is replaced by ours, and the Exit of a copy without a record keeps ours.
    WriteBytes(RecordsPath(), RecordBytes("Петя", "500", "1"));
    Boot("Вася");
    // 400 seconds still loses to 2, so the result read at the win is replaced by ours.
    WriteBytes(RecordsPath(), RecordBytes("Петя", "400", "1"));
    WinInTwoSecondsAndThreeMoves(true);
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Вася", "2", "3"));
}

TEST_F(Records, TheCandidatePlacesAreTriedInOrder) {
    // The user's data folder cannot hold a folder: a file stands where it would be.
    WriteBytes(Session().DataHome() / "pyatnashki", "not a folder");
    // readlink does not add a terminator, so the buffer is zeroed and one byte is held back for
    // it.
    char executable[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", executable, sizeof(executable) - 1), 0);
    const std::filesystem::path besideExecutable = std::filesystem::path(executable).parent_path() / "RecordGame.gms";
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    // The current folder is moved into the test's home, so the third place falls inside it; it is
    // restored at the end.
    std::filesystem::current_path(Session().Home());
    const std::filesystem::path inCurrentFolder = Session().Home() / "RecordGame.gms";
    // The executable's folder outlives the test, so anything left there by an earlier run is
    // removed first.
    std::filesystem::remove_all(besideExecutable);

    Boot();
    EXPECT_EQ(std::string(Game().m_pszRecordPath), besideExecutable.string());
    // A new file was made in the second place, 39 bytes long.
    EXPECT_EQ(ReadBytes(besideExecutable).size(), 39u);

    // The executable's folder unusable too: a folder stands where the file would be.
    std::filesystem::remove(besideExecutable);
    std::filesystem::create_directory(besideExecutable);
    Boot();
    EXPECT_EQ(std::string(Game().m_pszRecordPath), inCurrentFolder.string());
    EXPECT_EQ(ReadBytes(inCurrentFolder).size(), 39u);

    // Nothing usable: no record, no text, and an Exit that writes nothing.
    std::filesystem::remove(inCurrentFolder);
    std::filesystem::create_directory(inCurrentFolder);
    Boot("Вася");
    // With no place usable, the path still names the last candidate, and no record is loaded.
    EXPECT_EQ(std::string(Game().m_pszRecordPath), inCurrentFolder.string());
    EXPECT_EQ(TextOf(IDC_RECORD), "");
    EXPECT_EQ(Game().m_nRecordTime, 9999999);
    EXPECT_EQ(Game().m_nRecordMoves, 9999999);
    WinInTwoSecondsAndThreeMoves(true);
    Exit();
    // Both directories still stand, so neither the win nor the Exit wrote a file over them.
    EXPECT_TRUE(std::filesystem::is_directory(besideExecutable));
    EXPECT_TRUE(std::filesystem::is_directory(inCurrentFolder));

    // The executable's folder is cleaned by hand, since the test's temporary folder does not cover
    // it.
    std::filesystem::remove_all(besideExecutable);
    std::filesystem::current_path(previousFolder);
}
