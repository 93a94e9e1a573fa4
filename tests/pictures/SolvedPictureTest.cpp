// What the player sees of a solved picture board: the whole picture and a white blank tile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

#include "platform/windowing/Window.h"
#include "tests/support/GameFixture.h"

namespace {

// The parameter: name labels the test, its printout and the screenshot file; radioId is the radio
// button clicked to choose the set.
struct PictureMode {
    const char* name;
    int radioId;
};

// Lets gtest print a parameter by its set name rather than as raw bytes.
void PrintTo(const PictureMode& mode, std::ostream* stream) { *stream << mode.name; }

class SolvedPicture : public GameFixture, public ::testing::WithParamInterface<PictureMode> {
protected:

    // The tile's face inside its frame shows the image centred: compares every pixel there.
    void ExpectTileShows(const Image& screen, int position, const Image& image) {
        CWnd& tile = Game().m_btnTiles[static_cast<std::size_t>(position - 1)];
        RECT client;
        tile.GetClientRect(&client);
        const POINT origin = window_system::ClientOriginInFramebuffer(*tile.m_hWnd);
        // Centres the image in the client area: a client 60 wide and an image 50 wide give offset
        // 5, so client x 5 is image x 0.
        const int offsetX = (client.right - image.Width()) / 2;
        const int offsetY = (client.bottom - image.Height()) / 2;
        // Three pixels at each side of the client area are left out, where the button's frame lies
        // over the picture.
        constexpr int kFrame = 3;
        int wrong = 0;
        for (int y = kFrame; y < client.bottom - kFrame; ++y) {
            for (int x = kFrame; x < client.right - kFrame; ++x) {
                // Exact match on the whole 32-bit value, alpha included.
                if (screen.Pixel(origin.x + x, origin.y + y) != image.Pixel(x - offsetX, y - offsetY)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "tile " << position;
    }
};

}  // namespace

// Lays out a game one slide from solved in each picture set, checks the screen while the
// congratulation is up, then answers the message boxes that follow.
TEST_P(SolvedPicture, ShowsTheWholePictureWithTheWhiteBlankAtTileSixteen) {
    Boot();
    Click(GetParam().radioId);
    PressKey(VK_F2);
    LayPictureGameOneSlideFromSolved();

    // Runs when the next modal window opens, so the screenshot catches the board as the solved
    // game leaves it.
    Session().WhenModal([this](ModalWindow& congratulation) {
        const Image screen = Session().Screenshot(&Game());
        // Tile p shows slot p - 1: the picture's pieces in order.
        for (int position = 1; position <= 15; ++position) {
            ExpectTileShows(screen, position, *Game().m_pImages[position - 1].GetSafeHandle());
        }
        const Image& blank = *Game().m_pImages[CGameDlg::kBlankSlot].GetSafeHandle();
        // The blank image is opaque white.
        EXPECT_EQ(blank.Pixel(0, 0), 0xFFFFFFFFu);
        ExpectTileShows(screen, 16, blank);
        // Run with PYATNASHKI_SCREENSHOTS=<folder> to keep a picture of the solved board.
        if (const char* folder = std::getenv("PYATNASHKI_SCREENSHOTS")) {
            // Only with the variable set is a file written.
            Session().SavePng(&Game(), std::string(folder) + "/solved-" + GetParam().name + ".png");
        }
        // Closing the congratulation lets the game go on to the next message boxes.
        congratulation.Press("OK");
    });
    AnswerBox("Поздравляю, Вася!Ты установил новый рекорд!", "OK");
    AnswerBox("Ты желаешь еще сыграть?", "Нет");
    // With another game declined, a click on tile 16 leaves the board at the idle face.
    ClickTile(16);
    EXPECT_EQ(TileCaptions(), IdleFace());
}

INSTANTIATE_TEST_SUITE_P(EachPictureSet, SolvedPicture,
                         ::testing::Values(PictureMode{"once", IDC_ONCE}, PictureMode{"elf", IDC_ELF}),
                         [](const ::testing::TestParamInfo<PictureMode>& info) { return std::string(info.param.name); });
