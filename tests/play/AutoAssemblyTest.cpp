// Auto-assembly: the unlock code in the "Crack" box, and the solve that ends a running game as a win.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/GameFixture.h"

namespace {

const char* const kWrongCode = "Ты ввел неправильный пароль!!!";
const char* const kRightCode = "Поздравляю!! Ты угадал пароль!!!";
const char* const kPlayAgain = "Ты желаешь еще сыграть?";

class AutoAssemblyFixture : public GameFixture {
protected:
    // Types into the password field and confirms with "OK!", answering the verdict's box.
    void TryCode(const std::string& code, const std::string& expectedVerdict) {
        Click(IDC_PASSWORD);
        Session().Type(code);
        AnswerBox(expectedVerdict, "OK");
        Click(IDC_UNLOCK);
    }
    void Unlock() { TryCode("GolemWakesNow", kRightCode); }

    bool IsLocked() {
        return !Game().m_btnAutoAssemble.IsWindowEnabled() && Game().m_editPassword.IsWindowEnabled() &&
               Game().m_btnUnlock.IsWindowEnabled();
    }
    bool IsUnlocked() {
        return Game().m_btnAutoAssemble.IsWindowEnabled() && !Game().m_editPassword.IsWindowEnabled() &&
               !Game().m_btnUnlock.IsWindowEnabled();
    }

    // Slides the tile above or below the blank into it, as a player would.
    void MakeAMove() {
        const Layout board = TileCaptions();
        const int blank = static_cast<int>(std::find(board.begin(), board.end(), "") - board.begin()) + 1;
        const int neighbour = blank > 4 ? blank - 4 : blank + 4;
        ClickTile(neighbour);
        ASSERT_EQ(TileCaptions()[static_cast<std::size_t>(neighbour - 1)], "");
    }
};

class AutoAssembly : public AutoAssemblyFixture {};

}  // namespace

TEST_F(AutoAssembly, WrongCodesAreRefusedAndLeaveAnEmptyFieldAndTheLock) {
    Boot();
    EXPECT_TRUE(IsLocked());
    EXPECT_EQ(TextOf(IDC_PASSWORD), "");
    PressKey(VK_F2);
    for (const char* code : {"golemwakesnow", "GolemWakesNoW", " GolemWakesNow", "GolemWakesNow ", "Golem WakesNow", ""}) {
        SCOPED_TRACE(std::string("code \"") + code + "\"");
        TryCode(code, kWrongCode);
        EXPECT_EQ(Session().MessageBoxes().back().icon, MB_ICONERROR);
        EXPECT_EQ(Session().MessageBoxes().back().buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(TextOf(IDC_PASSWORD), "");
        EXPECT_EQ(Game().m_strPassword.ToUtf8(), "");
        EXPECT_TRUE(IsLocked());
        // The clock's next tick writes the emptied member back: the field stays empty.
        Wait(1000);
        EXPECT_EQ(TextOf(IDC_PASSWORD), "");
    }
    // Still locked: the disabled button takes no click.
    Click(IDC_AUTO_ASSEMBLE);
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
}

TEST_F(AutoAssembly, OutsideAGameDoesNothing) {
    Boot();
    Unlock();
    const std::size_t boxes = Session().MessageBoxes().size();
    Click(IDC_AUTO_ASSEMBLE);
    EXPECT_EQ(TileCaptions(), TemplateFace());
    EXPECT_EQ(Game().m_progressGame.GetPos(), 0);

    // After a stopped game too.
    PressKey(VK_F2);
    PressKey(VK_F3);
    Click(IDC_AUTO_ASSEMBLE);
    EXPECT_EQ(TileCaptions(), IdleFace());
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
    EXPECT_EQ(Session().MessageBoxes().size(), boxes);
}

namespace {

enum class Play { NotYet, Running };
class Unlock : public AutoAssemblyFixture, public ::testing::WithParamInterface<Play> {};

}  // namespace

TEST_P(Unlock, TheRightCodeUnlocksInAnyStateOfPlayForTheRestOfTheRun) {
    Boot();
    if (GetParam() == Play::Running) {
        PressKey(VK_F2);
    }
    Click(IDC_PASSWORD);
    Session().Type("GolemWakesNow");
    Session().WhenModal([this](ModalWindow& box) {
        EXPECT_EQ(box.Text(), kRightCode);
        EXPECT_EQ(box.Icon(), MB_ICONINFORMATION);
        // The controls have changed before the congratulation shows.
        EXPECT_TRUE(IsUnlocked());
        EXPECT_EQ(TextOf(IDC_PASSWORD), "");
        box.Press("OK");
    });
    Click(IDC_UNLOCK);
    EXPECT_TRUE(IsUnlocked());
    EXPECT_EQ(Game().m_strPassword.ToUtf8(), "");
    // The button keeps its flat push-button look.
    EXPECT_EQ(Game().m_btnAutoAssemble.GetStyle() & (BS_TYPEMASK | BS_FLAT), BS_PUSHBUTTON | BS_FLAT);
    EXPECT_EQ(Game().m_btnUnlock.GetStyle() & BS_TYPEMASK, BS_PUSHBUTTON);
    // Nothing of a game brings the lock back.
    PressKey(VK_F2);
    PressKey(VK_F3);
    Wait(2000);
    EXPECT_TRUE(IsUnlocked());
}

INSTANTIATE_TEST_SUITE_P(BeforeAndDuringAGame, Unlock, ::testing::Values(Play::NotYet, Play::Running));

namespace {

struct SettingsCase {
    std::optional<std::string> settings;  // nothing: no settings file
    const char* refused;
    const char* accepted;
};
void PrintTo(const SettingsCase& scenario, std::ostream* out) {
    *out << ::testing::PrintToString(scenario.settings.value_or("(no settings file)"));
}

class UnlockCodeSetting : public AutoAssemblyFixture, public ::testing::WithParamInterface<SettingsCase> {};

}  // namespace

TEST_P(UnlockCodeSetting, IsReadWhenOkIsPressedWithTheDefaultWhenUnset) {
    const SettingsCase scenario = GetParam();
    Boot();
    // Written after start-up: the code is read when it is needed.
    if (scenario.settings) {
        WriteBytes(Session().ConfigHome() / "pyatnashki" / "settings.ini", *scenario.settings);
    }
    TryCode(scenario.refused, kWrongCode);
    EXPECT_TRUE(IsLocked());
    TryCode(scenario.accepted, kRightCode);
    EXPECT_TRUE(IsUnlocked());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnlockCodeSetting,
    ::testing::Values(SettingsCase{std::nullopt, "Сезам", "GolemWakesNow"},
                      SettingsCase{"# the player's own\nscale = 2\nunlock-code = Сезам, откройся\n", "GolemWakesNow",
                                   "Сезам, откройся"},
                      SettingsCase{"scale = 2\n", "Сезам", "GolemWakesNow"},
                      // An empty code would let an empty field unlock.
                      SettingsCase{"unlock-code =\n", "", "GolemWakesNow"},
                      // A code nobody can type into the field must not turn into one that can be.
                      SettingsCase{"unlock-code = \xF0\x9F\x90\x89\n", "?", "GolemWakesNow"},
                      SettingsCase{"unlock-code = caf\xC3\xA9\n", "caf", "GolemWakesNow"},
                      // A NUL must not cut the code short, nor a control character pass.
                      SettingsCase{std::string("unlock-code = Gol\0emWakesNow\n", 29), "Gol", "GolemWakesNow"},
                      SettingsCase{"unlock-code = Gol\x01" "em\n", "Golem", "GolemWakesNow"}));

// The settings file is looked for only in an absolute folder of the player's own: never under
// the current folder by way of a relative HOME or XDG variable, never in a folder others can write.
// Windows has neither HOME, XDG nor permission bits: its settings folder is the roaming one that
// the shell names, which tests/windows proves.
#ifndef _WIN32
TEST_F(AutoAssemblyFixture, ASettingsFileOthersCouldHavePlantedIsNeverRead) {
    namespace fs = std::filesystem;
    const fs::path previousFolder = fs::current_path();
    const fs::path shared = Session().Home() / "shared";
    const fs::path own = Session().Home() / "own";
    const auto makeShared = [](const fs::path& folder) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
    };
    struct Case {
        const char* what;
        std::string home;                       // empty: the private one
        std::optional<std::string> configHome;  // nothing: unset
        fs::path plantedFolder;                 // holds pyatnashki/settings.ini
    };
    const Case cases[] = {
        {"a relative HOME in a shared current folder", ".", std::nullopt, shared / ".config"},
        {"a relative XDG_CONFIG_HOME", "", "cfg", shared / "cfg"},
        {"a shared config folder", "", shared.string(), shared},
        {"the game's folder writable by everyone", "", own.string(), own},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        fs::remove_all(shared);
        fs::remove_all(own);
        makeShared(shared);
        WriteBytes(each.plantedFolder / "pyatnashki" / "settings.ini", "unlock-code = Сезам\n");
        if (each.plantedFolder == own) {
            fs::permissions(own / "pyatnashki", fs::perms::all);
        }
        fs::current_path(shared);
        ::setenv("HOME", each.home.empty() ? Session().Home().c_str() : each.home.c_str(), 1);
        if (each.configHome) {
            ::setenv("XDG_CONFIG_HOME", each.configHome->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        Boot();
        TryCode("Сезам", kWrongCode);
        TryCode("GolemWakesNow", kRightCode);
        EXPECT_TRUE(IsUnlocked());
        fs::current_path(previousFolder);
    }
}
#endif

namespace {

struct GameCase {
    int modeButton;
    int seconds;
    int moves;
    const char* playAgain;
};
void PrintTo(const GameCase& scenario, std::ostream* out) {
    *out << "mode button " << scenario.modeButton << ", " << scenario.seconds << " s, " << scenario.moves
         << " moves, then " << scenario.playAgain;
}

class AutoAssemblyInAGame : public AutoAssemblyFixture, public ::testing::WithParamInterface<GameCase> {};

}  // namespace

TEST_P(AutoAssemblyInAGame, SolvesTheBoardAndWinsWithTheTimeAndMovesSoFar) {
    const GameCase scenario = GetParam();
    const bool pictureMode = scenario.modeButton != IDC_NORMAL;
    Boot("Вася");
    Unlock();
    Click(scenario.modeButton);
    PressKey(VK_F2);
    Wait(scenario.seconds * 1000);
    for (int move = 0; move < scenario.moves; ++move) {
        MakeAMove();
    }

    Session().WhenModal([this, scenario, pictureMode](ModalWindow& box) {
        EXPECT_EQ(box.Text(), "Поздравляю!!!Ты победил! Для этого тебе понадобилось " +
                                  std::to_string(scenario.seconds) + " секунд!");
        EXPECT_EQ(TileCaptions(), SolvedLayout());
        EXPECT_EQ(Game().m_progressGame.GetPos(), 100);
        EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
        // A picture shows whole, piece 16 on tile 16 included; numbers show as text.
        for (int position = 1; position <= 16; ++position) {
            EXPECT_EQ(ShowsBitmap(kTileIds[static_cast<std::size_t>(position - 1)]), pictureMode) << position;
            if (pictureMode) {
                EXPECT_EQ(SlotShownByTile(position), position - 1) << position;
            }
        }
        box.Press("OK");
    });
    AnswerBox("Поздравляю, Вася!Ты установил новый рекорд!", "OK");
    AnswerBox(kPlayAgain, scenario.playAgain);
    Click(IDC_AUTO_ASSEMBLE);

    EXPECT_EQ(Session().PendingModalHandlers(), 0u);
    EXPECT_EQ(Game().m_nRecordTime, scenario.seconds);
    EXPECT_EQ(Game().m_nRecordMoves, scenario.moves);
    EXPECT_EQ(TextOf(IDC_RECORD), "Вася за " + std::to_string(scenario.seconds) + " секунд " +
                                      std::to_string(scenario.moves) + " ходов");
    if (std::string(scenario.playAgain) == "Да") {
        EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
        EXPECT_EQ(TextOf(IDC_MOVES), "0");
    } else {
        EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
        EXPECT_EQ(TileCaptions(), IdleFace());
        if (pictureMode) {
            EXPECT_EQ(SlotShownByTile(16), 15);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachMode, AutoAssemblyInAGame,
                         ::testing::Values(GameCase{IDC_NORMAL, 0, 0, "Нет"}, GameCase{IDC_NORMAL, 7, 3, "Да"},
                                           GameCase{IDC_ONCE, 5, 2, "Нет"}, GameCase{IDC_ELF, 3, 1, "Да"}));
