// The win sequence: a solved board ends a running game, congratulates, and offers another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "tests/support/GameFixture.h"

namespace {

class WinSequence : public GameFixture {
protected:
    // A running game one slide from solved: the blank at 15, "15" on tile 16.
    void StartOneMoveFromSolved() {
        PressKey(VK_F2);
        Layout board = SolvedLayout();
        std::swap(board[14], board[15]);
        SetCaptions(board);
    }
};

const char* const kPlayAgain = "Ты желаешь еще сыграть?";

}  // namespace

TEST_F(WinSequence, AWinningClickCongratulatesSetsTheRecordAndNoStops) {
    Boot("Вася");
    StartOneMoveFromSolved();
    Wait(3000);
    ASSERT_EQ(TextOf(IDC_TIME), " 3 с");

    Session().WhenModal([this](ModalWindow& box) {
        EXPECT_EQ(box.Text(), "Поздравляю!!!Ты победил! Для этого тебе понадобилось 3 секунд!");
        EXPECT_EQ(box.Icon(), 0u);
        EXPECT_EQ(box.Buttons(), std::vector<std::string>{"OK"});
        EXPECT_EQ(Game().m_progressGame.GetPos(), 100);
        EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
        EXPECT_EQ(TextOf(IDC_RECORD), "?????  за ?? секунд ?? ходов ");
        // The clock ticks on under the box, idle: the counters fall to 0, the texts stay.
        box.Wait(2000);
        EXPECT_EQ(Game().m_nSeconds, 0);
        EXPECT_EQ(Game().m_nMoves, 0);
        EXPECT_EQ(TextOf(IDC_TIME), " 3 с");
        box.Press("OK");
    });
    Session().WhenModal([](ModalWindow& box) {
        EXPECT_EQ(box.Text(), "Поздравляю, Вася!Ты установил новый рекорд!");
        EXPECT_EQ(box.Icon(), MB_ICONINFORMATION);
        box.Press("OK");
    });
    Session().WhenModal([this](ModalWindow& box) {
        EXPECT_EQ(box.Text(), kPlayAgain);
        EXPECT_EQ(box.Icon(), MB_ICONQUESTION);
        EXPECT_EQ(TextOf(IDC_RECORD), "Вася за 3 секунд 1 ходов");
        box.Press("Нет");
    });
    ClickTile(16);

    EXPECT_EQ(Session().PendingModalHandlers(), 0u);
    EXPECT_EQ(Game().m_nRecordTime, 3);
    EXPECT_EQ(Game().m_nRecordMoves, 1);
    EXPECT_EQ(Game().m_strRecordHolder.ToUtf8(), "Вася");
    // No: stopped, with the idle face and an empty bar.
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
    EXPECT_EQ(TileCaptions(), IdleFace());
    EXPECT_EQ(Game().m_progressGame.GetPos(), 0);
    EXPECT_EQ(Game().m_btnStart.GetWindowText().ToUtf8(), "Start game");
    EXPECT_EQ(Game().m_btnExit.GetWindowText().ToUtf8(), "Exit");
    ClickTile(12);
    EXPECT_EQ(TileCaptions(), IdleFace());
}

TEST_F(WinSequence, YesDealsANewGameAtOnce) {
    Boot();
    StartOneMoveFromSolved();
    Session().SetCalendarTime(1'800'000'000);
    AnswerBox("Поздравляю!!!Ты победил! Для этого тебе понадобилось 0 секунд!", "OK");
    AnswerBox("Поздравляю, Вася!Ты установил новый рекорд!", "OK");
    AnswerBox(kPlayAgain, "Да");
    ClickTile(16);

    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
    EXPECT_EQ(Game().m_btnStart.GetWindowText().ToUtf8(), "Restart");
    EXPECT_EQ(TextOf(IDC_MOVES), "0");
    EXPECT_EQ(TileCaptions(), LayoutOf(DealValues(1'800'000'000)));
    EXPECT_EQ(Game().m_progressGame.GetPos(), Game().m_nPlaced * 100 / 16);
}

TEST_F(WinSequence, ASolvedBoardIsDeclaredWonOnlyAtTheNextClickOfARunningGame) {
    Boot();
    // Idle, a solved board ends nothing.
    SetCaptions(SolvedLayout());
    ClickTile(16);
    ClickTile(1);
    EXPECT_TRUE(Session().MessageBoxes().empty());

    // A running game dealt solved shows 100 at once, and nothing more until a click.
    PressKey(VK_F2);
    SetCaptions(SolvedLayout());
    Game().UpdatePlacement();
    EXPECT_EQ(Game().m_progressGame.GetPos(), 100);
    Wait(2000);
    EXPECT_TRUE(Session().MessageBoxes().empty());
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);

    // A click that moves nothing still runs the test: the blank tile itself.
    AnswerBox("Поздравляю!!!Ты победил! Для этого тебе понадобилось 2 секунд!", "OK");
    AnswerBox("Поздравляю, Вася!Ты установил новый рекорд!", "OK");
    AnswerBox(kPlayAgain, "Нет");
    ClickTile(16);
    EXPECT_EQ(Session().MessageBoxes().size(), 3u);
    EXPECT_EQ(Game().m_nRecordTime, 2);
    EXPECT_EQ(Game().m_nRecordMoves, 0);
}
