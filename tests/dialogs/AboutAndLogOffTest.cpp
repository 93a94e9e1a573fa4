// The About box from the menu and the system menu, and the confirmation before a log-off.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "res/AboutTexts.h"
#include "tests/support/GameFixture.h"

namespace {

// OpenFrom chooses which of the two menu paths opens the About box, and CloseWith chooses how the
// queued handler dismisses it, so each test case is one pairing of the two.
enum class OpenFrom { Menu, SystemMenu };
enum class CloseWith { OkButton, Enter, Escape };
struct AboutCase {
    OpenFrom open;
    CloseWith close;
};
// Gives gtest a readable description of each parameter for failure output. The closers array is
// indexed by the enum's underlying value, so its order must follow the declaration of CloseWith:
// OkButton 0, Enter 1, Escape 2.
void PrintTo(const AboutCase& scenario, std::ostream* out) {
    const char* const closers[] = {"OK", "Enter", "Escape"};
    *out << (scenario.open == OpenFrom::Menu ? "menu" : "system menu") << ", closed with "
         << closers[static_cast<int>(scenario.close)];
}

class AboutBox : public GameFixture, public ::testing::WithParamInterface<AboutCase> {};

}  // namespace

// The handler must be queued with WhenModal before the menu is chosen, because choosing runs the
// box modally and only the handler answers it. PendingModalHandlers of 0 afterwards proves the box
// really opened and used the handler.
TEST_P(AboutBox, ShowsTheGamesTextsOverADisabledMainWindowAndClosesLeavingTheGameAsItWas) {
    const AboutCase scenario = GetParam();
    Boot();
    PressKey(VK_F2);
    // The layout is captured after F2 and before the box, so the later comparison shows that
    // opening and closing the box leaves the tiles as they were.
    const Layout board = TileCaptions();

    Session().WhenModal([this, scenario](ModalWindow& about) {
        EXPECT_FALSE(about.IsMessageBox());
        EXPECT_EQ(about.Title(), "About Game");
        const std::string text = about.Text();
        for (const char* expected : {"Game Version 1.1", kAboutRights, kAboutDescription, kAboutCredits,
                                     kAboutBuildNote, "\n Введи пароль\n для разблокирования\n автосборки в поле Crack!"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << "missing: " << expected;
        }
        EXPECT_FALSE(Game().IsWindowEnabled());
        about.Wait(2000);  // the clock of the running game counts on meanwhile
        switch (scenario.close) {
            case CloseWith::OkButton:
                about.Press("OK");
                break;
            case CloseWith::Enter:
                about.PressKey(VK_RETURN);
                break;
            case CloseWith::Escape:
                about.PressKey(VK_ESCAPE);
                break;
        }
    });
    // Both paths must reach the same dialog, since one handler checks them alike.
    if (scenario.open == OpenFrom::Menu) {
        Session().ChooseMenu(&Game(), "?", "О программе...");
    } else {
        Session().ChooseSystemMenu(&Game(), "About Game...");
    }

    EXPECT_EQ(Session().PendingModalHandlers(), 0u);
    EXPECT_TRUE(Game().IsWindowEnabled());
    EXPECT_FALSE(Game().IsModalEnded());
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
    EXPECT_EQ(TileCaptions(), board);
    // The handler waited 2000 ms while the box was up, so " 2 с" here shows the game's clock kept
    // counting behind the modal box.
    EXPECT_EQ(TextOf(IDC_TIME), " 2 с");
}

// Only four of the six open/close pairings are listed; each opening path is paired with two ways
// out.
INSTANTIATE_TEST_SUITE_P(BothPlacesEveryWayOut, AboutBox,
                         ::testing::Values(AboutCase{OpenFrom::Menu, CloseWith::OkButton},
                                           AboutCase{OpenFrom::Menu, CloseWith::Escape},
                                           AboutCase{OpenFrom::SystemMenu, CloseWith::Enter},
                                           AboutCase{OpenFrom::SystemMenu, CloseWith::OkButton}));

namespace {

// answer is the button label to press, sessionAccepts is what the backend returns to a log-off
// request, and requests is how many requests the backend must have received.
struct LogOffCase {
    const char* answer;
    bool sessionAccepts;
    int requests;
};
void PrintTo(const LogOffCase& scenario, std::ostream* out) {
    *out << scenario.answer << (scenario.sessionAccepts ? ", session accepts" : ", session refuses");
}

class LogOff : public GameFixture, public ::testing::WithParamInterface<LogOffCase> {};

}  // namespace

TEST_P(LogOff, AsksFirstAndRequestsTheLogOffOnlyOnYesWithoutTouchingTheGame) {
    const LogOffCase scenario = GetParam();
    Boot();
    PressKey(VK_F2);
    const Layout board = TileCaptions();
    // The records file is read before the menu choice and compared byte for byte at the end, to
    // show that the log-off question writes nothing.
    const std::string records = ReadBytes(RecordsPath());
    // Set before the menu choice so the backend already knows its answer when a request arrives.
    Session().Backend().SetLogOffResult(scenario.sessionAccepts);

    Session().WhenModal([scenario](ModalWindow& box) {
        EXPECT_TRUE(box.IsMessageBox());
        EXPECT_EQ(box.Text(), "Вы действительно хотите выключить компьютер?");
        EXPECT_EQ(box.Icon(), MB_ICONQUESTION);
        EXPECT_EQ(box.Title(), "pyatnashki");
        EXPECT_EQ(box.Buttons(), (std::vector<std::string>{"Да", "Нет"}));
        box.Press(scenario.answer);
    });
    Session().ChooseMenu(&Game(), "Игра", "Завершение сенса");

    // With "Да" one request is sent whether the session accepts or refuses; with "Нет" none is
    // sent.
    EXPECT_EQ(Session().Backend().LogOffRequests(), scenario.requests);
    // A refused request is not reported, and the game neither stops nor saves first.
    EXPECT_EQ(Session().MessageBoxes().size(), 1u);
    EXPECT_FALSE(Game().IsModalEnded());
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
    EXPECT_EQ(TileCaptions(), board);
    EXPECT_EQ(ReadBytes(RecordsPath()), records);
}

// There is no case for "Нет" with a refusing session, since "Нет" sends no request and the
// backend's answer never comes into play.
INSTANTIATE_TEST_SUITE_P(YesAndNo, LogOff,
                         ::testing::Values(LogOffCase{"Да", true, 1}, LogOffCase{"Да", false, 1},
                                           LogOffCase{"Нет", true, 0}));
