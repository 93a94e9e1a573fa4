// The whole game at factors 1, 1.5 and 2: the layout follows the font, every pixel of a tile
// acts on that tile, the pictures join, and every window stays on the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/base/Scale.h"
#include "platform/windowing/Window.h"
#include "res/GameResources.h"
#include "tests/support/GameFixture.h"

namespace {

class AtFactor : public GameFixture, public ::testing::WithParamInterface<double> {
protected:
    AtFactor() : GameFixture(GameResources(), GetParam()) {}

    RECT TileRect(int position) {
        RECT rect;
        Game().m_btnTiles[static_cast<std::size_t>(position - 1)].GetWindowRect(&rect);
        Game().ScreenToClient(&rect);
        return rect;
    }

    // The virtual screen is as dense as the factor: 1280 x 1024 at factor 1.
    void ExpectOnScreen(CWnd* window, const std::string& what) {
        RECT rect;
        window->GetWindowRect(&rect);
        const SIZE screen = Session().Backend().ScreenSize();
        EXPECT_GE(rect.left, 0) << what;
        EXPECT_GE(rect.top, 0) << what;
        EXPECT_LE(rect.right, screen.cx) << what;
        EXPECT_LE(rect.bottom, screen.cy) << what;
    }
};

std::string FactorName(const ::testing::TestParamInfo<double>& info) {
    std::string name = std::to_string(info.param);
    name.erase(name.find_last_not_of('0') + 1);
    for (char& each : name) {
        each = each == '.' ? '_' : each;
    }
    return "factor_" + name;
}

}  // namespace

TEST_P(AtFactor, TheLayoutFollowsTheDialogFontAtItsTrueSize) {
    Boot();
    ASSERT_EQ(scale::Factor(), GetParam());
    ExpectOnScreen(&Game(), "main window");
    const RECT first = TileRect(1);
    for (int position = 1; position <= 16; ++position) {
        const RECT tile = TileRect(position);
        EXPECT_EQ(tile.right - tile.left, first.right - first.left) << "tile " << position;
        EXPECT_EQ(tile.bottom - tile.top, first.bottom - first.top) << "tile " << position;
    }
    // The template's 413 x 358 dialog units with the base units of round(11 x factor) pixels.
    CRect client;
    Game().GetClientRect(&client);
    const SIZE units = scale::DialogBaseUnits();
    EXPECT_EQ(client.Width(), MulDiv(413, units.cx, 4));
    EXPECT_EQ(client.Height(), MulDiv(358, units.cy, 8));
    EXPECT_EQ(scale::FontPixels(), static_cast<int>(11 * GetParam() + 0.5));
}

TEST_P(AtFactor, EveryPixelOfTheBoardBelongsToATileAndItsClientSlidesIt) {
    Boot();
    const RECT first = TileRect(1);
    const RECT last = TileRect(16);
    // No gap between tiles: every point of the board hits a tile.
    for (int y = first.top; y < last.bottom; ++y) {
        for (int x = first.left; x < last.right; ++x) {
            const CWnd* hit = Game().ChildWindowFromPoint(POINT{x, y});
            ASSERT_TRUE(hit != nullptr && hit->GetDlgCtrlID() >= kTileIds[0] && hit->GetDlgCtrlID() <= kTileIds[15])
                << x << "," << y;
        }
    }
    // The first and the last pixel inside each tile's edge, and its centre, slide it into a blank
    // beside it: the move rule's probes land in the neighbours at this factor too.
    const int edge = scale::Line();
    const SIZE size = TileSize();
    const POINT spots[] = {{edge, edge}, {size.cx / 2, size.cy / 2}, {size.cx - 1 - edge, size.cy - 1 - edge}};
    for (int position = 1; position <= 16; ++position) {
        for (const int blank : {position - 4, position + 4, (position - 1) % 4 != 0 ? position - 1 : 0,
                                position % 4 != 0 ? position + 1 : 0}) {
            if (blank < 1 || blank > 16) {
                continue;
            }
            for (const POINT& spot : spots) {
                Layout before = IdleFace();
                before[static_cast<std::size_t>(blank - 1)] = "";
                SetCaptions(before);
                ClickTileAt(position, spot);
                Layout expected = before;
                std::swap(expected[static_cast<std::size_t>(blank - 1)], expected[static_cast<std::size_t>(position - 1)]);
                EXPECT_EQ(TileCaptions(), expected)
                    << "tile " << position << " into " << blank << " at " << spot.x << "," << spot.y;
            }
        }
    }
}

TEST_P(AtFactor, APictureGameIsWonWithItsBoxesOnTheScreen) {
    Boot();
    Click(IDC_ELF);
    PressKey(VK_F2);
    LayPictureGameOneSlideFromSolved();
    for (const char* box : {"congratulation", "new record", "another game"}) {
        Session().WhenModal([this, box](ModalWindow& modal) {
            ExpectOnScreen(modal.Wnd(), box);
            modal.Press(modal.Buttons().back());
        });
    }
    ClickTile(16);
    EXPECT_EQ(Game().m_nGameState, 0);
}

INSTANTIATE_TEST_SUITE_P(OneAndAHalfAndTwo, AtFactor, ::testing::Values(1.0, 1.5, 2.0), FactorName);
