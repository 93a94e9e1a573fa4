// How much of the main window a slide and a clock tick send to the screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameFixture.h"
#include "tests/support/PresentedPixels.h"

namespace {

class Repaint : public GameFixture {
protected:
    // Maps a 1-based board position to its tile button, indexed the same way as in the fixture's
    // layout.
    CWnd* Tile(int position) { return &Game().m_btnTiles[static_cast<std::size_t>(position - 1)]; }
};

}  // namespace

TEST_F(Repaint, ASlideSendsOnlyItsTwoTilesTheMoveCounterAndTheBar) {
    Boot();
    PressKey(VK_F2);
    const Layout dealt = TileCaptions();
    int blank = 1;
    while (!dealt[static_cast<std::size_t>(blank - 1)].empty()) {
        ++blank;
    }
    // Takes the tile to the left of the blank unless the blank is in the first column, in which
    // case it takes the tile to the right. For example, blank 5 gives 6 and blank 7 gives 6.
    const int neighbour = (blank - 1) % 4 != 0 ? blank - 1 : blank + 1;
    ClickTile(neighbour);  // the focus comes onto the board
    ASSERT_TRUE(TileCaptions()[static_cast<std::size_t>(neighbour - 1)].empty());

    // Recording starts after the first slide, so only the slide back is counted.
    Session().Backend().RecordPresents();
    ClickTile(blank);  // the tile slides back
    ASSERT_EQ(TileCaptions(), dealt);

    const PresentedPixels presented(Session().Backend(), &Game());
    EXPECT_TRUE(presented.Covers(Tile(blank)));
    EXPECT_TRUE(presented.Covers(Tile(neighbour)));
    // Nothing may be presented outside the two tiles, the move counter and the progress bar.
    EXPECT_EQ(presented.CountOutside({Tile(blank), Tile(neighbour), Game().GetDlgItem(IDC_MOVES), &Game().m_progressGame}), 0);
}

TEST_F(Repaint, AClockTickSendsOnlyTheInsideOfTheTimeField) {
    Boot();
    PressKey(VK_F2);
    Wait(100);
    // Recording starts 100 ms into the game and covers the next second, which the assert shows as
    // exactly one tick.
    Session().Backend().RecordPresents();
    Wait(1000);
    ASSERT_EQ(Game().m_nSeconds, 1);

    const PresentedPixels presented(Session().Backend(), &Game());
    EXPECT_GT(presented.Rectangles(), 0);
    EXPECT_EQ(presented.CountOutsideClientOf(Game().GetDlgItem(IDC_TIME)), 0);
}
