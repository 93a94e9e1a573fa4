// The picture sets on the board: every piece the tiles show joins its neighbours into one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/base/Resources.h"
#include "platform/base/Scale.h"
#include "platform/windowing/Window.h"
#include "res/GameResources.h"
#include "tests/support/GameFixture.h"

namespace {

struct PictureMode {
    const char* name;
    int radioId;
    double factor;
};

void PrintTo(const PictureMode& mode, std::ostream* stream) { *stream << mode.name << " at " << mode.factor; }

class SeamlessPicture : public GameFixture, public ::testing::WithParamInterface<PictureMode> {
protected:
    SeamlessPicture() : GameFixture(GameResources(), GetParam().factor) {}

    RECT TileRect(int position) {
        RECT rect;
        Game().m_btnTiles[static_cast<std::size_t>(position - 1)].GetWindowRect(&rect);
        Game().ScreenToClient(&rect);
        return rect;
    }
};

using Point = std::pair<int, int>;

// Equal pixels; between factors a channel may differ by one step of rounding, since the sample
// positions are reached by different sums here and in the game, but a piece one pixel off its
// place in a picture like these differs by far more.
bool Differ(std::uint32_t shown, std::uint32_t expected) {
    const int tolerance = scale::Factor() == 1.0 ? 0 : 1;
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = static_cast<int>((shown >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
        if (difference > tolerance || difference < -tolerance) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The pieces were cut from one picture, each centred on the cell of its tile at factor 1
// (halves rounded toward zero), so together they give that picture back. The screen must show
// exactly it: at factor 1 pixel for pixel, at other factors the picture taken through the
// dialog's units as a whole, so that no tile's share is shifted against its neighbours'.
TEST_P(SeamlessPicture, TheTilesShowThePictureTheirPiecesWereCutFrom) {
    Boot();
    Click(GetParam().radioId);  // idle, tile p shows piece p: the whole picture
    const RECT first = DialogUnitsToPixels(7, 7, 30, 30, SIZE{kBaseUnitX, kBaseUnitY});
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
    const int minX = picture.begin()->first.first;
    const int minY = picture.begin()->first.second;
    int maxX = minX;
    int maxY = minY;
    for (const auto& [place, pixel] : picture) {
        maxX = std::max(maxX, place.first);
        maxY = std::max(maxY, place.second);
    }
    Image whole(maxX - minX + 1, maxY - minY + 1, 0);
    for (const auto& [place, pixel] : picture) {
        whole.SetPixel(place.first - minX, place.second - minY, pixel);
    }

    // Inside each tile's frame, every pixel on screen is the whole picture's at that place.
    const Image screen = Session().Screenshot(&Game());
    const POINT client = window_system::ClientOriginInFramebuffer(*Game().m_hWnd);
    const SIZE units = scale::DialogBaseUnits();
    const int frame = 3 * scale::Line();  // the static edge and the button's two-line frame
    for (int position = 1; position <= 16; ++position) {
        const RECT tile = TileRect(position);
        int wrong = 0;
        for (int y = tile.top + frame; y < tile.bottom - frame; ++y) {
            const double boardY = (y + 0.5) * kBaseUnitY / units.cy - 0.5 - first.top;
            for (int x = tile.left + frame; x < tile.right - frame; ++x) {
                const double boardX = (x + 0.5) * kBaseUnitX / units.cx - 0.5 - first.left;
                const std::uint32_t expected = SampleSharp(whole, boardX - minX, boardY - minY);
                wrong += Differ(screen.Pixel(client.x + x, client.y + y), expected) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "tile " << position;
    }
}

INSTANTIATE_TEST_SUITE_P(EachPictureSetAtEachFactor, SeamlessPicture,
                         ::testing::Values(PictureMode{"once", IDC_ONCE, 1.0}, PictureMode{"elf", IDC_ELF, 1.0},
                                           PictureMode{"once", IDC_ONCE, 1.5}, PictureMode{"elf", IDC_ELF, 1.5},
                                           PictureMode{"once", IDC_ONCE, 2.0}, PictureMode{"elf", IDC_ELF, 2.0}),
                         [](const ::testing::TestParamInfo<PictureMode>& info) {
                             return std::string(info.param.name) + (info.param.factor == 1.0 ? "_at_1" : info.param.factor == 1.5 ? "_at_1_5" : "_at_2");
                         });
