// The picture sets on the board: every piece the tiles show joins its neighbours into one picture.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "platform/windowing/Window.h"
#include "tests/support/GameFixture.h"

namespace {

struct PictureMode {
    const char* name;
    int radioId;
};

void PrintTo(const PictureMode& mode, std::ostream* stream) { *stream << mode.name; }

class SeamlessPicture : public GameFixture, public ::testing::WithParamInterface<PictureMode> {
protected:
    RECT TileRect(int position) {
        RECT rect;
        Game().m_btnTiles[static_cast<std::size_t>(position - 1)].GetWindowRect(&rect);
        Game().ScreenToClient(&rect);
        return rect;
    }
};

using Point = std::pair<int, int>;

}  // namespace

// The pieces were cut from one picture, each centred on the cell of its tile (halves rounded
// toward zero), so together they give that picture back; the screen must show exactly it.
TEST_P(SeamlessPicture, TheTilesShowThePictureTheirPiecesWereCutFrom) {
    Boot();
    Click(GetParam().radioId);  // idle, tile p shows piece p: the whole picture
    const RECT first = TileRect(1);
    const int cellWidth = first.right - first.left;
    const int cellHeight = first.bottom - first.top;

    std::map<Point, std::uint32_t> picture;
    int disagreeing = 0;
    for (int piece = 1; piece <= 16; ++piece) {
        const Image& image = *Game().m_pImages[piece - 1].GetSafeHandle();
        const int left = (piece - 1) % 4 * cellWidth + (cellWidth - image.Width()) / 2;
        const int top = (piece - 1) / 4 * cellHeight + (cellHeight - image.Height()) / 2;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const auto [place, added] = picture.emplace(Point{left + x, top + y}, image.Pixel(x, y));
                disagreeing += !added && place->second != image.Pixel(x, y) ? 1 : 0;
            }
        }
    }
    ASSERT_EQ(disagreeing, 0) << "the pieces overlap with different pixels: they are not cut from one picture";

    // Inside each tile's frame, every pixel on screen is the picture's pixel at that place.
    const Image screen = Session().Screenshot(&Game());
    const POINT client = window_system::ClientOriginInFramebuffer(*Game().m_hWnd);
    constexpr int kFrame = 3;
    for (int position = 1; position <= 16; ++position) {
        const RECT tile = TileRect(position);
        int wrong = 0;
        for (int y = tile.top + kFrame; y < tile.bottom - kFrame; ++y) {
            for (int x = tile.left + kFrame; x < tile.right - kFrame; ++x) {
                const auto expected = picture.find(Point{x - first.left, y - first.top});
                wrong += expected == picture.end() || screen.Pixel(client.x + x, client.y + y) != expected->second ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "tile " << position;
    }
}

INSTANTIATE_TEST_SUITE_P(EachPictureSet, SeamlessPicture,
                         ::testing::Values(PictureMode{"once", IDC_ONCE}, PictureMode{"elf", IDC_ELF}),
                         [](const ::testing::TestParamInfo<PictureMode>& info) { return std::string(info.param.name); });
