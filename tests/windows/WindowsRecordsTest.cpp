// The record on Windows: a profile folder with Cyrillic letters, the save's failures, a second
// copy saving at the same moment, and the record the classic program kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ForeignFile.h"
#include "app/Settings.h"
#include "platform/classlib/RewritableFile.h"
#include "platform/classlib/System.h"
#include "records/RecordsFile.h"
#include "tests/support/GameFixture.h"

namespace {

const char* const kCongratulationAfterTwoSeconds = "Поздравляю!!!Ты победил! Для этого тебе понадобилось 2 секунд!";
const char* const kNewRecordForVasya = "Поздравляю, Вася!Ты установил новый рекорд!";
const char* const kPlayAgain = "Ты желаешь еще сыграть?";

class WindowsRecords : public GameFixture {
protected:
    // The six lines as the game writes them, in code page 1251 with CR LF.
    static std::string RecordBytes(const std::string& holder, const std::string& time, const std::string& moves) {
        return Cp1251(holder + "\r\n за \r\n" + time + " \r\nсекунд \r\n" + moves + " \r\nходов ");
    }

    // The roaming and local folders of a player whose profile folder has Cyrillic letters.
    void UseCyrillicProfile() {
        const std::filesystem::path profile = Session().Home() / std::filesystem::path(u8"Пётр Сидоров");
        m_roaming = profile / "AppData" / "Roaming";
        m_local = profile / "AppData" / "Local";
        std::filesystem::create_directories(m_roaming);
        std::filesystem::create_directories(m_local);
        RedirectApplicationDataFolders(m_roaming, m_local);
    }
    std::filesystem::path ProfileRecordsPath() const { return m_roaming / "pyatnashki" / "RecordGame.gms"; }
    std::filesystem::path LocalFolder() const { return m_local; }

    void WinInTwoSecondsAndThreeMoves(bool newRecord, const std::string& saveFailure = "") {
        PressKey(VK_F2);
        Wait(2000);
        Layout board = SolvedLayout();
        std::swap(board[14], board[15]);  // the blank at 15
        SetCaptions(board);
        ClickTile(11);
        ClickTile(15);
        AnswerBox(kCongratulationAfterTwoSeconds, "OK");
        if (newRecord) {
            AnswerBox(kNewRecordForVasya, "OK");
        }
        if (!saveFailure.empty()) {
            AnswerBox(saveFailure, "OK");
        }
        AnswerBox(kPlayAgain, "Нет");
        ClickTile(16);
        ASSERT_EQ(Session().PendingModalHandlers(), 0u);
    }

    void Exit() {
        PressKey(VK_F3);
        ASSERT_TRUE(Game().IsModalEnded());
    }

    // How many times the player has been told that the record was not saved.
    int SaveFailuresShown() {
        int count = 0;
        for (const MessageBoxRecord& box : Session().MessageBoxes()) {
            count += box.text.starts_with("Не удалось сохранить рекорд") ? 1 : 0;
        }
        return count;
    }

private:
    std::filesystem::path m_roaming;
    std::filesystem::path m_local;
};

}  // namespace

TEST_F(WindowsRecords, ACyrillicProfileFolderHoldsTheSettingsAndTheRecord) {
    UseCyrillicProfile();
    WriteBytes(ProfileRecordsPath().parent_path() / "settings.ini", "unlock-code = Сезам\n");
    EXPECT_EQ(ReadGameSetting("unlock-code").value_or(""), "Сезам");
    Boot("Вася");
    ASSERT_TRUE(std::filesystem::is_regular_file(ProfileRecordsPath()));
    WinInTwoSecondsAndThreeMoves(true);
    EXPECT_EQ(ReadBytes(ProfileRecordsPath()), RecordBytes("Вася", "2", "3"));
    // The next run reads it back from there.
    Boot("Вася");
    EXPECT_EQ(Game().m_nRecordTime, 2);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "Вася");
}

TEST_F(WindowsRecords, ASaveTheSystemRefusesLosesNothing) {
    const std::string stored = RecordBytes("Петя", "50", "60");
    struct Case {
        const char* what;
        std::function<bool()> change;  // false where this machine cannot make the case
        std::string failure;            // the reason the player is told, or "" for a quiet skip
        std::function<void()> check;
    };
    std::unique_ptr<ForeignFile> holder;
    const Case cases[] = {
        {"held open by a program that shares nothing",
         [&] {
             holder = std::make_unique<ForeignFile>(RecordsPath(), ForeignFile::Sharing::Nothing);
             return holder->IsOpen();
         },
         "файл занят другой программой",
         [&] {
             holder.reset();
             EXPECT_EQ(ReadBytes(RecordsPath()), stored);
         }},
        {"read-only",
         [&] { return SetReadOnlyAttribute(RecordsPath(), true) && !CanOpenForWriting(RecordsPath()); },
         "",
         [&] {
             SetReadOnlyAttribute(RecordsPath(), false);
             EXPECT_EQ(ReadBytes(RecordsPath()), stored);
         }},
        {"a folder in its place",
         [&] { return std::filesystem::remove(RecordsPath()) && std::filesystem::create_directory(RecordsPath()); },
         "",
         [&] { EXPECT_TRUE(std::filesystem::is_directory(RecordsPath())); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::filesystem::remove_all(RecordsPath());
        WriteBytes(RecordsPath(), stored);
        Boot("Вася");
        if (!each.change()) {
            std::cout << "[ NOTE ] not made on this machine: " << each.what << "\n";
            SetReadOnlyAttribute(RecordsPath(), false);
            continue;
        }
        const int failuresBefore = SaveFailuresShown();
        // Saved at the win: the record stays on screen whether or not it reached the file.
        WinInTwoSecondsAndThreeMoves(true, each.failure.empty() ? "" : "Не удалось сохранить рекорд в файл " +
                                                                           RecordsPath().string() + ": " +
                                                                           each.failure + "!");
        EXPECT_EQ(TextOf(IDC_RECORD), "Вася за 2 секунд 3 ходов");
        EXPECT_EQ(SaveFailuresShown() - failuresBefore, each.failure.empty() ? 0 : 1);
        each.check();
        // No temporary file is left beside it.
        for (const auto& entry : std::filesystem::directory_iterator(RecordsPath().parent_path())) {
            EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
        }
    }
}

TEST_F(WindowsRecords, ASaveWaitsForAnotherCopysSaveAndKeepsItsBetterRecord) {
    Boot("Вася");
    WinInTwoSecondsAndThreeMoves(true);
    // Another copy is in the middle of its save: it holds the lock, and its better record is about
    // to replace the file. This copy's save at Exit must wait for it and then find that record.
    RewritableFile otherCopy;
    ASSERT_EQ(otherCopy.Open(RecordsPath().string().c_str()), RewritableFile::Status::Open);
    std::thread otherSave([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(otherCopy.Replace(RecordBytes("Петя", "1", "1")));
        otherCopy.Close();
    });
    Exit();
    otherSave.join();
    EXPECT_EQ(ReadBytes(RecordsPath()), RecordBytes("Петя", "1", "1"));
    EXPECT_EQ(Game().m_nRecordTime, 1);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "Петя");
}

TEST_F(WindowsRecords, TheClassicRecordIsTakenOverOnceAndNeverWrittenBack) {
    UseCyrillicProfile();
    const std::string classic = RecordBytes("Дед", "90", "99");
    struct Case {
        const char* what;
        std::vector<std::string> classicFiles;  // relative to the test's own classic root
        bool roamingHasOne;
        bool taken;
    };
    const Case cases[] = {
        {"in the first classic place", {"WINDOWS"}, false, true},
        {"in a later place only", {"Program Files"}, false, true},
        {"in the first of two places", {"WINNT", "Program Files"}, false, true},
        {"nowhere", {}, false, false},
        {"but the roaming folder has its own", {"WINDOWS"}, true, false},
    };
    const std::filesystem::path classicRoot = Session().Home() / "classic";
    std::vector<std::filesystem::path> places;
    for (const char* folder : {"WINDOWS", "WINNT", "Program Files"}) {
        places.push_back(classicRoot / folder / "RecordGame.gms");
    }
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::filesystem::remove_all(classicRoot);
        std::filesystem::remove_all(ProfileRecordsPath().parent_path());
        for (std::size_t index = 0; index < each.classicFiles.size(); ++index) {
            WriteBytes(classicRoot / each.classicFiles[index] / "RecordGame.gms",
                       index == 0 ? classic : RecordBytes("Другой", "80", "80"));
        }
        if (each.roamingHasOne) {
            WriteBytes(ProfileRecordsPath(), RecordBytes("Свой", "70", "70"));
        }
        EXPECT_EQ(RecordsFile::TakeOverClassicRecord(ProfileRecordsPath().string(), places), each.taken);
        if (each.taken) {
            EXPECT_EQ(ReadBytes(ProfileRecordsPath()), classic);
        } else if (each.roamingHasOne) {
            EXPECT_EQ(ReadBytes(ProfileRecordsPath()), RecordBytes("Свой", "70", "70"));
        }
    }

    // The game at start-up: the classic record in the VirtualStore becomes the starting record,
    // and a better one is saved in the roaming folder while the classic file stays as it was.
    std::filesystem::remove_all(ProfileRecordsPath().parent_path());
    const std::filesystem::path virtualStore = LocalFolder() / "VirtualStore" / "WINDOWS" / "RecordGame.gms";
    WriteBytes(virtualStore, classic);
    const std::vector<std::filesystem::path> classicPlaces = RecordsFile::ClassicPlaces();
    EXPECT_NE(std::find(classicPlaces.begin(), classicPlaces.end(), virtualStore), classicPlaces.end());
    Boot("Вася");
    EXPECT_EQ(Game().m_nRecordTime, 90);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "Дед");
    WinInTwoSecondsAndThreeMoves(true);
    EXPECT_EQ(ReadBytes(ProfileRecordsPath()), RecordBytes("Вася", "2", "3"));
    EXPECT_EQ(ReadBytes(virtualStore), classic);
}
