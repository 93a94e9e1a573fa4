// The player's name: the prompt at start-up, "Сменить имя" from the menu, and the dialog's looks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/windowing/Window.h"
#include "res/GameResources.h"
#include "tests/platform/PixelProbe.h"
#include "tests/support/GameFixture.h"
#include "dialogs/DialogName.h"

namespace {

// The text the empty-name message box must show, shared by every check through ExpectEmptyNameBox.
const char* const kEmptyName = "Вы не ввели имя!";

// The dynamic_cast makes the EXPECT fail with the modal's own text whenever another window, such
// as a message box, turns up where the name prompt was expected.
CDialogName& NameDialogOf(ModalWindow& prompt) {
    auto* dialog = dynamic_cast<CDialogName*>(prompt.Wnd());
    EXPECT_NE(dialog, nullptr) << "expected the name prompt, found: " << prompt.Text();
    return *dialog;
}

// Reads the edit's current text as UTF-8 so it can be compared with the test's literals.
std::string NameField(ModalWindow& prompt) { return prompt.Control(IDC_NAME_EDIT)->GetWindowText().ToUtf8(); }

// The answer to an empty name, checked on the way.
void ExpectEmptyNameBox(ModalWindow& box) {
    // Pressing OK at the end brings the prompt back, so each refusal needs this handler queued
    // right after the one that confirms an empty name.
    EXPECT_TRUE(box.IsMessageBox());
    EXPECT_EQ(box.Text(), kEmptyName);
    EXPECT_EQ(box.Icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(box.Title(), "pyatnashki");
    EXPECT_EQ(box.Buttons(), std::vector<std::string>{"OK"});
    box.Press("OK");
}

// Start-up run by the test itself, so that a prompt can end the program before Boot() would.
class StartUpPrompt : public ::testing::Test {
protected:
    StartUpPrompt() = default;
    // Ends the modal state and clears the application's main-window pointer, so that the global
    // does not go on pointing at m_game after m_game is destroyed.
    ~StartUpPrompt() override {
        m_game.FinishModal();
        AfxGetApp()->m_pMainWnd = nullptr;
    }

    // Runs start-up with the prompts answered by the handlers queued before.
    void Start() {
        // The handlers are used up in queue order by Pump, so every WhenModal must be queued
        // before Start is called.
        AfxGetApp()->m_pMainWnd = &m_game;
        ASSERT_TRUE(m_game.BeginModal());
        m_session.Pump();
    }

    // m_session is declared before m_game, so it is constructed first and destroyed after it.
    HeadlessSession m_session{SessionOptions{.resources = {&GameResources()}}};
    CGameDlg m_game;
};

}  // namespace

TEST_F(StartUpPrompt, ANameTypedAndConfirmedWithEnterOpensTheMainWindowWithIt) {
    m_session.WhenModal([](ModalWindow& prompt) {
        CDialogName& dialog = NameDialogOf(prompt);
        EXPECT_EQ(NameField(prompt), "");
        ASSERT_NE(CWnd::GetFocus(), nullptr);
        // Focus must start in the name edit, because Type sends its keys to the focused control
        // without a click.
        EXPECT_EQ(CWnd::GetFocus()->m_hWnd, dialog.m_editName.m_hWnd);
        prompt.Type("Вася Пупкин");
        // Letters the code page lacks are refused, never turned into others (é into й).
        prompt.Type("éüß\u0081");
        // Enter acts as OK. The stored name is only the first text, since the second Type added
        // nothing.
        prompt.PressKey(VK_RETURN);
    });
    Start();

    EXPECT_FALSE(m_game.IsModalEnded());
    EXPECT_TRUE(m_game.IsWindowVisible());
    EXPECT_EQ(m_game.m_strPlayerName.ToUtf8(), "Вася Пупкин");
    EXPECT_EQ(m_game.GetDlgItem(IDC_PLAYER_NAME)->GetWindowText().ToUtf8(), "Вася Пупкин");
    EXPECT_TRUE(m_session.MessageBoxes().empty());
}

// The handlers are used in order: prompt, box, prompt, box, prompt. Two empty confirmations
// therefore give the two message boxes counted below, and the fifth handler finds the field empty
// again.
TEST_F(StartUpPrompt, AnEmptyNameIsRefusedAndTheEmptyPromptAskedAgain) {
    m_session.WhenModal([](ModalWindow& prompt) { prompt.PressId(IDOK); });
    m_session.WhenModal(ExpectEmptyNameBox);
    m_session.WhenModal([](ModalWindow& prompt) { prompt.PressId(IDOK); });
    m_session.WhenModal(ExpectEmptyNameBox);
    m_session.WhenModal([](ModalWindow& prompt) {
        EXPECT_EQ(NameField(prompt), "");
        prompt.Type("Петя");
        // Clicking the OK picture button has to confirm the name just as PressId(IDOK) does.
        prompt.Click(&NameDialogOf(prompt).m_btnOK);
    });
    Start();

    EXPECT_FALSE(m_game.IsModalEnded());
    EXPECT_EQ(m_session.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_game.GetDlgItem(IDC_PLAYER_NAME)->GetWindowText().ToUtf8(), "Петя");
}

namespace {

enum class CancelBy { Button, Escape };
// refusals is the number of empty confirmations before the cancel. Each one queues one prompt
// handler and one message-box handler.
struct CancelCase {
    int refusals;
    CancelBy cancel;
};
void PrintTo(const CancelCase& scenario, std::ostream* out) {
    *out << scenario.refusals << " refusals, then " << (scenario.cancel == CancelBy::Escape ? "Escape" : "Cancel");
}

class StartUpCancel : public StartUpPrompt, public ::testing::WithParamInterface<CancelCase> {};

}  // namespace

// A cancel during start-up ends the main dialog's modal state before the dialog is ever shown, and
// the player name stays empty.
TEST_P(StartUpCancel, EndsTheProgramBeforeTheMainWindowShows) {
    const CancelCase scenario = GetParam();
    for (int refusal = 0; refusal < scenario.refusals; ++refusal) {
        m_session.WhenModal([](ModalWindow& prompt) { prompt.PressId(IDOK); });
        m_session.WhenModal(ExpectEmptyNameBox);
    }
    m_session.WhenModal([scenario](ModalWindow& prompt) {
        prompt.Type("Вася");  // typed, but never confirmed
        if (scenario.cancel == CancelBy::Escape) {
            prompt.PressKey(VK_ESCAPE);
        } else {
            prompt.Click(&NameDialogOf(prompt).m_btnCancel);
        }
    });
    Start();

    EXPECT_TRUE(m_game.IsModalEnded());
    EXPECT_FALSE(m_game.IsWindowVisible());
    EXPECT_EQ(m_game.m_strPlayerName.ToUtf8(), "");
    // Each refusal gives one message box and the cancel gives none, so the count equals refusals.
    EXPECT_EQ(m_session.MessageBoxes().size(), static_cast<std::size_t>(scenario.refusals));
    EXPECT_EQ(m_game.FinishModal(), 0);
}

// The suite cancels at once by both means, and also after two refusals and after one.
INSTANTIATE_TEST_SUITE_P(AtOnceAndAfterRefusals, StartUpCancel,
                         ::testing::Values(CancelCase{0, CancelBy::Button}, CancelCase{0, CancelBy::Escape},
                                           CancelCase{2, CancelBy::Button}, CancelCase{1, CancelBy::Escape}));

TEST_F(StartUpPrompt, PaintsNavyWithANearWhitePromptAndPlacesItsPictureButtons) {
    m_session.WhenModal([this](ModalWindow& prompt) {
        CDialogName& dialog = NameDialogOf(prompt);
        const Image screen = m_session.Screenshot(&dialog);
        const std::uint32_t navy = Argb(RGB(18, 35, 64));
        const std::uint32_t nearWhite = Argb(RGB(250, 250, 250));

        // The ground around and between the controls.
        const PixelProbe ground(screen, &dialog);
        const CRect client = ground.Client();
        // The points lie in gaps between the controls. For example, (114, 85) lies between OK,
        // which spans x 10 to 109, and Cancel, which starts at x 120, within their rows 70 to 102.
        for (const POINT point : {POINT{2, 2}, POINT{client.right - 3, client.bottom - 3}, POINT{114, 85},
                                  POINT{client.right - 10, 30}, POINT{5, 60}}) {
            EXPECT_EQ(ground.At(point.x, point.y), navy) << "at " << point.x << "," << point.y;
        }

        // The prompt is drawn over the label in two colours only: no grey of the label's own look.
        const PixelProbe label(screen, &dialog.m_staticPrompt);
        // Every pixel of the label must be either navy or near-white, so the two counts must add
        // up to width times height. More than 30 near-white pixels shows that text was drawn.
        const int area = label.Client().Width() * label.Client().Height();
        const int text = label.Count(nearWhite);
        EXPECT_GT(text, 30);
        EXPECT_EQ(label.Count(navy) + text, area);

        // The edit keeps its white field.
        const PixelProbe edit(screen, &dialog.m_editName);
        EXPECT_EQ(edit.At(edit.Client().right - 4, edit.Client().bottom / 2), Argb(RGB(255, 255, 255)));

        // The two buttons take their pictures' size at their fixed corners, after the edit in tab order.
        const struct {
            CBitmapButton* button;
            int id;
            CRect rect;
        } buttons[] = {{&dialog.m_btnOK, IDOK, {10, 70, 109, 102}}, {&dialog.m_btnCancel, IDCANCEL, {120, 70, 219, 102}}};
        for (const auto& expected : buttons) {
            CRect rect;
            expected.button->GetWindowRect(&rect);
            // GetWindowRect gives screen coordinates, so the rectangle is converted before it is
            // compared with the client-coordinate expectation.
            dialog.ScreenToClient(&rect);
            EXPECT_EQ(rect, expected.rect) << "button " << expected.id;
            EXPECT_EQ(expected.button->GetDlgCtrlID(), expected.id);
            // Only the bits selected by the mask are compared, so the other style bits may differ.
            EXPECT_EQ(expected.button->GetStyle() & 0xFFFF000Fu, 0x5001000Bu);
        }
        // Starting in the edit, three Tab presses must visit OK, then Cancel, then wrap back to
        // the edit.
        for (const int id : {IDOK, IDCANCEL, IDC_NAME_EDIT}) {
            prompt.PressKey(VK_TAB);
            ASSERT_NE(CWnd::GetFocus(), nullptr);
            EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), id);
        }
        prompt.Type("Вася");
        prompt.PressId(IDOK);
    });
    Start();
    // The name confirmed in the prompt was stored before the main window ran.
    EXPECT_EQ(m_game.m_strPlayerName.ToUtf8(), "Вася");
}

namespace {

class ChangeName : public GameFixture {
protected:
    // Every test in this fixture opens the prompt through this menu path.
    void ChooseChangeName() { Session().ChooseMenu(&Game(), "Настройки", "Сменить имя"); }
};

}  // namespace

TEST_F(ChangeName, StartsEmptyAndShowsTheNewNameAtOnce) {
    Boot("Вася");
    Session().WhenModal([](ModalWindow& prompt) {
        // The field starts empty even though a name is already set.
        EXPECT_EQ(NameField(prompt), "");
        prompt.Type("Петя");
        prompt.PressId(IDOK);
    });
    ChooseChangeName();
    EXPECT_EQ(Game().m_strPlayerName.ToUtf8(), "Петя");
    EXPECT_EQ(TextOf(IDC_PLAYER_NAME), "Петя");
    EXPECT_TRUE(Session().MessageBoxes().empty());
}

TEST_F(ChangeName, CancelAfterARefusalKeepsTheOldNameWhileTheClockRunsOn) {
    Boot("Вася");
    // F2 comes before the prompt and the 3000 ms wait happens inside it, so " 3 с" shows that
    // neither the prompt nor the refusal box paused the clock.
    PressKey(VK_F2);
    Session().WhenModal([](ModalWindow& prompt) { prompt.PressId(IDOK); });
    Session().WhenModal(ExpectEmptyNameBox);
    Session().WhenModal([](ModalWindow& prompt) {
        EXPECT_EQ(NameField(prompt), "");
        prompt.Type("Петя");
        prompt.Wait(3000);
        prompt.PressKey(VK_ESCAPE);
    });
    ChooseChangeName();
    // The only message box is the refusal. Escape adds none and keeps the old name.
    EXPECT_EQ(Session().MessageBoxes().size(), 1u);
    EXPECT_EQ(TextOf(IDC_PLAYER_NAME), "Вася");
    EXPECT_EQ(TextOf(IDC_TIME), " 3 с");
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
}

// A name made only of blanks is not treated as empty: no message box appears and the three spaces
// are stored as they are.
TEST_F(ChangeName, ANameOfBlanksIsTakenAsTyped) {
    Boot("Вася");
    Session().WhenModal([](ModalWindow& prompt) {
        prompt.Type("   ");
        prompt.PressId(IDOK);
    });
    ChooseChangeName();
    EXPECT_EQ(TextOf(IDC_PLAYER_NAME), "   ");
    EXPECT_TRUE(Session().MessageBoxes().empty());
}
