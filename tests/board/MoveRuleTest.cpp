// The move rule: which clicks slide a tile into the blank cell, and which move nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameFixture.h"

namespace {

class MoveRule : public GameFixture {};

struct SlideCase {
    const char* what;
    std::vector<int> blanks;  // blank cells; two of them show the order of the probes
    int clicked;
    POINT offset;             // where inside the clicked tile the click lands
    int receiving;            // the cell that takes the caption; 0 when nothing may move
};

constexpr POINT kCentre{22, 24};

const SlideCase kSlideCases[] = {
    {"top row, blank below: the upward probe leaves the window", {6}, 2, kCentre, 6},
    {"bottom row, blank to the right: the downward probe lands below the board", {16}, 15, kCentre, 16},
    {"left column, blank to the right", {6}, 5, kCentre, 6},
    {"right column, blank to the left: the right probe lands on the background", {7}, 8, kCentre, 7},
    {"above is probed before below", {2, 10}, 6, kCentre, 2},
    {"below is probed before left", {10, 5}, 6, kCentre, 10},
    {"left is probed before right", {5, 7}, 6, kCentre, 5},
    {"a click near a corner probes the same place in the neighbour", {7}, 6, POINT{1, 1}, 7},
    {"a click near the far corner", {2}, 6, POINT{43, 47}, 2},
    {"a tile touching the blank only at a corner", {1}, 6, kCentre, 0},
    {"a click on the blank tile", {16}, 16, kCentre, 0},
    {"a tile far from the blank", {16}, 1, kCentre, 0},
};

}  // namespace

TEST_F(MoveRule, ATileBesideTheBlankSlidesIntoIt) {
    Boot();
    int moves = Game().m_nMoves;
    for (const SlideCase& each : kSlideCases) {
        SCOPED_TRACE(each.what);
        Layout before = IdleFace();
        for (int blank : each.blanks) {
            before[static_cast<std::size_t>(blank - 1)] = "";
        }
        SetCaptions(before);
        ClickTileAt(each.clicked, each.offset);

        Layout expected = before;
        if (each.receiving != 0) {
            expected[static_cast<std::size_t>(each.receiving - 1)] = before[static_cast<std::size_t>(each.clicked - 1)];
            expected[static_cast<std::size_t>(each.clicked - 1)] = "";
            ++moves;
        }
        EXPECT_EQ(TileCaptions(), expected);
        EXPECT_EQ(Game().m_nMoves, moves);
        EXPECT_EQ(TextOf(IDC_MOVES), each.receiving != 0 ? " " + std::to_string(moves) : TextOf(IDC_MOVES));
    }
}

TEST_F(MoveRule, FacesWithoutABlankTileMoveNothing) {
    Boot();
    // The template face straight after start-up, then the idle face that "  Normal" puts up.
    for (const bool idleFace : {false, true}) {
        if (idleFace) {
            Click(IDC_NORMAL);
        }
        const Layout face = idleFace ? IdleFace() : TemplateFace();
        ASSERT_EQ(TileCaptions(), face);
        for (int position = 1; position <= 16; ++position) {
            ClickTile(position);
        }
        EXPECT_EQ(TileCaptions(), face);
        EXPECT_EQ(Game().m_nMoves, 0);
        EXPECT_EQ(TextOf(IDC_MOVES), "0");
    }
}

TEST_F(MoveRule, TheFirstMoveOfAGameShowsASpaceAndOne) {
    Boot();
    PressKey(VK_F2);
    Layout board = SolvedLayout();
    std::swap(board[11], board[15]);  // the blank at 12, "12" at 16
    SetCaptions(board);
    ClickTile(8);
    EXPECT_EQ(TextOf(IDC_MOVES), " 1");
    EXPECT_EQ(Game().m_nMoves, 1);
    EXPECT_EQ(TileCaptions()[11], "8");
    EXPECT_EQ(TileCaptions()[7], "");
}

TEST_F(MoveRule, ATilePressedWithTheSpaceBarActsAtItsCentre) {
    Boot();
    Layout board = IdleFace();
    board[15] = "";
    SetCaptions(board);
    // A click on tile 11 moves nothing but gives it the focus.
    ClickTile(11);
    ASSERT_EQ(TileCaptions(), board);
    board[15] = "16";
    board[11] = "";  // the blank now beside tile 11
    SetCaptions(board);

    // The cursor on the dialog's background, then outside the window altogether.
    POINT background{260, 300};
    ASSERT_EQ(Game().ChildWindowFromPoint(background)->m_hWnd, Game().m_hWnd);
    Game().ClientToScreen(&background);
    Session().MoveMouseTo(background);
    PressKey(VK_SPACE);
    EXPECT_EQ(TileCaptions()[11], "11");
    EXPECT_EQ(TileCaptions()[10], "");
    EXPECT_EQ(Game().GetWindowText().ToUtf8(), "Game");

    // Tile 11, which still has the focus, beside the blank once more.
    SetCaptions(board);
    RECT window;
    Game().GetWindowRect(&window);
    Session().MoveMouseTo(POINT{window.right + 50, window.bottom + 50});
    PressKey(VK_SPACE);
    EXPECT_EQ(TileCaptions()[11], "11");
    EXPECT_EQ(TileCaptions()[10], "");
    EXPECT_EQ(Game().m_nMoves, 2);
}
