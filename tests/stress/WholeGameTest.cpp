// One whole game from start-up to Exit, as `make test-valgrind` runs it under memcheck: start,
// moves in a picture mode, a win with a new record, another game stopped, Exit and the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/records_hostile/RecordsFileShape.h"
#include "tests/support/GameFixture.h"

namespace {

class WholeGame : public GameFixture {
protected:
    // Clicks a tile beside the blank one; the deal always has a blank.
    void SlideATile() {
        const Layout captions = TileCaptions();
        const int blank = static_cast<int>(std::find(captions.begin(), captions.end(), "") - captions.begin());
        ClickTile(blank >= 4 ? blank + 1 - 4 : blank + 1 + 4);
    }
};

}  // namespace

TEST_F(WholeGame, StartsPlaysWinsKeepsTheRecordAndExits) {
    Boot("Вася");
    Click(IDC_ONCE);
    Click(IDOK);
    ASSERT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
    for (int move = 0; move < 5; ++move) {
        SlideATile();
        Wait(700);
    }
    ASSERT_EQ(TextOf(IDC_MOVES), " 5");

    // A random deal is not solved by a test in reasonable time: the board is laid out one slide
    // from solved, with the pieces such a board shows, and the last slide is the player's.
    Layout nearlySolved = SolvedLayout();
    nearlySolved[14] = "";
    nearlySolved[15] = "15";
    SetCaptions(nearlySolved);
    for (int position = 1; position <= 16; ++position) {
        const std::string& caption = nearlySolved[static_cast<std::size_t>(position - 1)];
        const int slot = caption.empty() ? CGameDlg::kBlankSlot : std::stoi(caption) - 1;
        Game().m_btnTiles[static_cast<std::size_t>(position - 1)].SendMessage(
            BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(Game().m_pImages[slot].GetSafeHandle()));
    }
    AnswerBox("Поздравляю!!!Ты победил! Для этого тебе понадобилось 3 секунд!", "OK");
    AnswerBox("Поздравляю, Вася!Ты установил новый рекорд!", "OK");
    AnswerBox("Ты желаешь еще сыграть?", "Да");
    ClickTile(16);
    EXPECT_EQ(Game().m_nRecordTime, 3);
    EXPECT_EQ(Game().m_nRecordMoves, 6);
    EXPECT_EQ(TextOf(IDC_RECORD), "Вася за 3 секунд 6 ходов");

    // The next game is stopped, and the program ends.
    ASSERT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
    SlideATile();
    Wait(1500);
    PressKey(VK_F3);
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
    PressKey(VK_F3);
    ASSERT_TRUE(Game().IsModalEnded());

    const RecordsFileShape saved = ReadRecordsFileShape(ReadBytes(RecordsPath()));
    EXPECT_EQ(saved.fault, "");
    EXPECT_EQ(saved.holder, Cp1251("Вася"));
    EXPECT_EQ(saved.time, 3);
    EXPECT_EQ(saved.moves, 6);
}
