// Game control: Start, Restart, Stop and Exit with their captions, and the clock of a game.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/GameFixture.h"

namespace {

class GameControl : public GameFixture {
protected:
    std::string StartCaption() { return Game().m_btnStart.GetWindowText().ToUtf8(); }
    std::string ExitCaption() { return Game().m_btnExit.GetWindowText().ToUtf8(); }

    // A tile beside the blank one, so that a click moves it.
    int NeighbourOfBlank() {
        const Layout board = TileCaptions();
        const int blank = static_cast<int>(std::find(board.begin(), board.end(), "") - board.begin()) + 1;
        return blank % 4 != 0 ? blank + 1 : blank - 1;
    }
};

}  // namespace

TEST_F(GameControl, StartRestartStopAndExitFollowTheStateOfPlay) {
    const std::time_t second = 1'750'000'000;
    Session().SetCalendarTime(second);
    Boot();

    Click(IDOK);
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
    EXPECT_EQ(StartCaption(), "Restart");
    EXPECT_EQ(ExitCaption(), "Stop");
    EXPECT_EQ(TileCaptions(), LayoutOf(DealValues(second)));
    EXPECT_EQ(TextOf(IDC_MOVES), "0");
    EXPECT_EQ(Game().m_progressGame.GetPos(), Game().m_nPlaced * 100 / 16);

    // Two deals within the same second give the same layout; the next second another.
    Click(IDOK);
    EXPECT_EQ(TileCaptions(), LayoutOf(DealValues(second)));
    Wait(1000);
    Session().ChooseMenu(&Game(), "Игра", "Старт\\Рестарт");
    EXPECT_EQ(TileCaptions(), LayoutOf(DealValues(second + 1)));
    EXPECT_NE(TileCaptions(), LayoutOf(DealValues(second)));
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
    EXPECT_EQ(StartCaption(), "Restart");
    EXPECT_EQ(ExitCaption(), "Stop");

    ClickTile(NeighbourOfBlank());
    Wait(2000);
    Click(IDCANCEL);
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
    EXPECT_EQ(StartCaption(), "Start game");
    EXPECT_EQ(ExitCaption(), "Exit");
    EXPECT_EQ(TileCaptions(), IdleFace());
    EXPECT_EQ(Game().m_nPlaced, 0);
    EXPECT_EQ(Game().m_progressGame.GetPos(), 0);
    // The displays keep the stopped game's time and moves.
    EXPECT_EQ(TextOf(IDC_TIME), " 2 с");
    EXPECT_EQ(TextOf(IDC_MOVES), " 1");

    Click(IDCANCEL);
    EXPECT_TRUE(Game().IsModalEnded());
    EXPECT_EQ(Game().m_pImages, nullptr);
}

TEST_F(GameControl, TheClockCountsOnlyARunningGameAndEveryGameFromNought) {
    Boot();
    Wait(3000);
    EXPECT_EQ(TextOf(IDC_TIME), "");
    EXPECT_EQ(Game().m_nSeconds, 0);

    PressKey(VK_F2);
    EXPECT_EQ(TextOf(IDC_TIME), " 0 с");
    Wait(1000);
    EXPECT_EQ(TextOf(IDC_TIME), " 1 с");
    Wait(4000);
    EXPECT_EQ(TextOf(IDC_TIME), " 5 с");
    EXPECT_EQ(Game().m_nSeconds, 5);

    // A Start right after a Stop, before any idle tick, counts from nought all the same.
    PressKey(VK_F3);
    PressKey(VK_F2);
    EXPECT_EQ(Game().m_nSeconds, 0);
    EXPECT_EQ(TextOf(IDC_TIME), " 0 с");
    Wait(1000);
    EXPECT_EQ(TextOf(IDC_TIME), " 1 с");

    // Restart does the same.
    Wait(2000);
    PressKey(VK_F2);
    EXPECT_EQ(Game().m_nSeconds, 0);
    EXPECT_EQ(TextOf(IDC_TIME), " 0 с");
    Wait(1000);
    EXPECT_EQ(TextOf(IDC_TIME), " 1 с");

    // Idle again, the clock holds the counters at 0 and leaves the displays alone.
    PressKey(VK_F3);
    Wait(3000);
    EXPECT_EQ(Game().m_nSeconds, 0);
    EXPECT_EQ(TextOf(IDC_TIME), " 1 с");
}

TEST_F(GameControl, ATickLeavesWhatThePlayerTypesInThePasswordField) {
    Boot();
    PressKey(VK_F2);
    Click(IDC_PASSWORD);
    Session().Type("Golem");
    Wait(1000);
    EXPECT_EQ(TextOf(IDC_PASSWORD), "Golem");
    EXPECT_EQ(TextOf(IDC_TIME), " 1 с");
    Session().Type("Wakes");
    Wait(1000);
    EXPECT_EQ(TextOf(IDC_PASSWORD), "GolemWakes");
}

TEST_F(GameControl, IdleMovesCountButTheClockHoldsTheCounterAtNought) {
    Boot();
    // A stopped picture game keeps its captions, blank tile included, so tiles still slide.
    Click(IDC_ONCE);
    PressKey(VK_F2);
    PressKey(VK_F3);
    const Layout stopped = TileCaptions();
    ASSERT_EQ(std::count(stopped.begin(), stopped.end(), ""), 1);
    Wait(1000);
    EXPECT_EQ(Game().m_nMoves, 0);

    ClickTile(NeighbourOfBlank());
    EXPECT_EQ(TextOf(IDC_MOVES), " 1");
    Wait(1000);
    EXPECT_EQ(Game().m_nMoves, 0);
    EXPECT_EQ(TextOf(IDC_MOVES), " 1");
    EXPECT_EQ(TextOf(IDC_TIME), " 0 с");
    PressKey(VK_F2);
    EXPECT_EQ(TextOf(IDC_MOVES), "0");
}
