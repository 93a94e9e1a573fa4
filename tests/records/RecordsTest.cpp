// The record: the records file's places and bytes, the record rule at a win, and safe saves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/GameFixture.h"
#include "tests/support/HostileDisk.h"

namespace {

const char* const kCongratulationAfterTwoSeconds = "Поздравляю!!!Ты победил! Для этого тебе понадобилось 2 секунд!";
const char* const kNewRecordForVasya = "Поздравляю, Вася!Ты установил новый рекорд!";
const char* const kPlayAgain = "Ты желаешь еще сыграть?";

class Records : public GameFixture {
protected:
    // The six lines as the game writes them, in code page 1251 with CR LF.
    static std::string RecordBytes(const std::string& holder, const std::string& time, const std::string& moves) {
        return Cp1251(holder + "\r\n за \r\n" + time + " \r\nсекунд \r\n" + moves + " \r\nходов ");
    }

    // Wins a game in two seconds and three moves; `newRecord` says whether the rule's box shows,
    // `saveFailure` the text of the box that tells the record could not be saved, if one should.
    void WinInTwoSecondsAndThreeMoves(bool newRecord, const std::string& saveFailure = "") {
        AnswerBox(kCongratulationAfterTwoSeconds, "OK");
        if (newRecord) {
            Session().WhenModal([this](ModalWindow& box) {
                EXPECT_EQ(box.Text(), kNewRecordForVasya);
                // Read only where a plain file stands: a FIFO planted by a test would block.
                if (std::filesystem::is_regular_file(RecordsPath())) {
                    m_fileUnderTheBox = ReadBytes(RecordsPath());
                }
                box.Press("OK");
            });
        }
        if (!saveFailure.empty()) {
            AnswerBox(saveFailure, "OK");
        }
        AnswerBox(kPlayAgain, "Нет");
        PlayTwoSecondsAndThreeMoves();
        ASSERT_EQ(Session().PendingModalHandlers(), 0u);
    }

    // The moves of a game won in two seconds and three moves; the boxes it opens take the
    // handlers queued before.
    void PlayTwoSecondsAndThreeMoves() {
        PressKey(VK_F2);
        Wait(2000);
        Layout board = SolvedLayout();
        std::swap(board[14], board[15]);  // the blank at 15
        SetCaptions(board);
        ClickTile(11);                     // "11" down into 15
        ClickTile(15);                     // and back
        ClickTile(16);                     // "15" into its place: won
    }

    // Answers the next message box with OK, first running `atBox` while it is open.
    void WhenBox(const std::string& textStart, std::function<void()> atBox = {}) {
        Session().WhenModal([textStart, atBox](ModalWindow& box) {
            EXPECT_TRUE(box.Text().starts_with(textStart)) << box.Text();
            if (atBox) {
                atBox();
            }
            box.Press(box.Buttons().front());
        });
    }

    void Exit(const std::string& saveFailure = "") {
        if (Game().m_nGameState != CGameDlg::kGameIdle) {
            PressKey(VK_F3);
        }
        if (!saveFailure.empty()) {
            AnswerBox(saveFailure, "OK");
        }
        PressKey(VK_F3);
        ASSERT_TRUE(Game().IsModalEnded());
        ASSERT_EQ(Session().PendingModalHandlers(), 0u);
    }

    // Whether a message box has told the player that the record was not saved.
    bool SaveFailureShown() {
        for (const MessageBoxRecord& box : Session().MessageBoxes()) {
            if (box.text.starts_with("Не удалось сохранить рекорд")) {
                return true;
            }
        }
        return false;
    }

    static std::string NotSaved(const std::filesystem::path& path, const std::string& reason) {
        return "Не удалось сохранить рекорд в файл " + path.string() + ": " + reason + "!";
    }

    // What the records file held while the last "new record" box was open.
    std::string m_fileUnderTheBox;
};

}  // namespace

TEST_F(Records, ANewFileIsMadeWithItsExactBytesAndTheFirstExitWritesNoRecord) {
    Boot();
    const std::string newFile("\x3F\x3F\x3F\x3F\x3F\x20\x0D\x0A\x20\xE7\xE0\x20\x0D\x0A\x3F\x3F\x20\x0D\x0A\xF1\xE5\xEA\xF3"
                              "\xED\xE4\x20\x0D\x0A\x3F\x3F\x20\x0D\x0A\xF5\xEE\xE4\xEE\xE2\x20",
                              39);
    EXPECT_EQ(ReadBytes(RecordsPath()), newFile);
    EXPECT_EQ(std::string(Game().m_pszRecordPath), RecordsPath().string());
    EXPECT_EQ(TextOf(IDC_RECORD), "?????  за ?? секунд ?? ходов ");
    EXPECT_EQ(Game().m_nRecordTime, 9999999);
    EXPECT_EQ(Game().m_nRecordMoves, 9999999);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "?????");

    Exit();
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("?????", "9999999", "9999999"));
    Boot();
    EXPECT_EQ(TextOf(IDC_RECORD), "????? за 9999999 секунд 9999999 ходов ");
}

TEST_F(Records, ANewRecordIsShownAndWrittenAtOnce) {
    Boot("Вася");
    WinInTwoSecondsAndThreeMoves(true);
    // Written before the box congratulates, so that the box tells what is already true.
    EXPECT_EQ(m_fileUnderTheBox, RecordBytes("Вася", "2", "3"));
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
    bool newRecord;  // against a game of two seconds and three moves
};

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
                      RuleCase{"NewFileLinesHoldNoRecord", "??", "??", true},
                      RuleCase{"ANegativeTimeIsNoRecord", "-5", "1", true},
                      RuleCase{"ANegativeMoveCountIsNoRecord", "1", "-1", true}),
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
    const Case cases[] = {
        {"fewer than six lines: a missing count is no record", Cp1251("Петя\r\n за \r\n15 "), "Петя за 15 ", "Петя",
         9999999, 9999999},
        {"five lines, LF only", Cp1251("Петя\n за \n15 \nсекунд \n7 "), "Петя за 15 секунд 7 ", "Петя", 15, 7},
        {"lines after the sixth are never read", RecordBytes("  Петя  ", "4", "9") + Cp1251("\r\nлишнее\r\n1"),
         "  Петя   за 4 секунд 9 ходов ", "  Петя  ", 4, 9},
        {"numbers beyond 32 bits clamp", RecordBytes("Петя", "99999999999", "99999999999"),
         "Петя за 99999999999 секунд 99999999999 ходов ", "Петя", INT_MAX, INT_MAX},
        {"a negative count is no record", RecordBytes("Петя", "5", "-99999999999"),
         "Петя за 5 секунд -99999999999 ходов ", "Петя", 9999999, 9999999},
        {"an empty file", "", "", "", 9999999, 9999999},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        WriteBytes(RecordsPath(), each.bytes);
        Boot();
        EXPECT_EQ(TextOf(IDC_RECORD), each.text);
        EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), each.holder);
        EXPECT_EQ(Game().m_nRecordTime, each.time);
        EXPECT_EQ(Game().m_nRecordMoves, each.moves);
    }
}

TEST_F(Records, ASaveOverALongerOlderFileLeavesNothingOfIt) {
    WriteBytes(RecordsPath(), RecordBytes("Очень длинное имя прежнего чемпиона", "1000", "2000") +
                                  Cp1251("\r\nещё строка\r\nи ещё одна, длинная-предлинная\r\n"));
    Boot("Вася");
    WinInTwoSecondsAndThreeMoves(true);
    Exit();
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Вася", "2", "3"));
}

TEST_F(Records, ANewRecordReachesEveryFileThatCanBeWritten) {
    const std::filesystem::path folder = RecordsPath().parent_path();
    const std::filesystem::path elsewhere = Session().Home() / "dotfiles" / "RecordGame.gms";
    const std::filesystem::path victim = Session().Home() / "victim";
    const std::string stored = RecordBytes("Петя", "50", "60");
    std::unique_ptr<WriteProtection> readOnlyFolder;
    struct Case {
        const char* what;
        // Makes the place of the records file hostile; gives the file the record must reach, or
        // nothing where this machine cannot make the case.
        std::function<std::filesystem::path()> prepare;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a read-only folder holding a writable file",
         [&] {
             readOnlyFolder = std::make_unique<WriteProtection>(folder, 0555);
             return readOnlyFolder->Works() ? RecordsPath() : std::filesystem::path();
         },
         [&] {
             readOnlyFolder.reset();
             EXPECT_EQ(Entries(folder), std::vector<std::string>{"RecordGame.gms"});
         }},
        {"a link to a file kept elsewhere",
         [&] {
             WriteBytes(elsewhere, stored);
             std::filesystem::remove(RecordsPath());
             std::filesystem::create_symlink(elsewhere, RecordsPath());
             return elsewhere;
         },
         [&] { EXPECT_TRUE(std::filesystem::is_symlink(RecordsPath())); }},
        {"a file that only its owner may write and its group read",
         [&] {
             std::filesystem::permissions(RecordsPath(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
             return RecordsPath();
         },
         [&] {
             EXPECT_EQ(std::filesystem::status(RecordsPath()).permissions(),
                       std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                           std::filesystem::perms::group_read);
         }},
        {"temporary files planted under guessable names or left by a killed save",
         [&] {
             WriteBytes(victim, "victim");
             std::filesystem::create_symlink(victim, folder / (".RecordGame.gms." + std::to_string(getpid()) + ".tmp"));
             WriteBytes(folder / ".RecordGame.gms.4242.tmp", "stale");
             // Not ours: the player's notes and another program's fresh file stay.
             WriteBytes(folder / "notes.tmp", "notes");
             WriteBytes(folder / ".x.tmp", "theirs");
             return RecordsPath();
         },
         [&] {
             EXPECT_EQ(ReadBytes(victim), "victim");
             EXPECT_EQ(Entries(folder), (std::vector<std::string>{".x.tmp", "RecordGame.gms", "notes.tmp"}));
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::filesystem::remove_all(folder);
        WriteBytes(RecordsPath(), stored);
        const std::filesystem::path target = each.prepare();
        if (target.empty()) {
            std::cout << "[ NOTE ] not made on this machine: " << each.what << "\n";
            continue;
        }
        Boot("Вася");
        WinInTwoSecondsAndThreeMoves(true);
        EXPECT_EQ(ReadBytes(target), RecordBytes("Вася", "2", "3"));
        EXPECT_FALSE(SaveFailureShown());
        each.check();
    }
}

TEST_F(Records, ASaveThatFailsIsToldTheRecordStaysAndTheNextSaveTriesAgain) {
    const std::filesystem::path folder = RecordsPath().parent_path();
    const std::string stored = RecordBytes("Петя", "50", "60");
    // A disk that is really full where the test may mount one; otherwise a file size limit makes
    // the same write fail.
    TinyDisk disk(folder, 16);
    WriteBytes(RecordsPath(), stored);
    std::unique_ptr<FileSizeLimit> limit;
    std::string reason = "на диске не осталось места";
    if (disk.Mounted()) {
        disk.Fill();
    } else {
        limit = std::make_unique<FileSizeLimit>(16);
        reason = "файл стал бы слишком большим";
    }
    Boot("Вася");
    WinInTwoSecondsAndThreeMoves(true, NotSaved(RecordsPath(), reason));
    EXPECT_EQ(ReadBytes(RecordsPath()), stored);
    EXPECT_EQ(Game().m_nRecordTime, 2);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "Вася");
    EXPECT_EQ(TextOf(IDC_RECORD), "Вася за 2 секунд 3 ходов");
    for (const std::string& entry : Entries(folder)) {
        EXPECT_FALSE(entry.ends_with(".tmp")) << entry;
    }

    disk.Empty();
    limit.reset();
    Exit();
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Вася", "2", "3"));
}

TEST_F(Records, AnInPlaceSaveOnAFullDiskLeavesTheOldBytesExactly) {
    const std::filesystem::path folder = RecordsPath().parent_path();
    TinyDisk disk(folder, 16);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a file system needs root; RewritableFile's own test injects the failure";
    }
    const std::string stored = RecordBytes("Петя", "50", "60");
    WriteBytes(RecordsPath(), stored);
    disk.Fill();
    WriteProtection readOnlyFolder(folder, 0555);
    ASSERT_TRUE(readOnlyFolder.Works());
    // A name longer than a page of the disk: the new content needs blocks that the disk lacks.
    const std::string longName(6000, 'W');
    Boot("Я" + longName);
    WhenBox("Поздравляю!!!Ты победил!");
    WhenBox("Поздравляю, Я" + longName);
    WhenBox(NotSaved(RecordsPath(), "на диске не осталось места"));
    WhenBox(kPlayAgain);
    PlayTwoSecondsAndThreeMoves();
    EXPECT_EQ(Session().PendingModalHandlers(), 0u);
    EXPECT_EQ(ReadBytes(RecordsPath()), stored);
    EXPECT_EQ(Game().m_nRecordTime, 2);
}

// Each case is a session of its own: once it has ended, every later window ends at once.
class SessionEndingUnderABox : public Records, public ::testing::WithParamInterface<bool> {};

TEST_P(SessionEndingUnderABox, LeavesTheRecordWholeInItsFile) {
    // With true, the first save fails and the disk has room again before the session ends.
    const bool saveFails = GetParam();
    const std::filesystem::path folder = RecordsPath().parent_path();
    TinyDisk disk(folder, 16);
    WriteBytes(RecordsPath(), RecordBytes("Петя", "50", "60"));
    std::unique_ptr<FileSizeLimit> limit;
    std::string reason = "на диске не осталось места";
    if (saveFails && disk.Mounted()) {
        disk.Fill();
    } else if (saveFails) {
        limit = std::make_unique<FileSizeLimit>(16);
        reason = "файл стал бы слишком большим";
    }
    Boot("Вася");
    const auto endTheSession = [&] {
        disk.Empty();
        limit.reset();
        BackendEvent ending;
        ending.type = BackendEvent::Type::EndSession;
        Session().Backend().Inject(ending);
    };
    WhenBox(kCongratulationAfterTwoSeconds);
    if (saveFails) {
        WhenBox(kNewRecordForVasya);
        WhenBox(NotSaved(RecordsPath(), reason), endTheSession);
    } else {
        WhenBox(kNewRecordForVasya, endTheSession);
    }
    // The question to play again ends as soon as it opens: no one answers it.
    PlayTwoSecondsAndThreeMoves();
    EXPECT_EQ(Session().PendingModalHandlers(), 0u);
    EXPECT_TRUE(WindowSystem::Current().SessionEnding());
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Вася", "2", "3"));
    for (const std::string& entry : Entries(folder)) {
        EXPECT_FALSE(entry.ends_with(".tmp")) << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, SessionEndingUnderABox, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TheSaveFailureBox" : "TheNewRecordBox");
                         });

TEST_F(Records, ARecordsFileOnAReadOnlyDiskIsToldAtEverySave) {
    TinyDisk disk(RecordsPath().parent_path(), 64);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a file system needs root";
    }
    const std::string stored = RecordBytes("Петя", "50", "60");
    WriteBytes(RecordsPath(), stored);
    ASSERT_TRUE(disk.MakeReadOnly());
    Boot("Вася");
    const std::string readOnly = NotSaved(RecordsPath(), "диск открыт только для чтения");
    WinInTwoSecondsAndThreeMoves(true, readOnly);
    Exit(readOnly);
    EXPECT_EQ(ReadBytes(RecordsPath()), stored);
}

TEST_F(Records, AMissingOrWriteProtectedFileIsLeftAloneQuietly) {
    const std::string stored = RecordBytes("Петя", "50", "60");
    const std::filesystem::path nowhere = Session().Home() / "nowhere";
    std::unique_ptr<WriteProtection> protectedFile;
    struct Case {
        const char* what;
        // Changes the records file while the game runs; false where this machine cannot.
        std::function<bool()> change;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"write-protected",
         [&] {
             protectedFile = std::make_unique<WriteProtection>(RecordsPath(), 0444);
             return protectedFile->Works();
         },
         [&] {
             protectedFile.reset();
             EXPECT_EQ(ReadBytes(RecordsPath()), stored);
         }},
        {"removed", [&] { return std::filesystem::remove(RecordsPath()); },
         [&] { EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(RecordsPath()))); }},
        {"a FIFO in its place", [&] { return std::filesystem::remove(RecordsPath()) && mkfifo(RecordsPath().c_str(), 0644) == 0; },
         [&] { EXPECT_TRUE(std::filesystem::is_fifo(RecordsPath())); }},
        {"a folder in its place",
         [&] { return std::filesystem::remove(RecordsPath()) && std::filesystem::create_directory(RecordsPath()); },
         [&] { EXPECT_TRUE(std::filesystem::is_directory(RecordsPath())); }},
        {"a dangling link in its place",
         [&] {
             std::filesystem::remove(RecordsPath());
             std::filesystem::create_symlink(nowhere, RecordsPath());
             return true;
         },
         [&] { EXPECT_FALSE(std::filesystem::exists(nowhere)); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::filesystem::remove_all(RecordsPath());
        WriteBytes(RecordsPath(), stored);
        Boot("Вася");
        if (!each.change()) {
            std::cout << "[ NOTE ] not made on this machine: " << each.what << "\n";
            continue;
        }
        WinInTwoSecondsAndThreeMoves(true);
        Exit();
        EXPECT_FALSE(SaveFailureShown());
        each.check();
    }
}

TEST_F(Records, ASaveWaitsForAnotherCopysSaveAndKeepsItsBetterRecord) {
    Boot("Вася");
    WinInTwoSecondsAndThreeMoves(true);
    // Another copy is in the middle of its save: it holds the file's lock, and its better record is
    // about to replace the file. This copy's save must wait for it and then find that record.
    const int held = ::open(RecordsPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::thread otherCopy([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::filesystem::path fresh = RecordsPath().parent_path() / "fresh";
        WriteBytes(fresh, RecordBytes("Петя", "1", "1"));
        std::filesystem::rename(fresh, RecordsPath());
        ::close(held);
    });
    Exit();
    otherCopy.join();
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Петя", "1", "1"));
    EXPECT_EQ(Game().m_nRecordTime, 1);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "Петя");
}

TEST_F(Records, ABetterRecordStoredByAnotherCopyIsKept) {
    Boot("Вася");
    // Another copy of the game, running at the same time, stores a better record.
    const std::string theirs = RecordBytes("Петя", "1", "1");
    WriteBytes(RecordsPath(), theirs);
    WinInTwoSecondsAndThreeMoves(false);  // no congratulation on a record that does not stand
    EXPECT_EQ(ReadBytes(RecordsPath()), theirs);
    EXPECT_EQ(Game().m_nRecordTime, 1);
    EXPECT_EQ(Game().m_nRecordMoves, 1);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "Петя");
    EXPECT_EQ(TextOf(IDC_RECORD), "Петя за 1 секунд 1 ходов ");
    Exit();
    EXPECT_EQ(ReadBytes(RecordsPath()), theirs);

    // A worse one is replaced by ours, and the Exit of a copy without a record keeps ours.
    WriteBytes(RecordsPath(), RecordBytes("Петя", "500", "1"));
    Boot("Вася");
    WriteBytes(RecordsPath(), RecordBytes("Петя", "400", "1"));
    WinInTwoSecondsAndThreeMoves(true);
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Вася", "2", "3"));
}

TEST_F(Records, TheCandidatePlacesAreTriedInOrder) {
    // The user's data folder cannot hold a folder: a file stands where it would be.
    WriteBytes(Session().DataHome() / "pyatnashki", "not a folder");
    char executable[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", executable, sizeof(executable) - 1), 0);
    const std::filesystem::path besideExecutable = std::filesystem::path(executable).parent_path() / "RecordGame.gms";
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(Session().Home());
    const std::filesystem::path inCurrentFolder = Session().Home() / "RecordGame.gms";
    std::filesystem::remove_all(besideExecutable);

    Boot();
    EXPECT_EQ(std::string(Game().m_pszRecordPath), besideExecutable.string());
    EXPECT_EQ(ReadBytes(besideExecutable).size(), 39u);

    // The executable's folder unusable too: a folder stands where the file would be.
    std::filesystem::remove(besideExecutable);
    std::filesystem::create_directory(besideExecutable);
    Boot();
    EXPECT_EQ(std::string(Game().m_pszRecordPath), inCurrentFolder.string());
    EXPECT_EQ(ReadBytes(inCurrentFolder).size(), 39u);

    // A shared folder such as /tmp is no place for it: another user could have planted the file.
    const std::filesystem::path shared = Session().Home() / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    std::filesystem::current_path(shared);
    WriteBytes(shared / "RecordGame.gms", RecordBytes("Чужой", "1", "1"));
    Boot();
    EXPECT_EQ(std::string(Game().m_pszRecordPath), "");
    EXPECT_EQ(TextOf(IDC_RECORD), "");
    std::filesystem::current_path(Session().Home());

    // Nothing usable: no record, no text, and an Exit that writes nothing.
    std::filesystem::remove(inCurrentFolder);
    std::filesystem::create_directory(inCurrentFolder);
    Boot("Вася");
    EXPECT_EQ(std::string(Game().m_pszRecordPath), inCurrentFolder.string());
    EXPECT_EQ(TextOf(IDC_RECORD), "");
    EXPECT_EQ(Game().m_nRecordTime, 9999999);
    EXPECT_EQ(Game().m_nRecordMoves, 9999999);
    WinInTwoSecondsAndThreeMoves(true);
    Exit();
    EXPECT_TRUE(std::filesystem::is_directory(besideExecutable));
    EXPECT_TRUE(std::filesystem::is_directory(inCurrentFolder));

    std::filesystem::remove_all(besideExecutable);
    std::filesystem::current_path(previousFolder);
}
