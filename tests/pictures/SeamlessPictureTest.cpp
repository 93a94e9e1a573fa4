// The picture sets on the board: every piece the tiles show joins its neighbours into one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// Equal pixels; where a picture is scaled a channel may differ by one step of rounding, since
// the sample positions are reached by different sums here and in the game, but a piece one pixel
// off its place in a picture like these differs by far more.
bool Differ(std::uint32_t shown, std::uint32_t expected) {
    const int tolerance = scale::Factor() == std::round(scale::Factor()) ? 0 : 1;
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
// (halves rounded toward zero), at every density taken that many times, so together they give
// that picture back. The screen must show exactly it: pixel for pixel at a factor that has its
// own density, and otherwise the picture taken through the dialog's units as a whole, so that
// no tile's share is shifted against its neighbours'.
TEST_P(SeamlessPicture, TheTilesShowThePictureTheirPiecesWereCutFrom) {
    Boot();
    Click(GetParam().radioId);  // idle, tile p shows piece p: the whole picture
    const RECT first = DialogUnitsToPixels(7, 7, 30, 30, SIZE{kBaseUnitX, kBaseUnitY});
    const int cellWidth = first.right - first.left;
    const int cellHeight = first.bottom - first.top;
    const int density = Game().m_pImages[0].GetSafeHandle()->Density();
    EXPECT_GE(density, GetParam().factor) << "a picture set is enlarged";

    std::map<Point, std::uint32_t> picture;
    int disagreeing = 0;
    for (int piece = 1; piece <= 16; ++piece) {
        const Image& image = *Game().m_pImages[piece - 1].GetSafeHandle();
        ASSERT_EQ(image.Density(), density) << "piece " << piece;
        const int left = ((piece - 1) % 4 * cellWidth + (cellWidth - image.Width() / density) / 2) * density;
        const int top = ((piece - 1) / 4 * cellHeight + (cellHeight - image.Height() / density) / 2) * density;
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

    // The whole picture over the board, each pixel of the dialog taken to the place it shows.
    const RECT topLeft = TileRect(1);
    const RECT bottomRight = TileRect(16);
    const SIZE units = scale::DialogBaseUnits();
    const double unitX = static_cast<double>(kBaseUnitX) / units.cx;
    const double unitY = static_cast<double>(kBaseUnitY) / units.cy;
    const Image expected = Resample(
        whole, bottomRight.right - topLeft.left, bottomRight.bottom - topLeft.top,
        ResampleAxis{((topLeft.left + 0.5) * unitX - first.left) * density - 0.5 - minX, unitX * density},
        ResampleAxis{((topLeft.top + 0.5) * unitY - first.top) * density - 0.5 - minY, unitY * density});

    // Inside each tile's frame, every pixel on screen is the whole picture's at that place. Two
    // pixels more are left out where a smaller picture's filter reaches past its piece's edge.
    const Image screen = Session().Screenshot(&Game());
    const POINT client = window_system::ClientOriginInFramebuffer(*Game().m_hWnd);
    const int frame = 3 * scale::Line() + 2;  // the static edge, the button's two-line frame
    for (int position = 1; position <= 16; ++position) {
        const RECT tile = TileRect(position);
        int wrong = 0;
        for (int y = tile.top + frame; y < tile.bottom - frame; ++y) {
            for (int x = tile.left + frame; x < tile.right - frame; ++x) {
                wrong += Differ(screen.Pixel(client.x + x, client.y + y), expected.Pixel(x - topLeft.left, y - topLeft.top)) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "tile " << position;
    }
}

// Both sets at the factors that show a set as drawn (1, 2, 3, 4) and at factors between, which
// make the next finer set smaller.
std::vector<PictureMode> EachSetAtEachFactor() {
    std::vector<PictureMode> modes;
    for (const double factor : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0}) {
        modes.push_back(PictureMode{"once", IDC_ONCE, factor});
        modes.push_back(PictureMode{"elf", IDC_ELF, factor});
    }
    return modes;
}

INSTANTIATE_TEST_SUITE_P(EachPictureSetAtEachFactor, SeamlessPicture, ::testing::ValuesIn(EachSetAtEachFactor()),
                         [](const ::testing::TestParamInfo<PictureMode>& info) {
                             std::string factor = std::to_string(static_cast<int>(info.param.factor * 100));
                             return std::string(info.param.name) + "_at_" + factor + "_percent";
                         });
