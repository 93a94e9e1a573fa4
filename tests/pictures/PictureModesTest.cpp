// The display modes: the picture sets on the tiles and the preview, their deal and their moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/windowing/Window.h"
#include "res/GameResources.h"
#include "tests/support/GameFixture.h"

namespace {

using Size = std::pair<int, int>;

class PictureModes : public GameFixture {
protected:
    using GameFixture::GameFixture;

    Size SlotSize(int slot) {
        const SIZE size = Game().m_pImages[slot].GetSize();
        return {size.cx, size.cy};
    }

    // Every tile shows the piece its caption names, the blank tile the blank image.
    void ExpectImagesFollowCaptions() {
        const Layout board = TileCaptions();
        for (int position = 1; position <= 16; ++position) {
            const std::string& caption = board[static_cast<std::size_t>(position - 1)];
            const int expected = caption.empty() ? CGameDlg::kBlankSlot : std::stoi(caption) - 1;
            EXPECT_EQ(SlotShownByTile(position), expected) << "tile " << position << " caption \"" << caption << "\"";
        }
    }

    void ExpectWholePicture() {
        for (int position = 1; position <= 16; ++position) {
            EXPECT_EQ(SlotShownByTile(position), position - 1) << "tile " << position;
            EXPECT_TRUE(ShowsBitmap(kTileIds[static_cast<std::size_t>(position - 1)])) << "tile " << position;
        }
    }

    int BlankPosition() {
        const Layout board = TileCaptions();
        return static_cast<int>(std::find(board.begin(), board.end(), "") - board.begin()) + 1;
    }

    int NeighbourOfBlank() {
        const int blank = BlankPosition();
        return blank % 4 != 0 ? blank + 1 : blank - 1;
    }
};

const Size kOncePreview{196, 210};
const Size kElfPreview{210, 214};
const Size kNumbersPreview{210, 226};

}  // namespace

TEST_F(PictureModes, AModeClickWhileIdleShowsItsFaceAndPreview) {
    Boot();
    ASSERT_EQ(SlotSize(CGameDlg::kPreviewSlot), kNumbersPreview);

    Click(IDC_ONCE);
    EXPECT_EQ(Game().m_nMode, CGameDlg::kModeOnce);
    ExpectWholePicture();
    EXPECT_EQ(TileCaptions(), TemplateFace());
    EXPECT_EQ(SlotShownBy(IDC_PREVIEW), CGameDlg::kPreviewSlot);
    EXPECT_EQ(SlotSize(CGameDlg::kPreviewSlot), kOncePreview);
    EXPECT_EQ(SlotSize(0), (Size{45, 51}));
    EXPECT_EQ(SlotSize(CGameDlg::kBlankSlot), (Size{45, 51}));

    Click(IDC_ELF);
    EXPECT_EQ(Game().m_nMode, CGameDlg::kModeElf);
    ExpectWholePicture();
    EXPECT_EQ(SlotSize(CGameDlg::kPreviewSlot), kElfPreview);
    EXPECT_EQ(SlotSize(0), (Size{53, 61}));
    EXPECT_EQ(SlotSize(15), (Size{52, 59}));

    // The preview button is only a picture.
    Click(IDC_PREVIEW);
    EXPECT_EQ(TileCaptions(), TemplateFace());
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);

    // Numbers: the idle face in text, the images still attached underneath.
    Click(IDC_NORMAL);
    EXPECT_EQ(Game().m_nMode, CGameDlg::kModeNumbers);
    EXPECT_EQ(TileCaptions(), IdleFace());
    for (int position = 1; position <= 16; ++position) {
        EXPECT_FALSE(ShowsBitmap(kTileIds[static_cast<std::size_t>(position - 1)])) << "tile " << position;
        EXPECT_EQ(SlotShownByTile(position), position - 1) << "tile " << position;
    }
    EXPECT_EQ(SlotSize(CGameDlg::kPreviewSlot), kNumbersPreview);
}

TEST_F(PictureModes, APictureGameDealsPlaysAndStopsWithThePiecesFollowingTheCaptions) {
    const std::time_t second = 1'760'000'000;
    Session().SetCalendarTime(second);
    Boot();
    Click(IDC_ONCE);
    PressKey(VK_F2);
    EXPECT_EQ(TileCaptions(), LayoutOf(DealValues(second)));
    ExpectImagesFollowCaptions();

    // A move carries the piece to the former blank tile, and the clicked tile turns blank.
    const int clicked = NeighbourOfBlank();
    const int blank = BlankPosition();
    const int piece = SlotShownByTile(clicked);
    ClickTile(clicked);
    EXPECT_EQ(SlotShownByTile(blank), piece);
    EXPECT_EQ(SlotShownByTile(clicked), CGameDlg::kBlankSlot);
    ExpectImagesFollowCaptions();

    // Restart in the same second deals the same captions and the same images again.
    PressKey(VK_F2);
    EXPECT_EQ(TileCaptions(), LayoutOf(DealValues(second)));
    ExpectImagesFollowCaptions();

    // Stop shows the whole picture over the captions of the stopped game.
    const Layout stopped = TileCaptions();
    PressKey(VK_F3);
    EXPECT_EQ(TileCaptions(), stopped);
    ExpectWholePicture();

    // Idle moves still slide and carry pieces; the checked radio button brings the picture back.
    ClickTile(NeighbourOfBlank());
    EXPECT_NE(TileCaptions(), stopped);
    EXPECT_EQ(std::count_if(kTileIds.begin(), kTileIds.end(),
                            [this](int id) { return SlotShownBy(id) == CGameDlg::kBlankSlot; }),
              1);
    Click(IDC_ONCE);
    ExpectWholePicture();

    // Stop in the numbers mode leaves no blank tile.
    Click(IDC_NORMAL);
    PressKey(VK_F2);
    PressKey(VK_F3);
    EXPECT_EQ(TileCaptions(), IdleFace());
}

TEST_F(PictureModes, ModeClicksDuringAGameChangeNothingAndNumbersFreezesTheImages) {
    Boot();
    Click(IDC_ELF);
    PressKey(VK_F2);
    const Layout dealt = TileCaptions();
    std::vector<int> shown;
    for (int position = 1; position <= 16; ++position) {
        shown.push_back(SlotShownByTile(position));
    }

    Click(IDC_ONCE);
    EXPECT_EQ(Game().m_nMode, CGameDlg::kModeOnce);
    EXPECT_EQ(TileCaptions(), dealt);
    EXPECT_EQ(SlotSize(0), (Size{53, 61}));  // still the Elf set
    EXPECT_EQ(SlotSize(CGameDlg::kPreviewSlot), kElfPreview);

    Click(IDC_NORMAL);
    EXPECT_EQ(Game().m_nMode, CGameDlg::kModeNumbers);
    ClickTile(NeighbourOfBlank());
    ClickTile(NeighbourOfBlank());
    EXPECT_NE(TileCaptions(), dealt);
    EXPECT_EQ(Game().m_nMoves, 2);
    for (int position = 1; position <= 16; ++position) {
        EXPECT_EQ(SlotShownByTile(position), shown[static_cast<std::size_t>(position - 1)]) << "tile " << position;
        EXPECT_TRUE(ShowsBitmap(kTileIds[static_cast<std::size_t>(position - 1)])) << "tile " << position;
    }

    // Stop puts up the face of the new mode.
    PressKey(VK_F3);
    EXPECT_EQ(TileCaptions(), IdleFace());
    EXPECT_FALSE(ShowsBitmap(kTileIds[0]));
    EXPECT_EQ(SlotSize(CGameDlg::kPreviewSlot), kNumbersPreview);
}

// The game's resources with one bitmap missing: piece 6 of the Once set.
class PictureModesWithoutOncePieceSix : public PictureModes {
protected:
    PictureModesWithoutOncePieceSix() : PictureModes(Resources()) {}

    static const ResourceTable& Resources() {
        static const std::vector<BinaryResource> bitmaps = [] {
            std::vector<BinaryResource> kept;
            for (const BinaryResource& bitmap : GameResources().bitmaps) {
                if (bitmap.id != 135) {
                    kept.push_back(bitmap);
                }
            }
            return kept;
        }();
        static const ResourceTable table = [] {
            ResourceTable copy = GameResources();
            copy.bitmaps = bitmaps;
            return copy;
        }();
        return table;
    }
};

TEST_F(PictureModesWithoutOncePieceSix, ABitmapThatFailsToLoadLeavesItsSlotAsItWas) {
    Boot();
    Click(IDC_ONCE);
    EXPECT_EQ(SlotShownByTile(6), -1);  // the slot was empty, and stays so
    EXPECT_EQ(SlotShownByTile(7), 6);
    EXPECT_TRUE(ShowsBitmap(kTileIds[5]));

    Click(IDC_ELF);
    const HBITMAP elfPieceSix = Game().m_pImages[5];
    ASSERT_NE(elfPieceSix, nullptr);
    Click(IDC_ONCE);
    EXPECT_EQ(static_cast<HBITMAP>(Game().m_pImages[5]), elfPieceSix);
    EXPECT_EQ(SlotSize(5), (Size{52, 60}));
    EXPECT_EQ(SlotSize(4), (Size{45, 51}));
    EXPECT_EQ(SlotShownByTile(6), 5);
}
