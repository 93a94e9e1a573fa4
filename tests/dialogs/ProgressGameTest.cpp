// The percentage bar: the placement count as a flat bar on a fixed scale, with a centred text.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/Font.h"
#include "platform/windowing/Window.h"
#include "tests/support/GameFixture.h"
#include "dialogs/ProgressGame.h"

namespace {

constexpr std::uint32_t kBar = 0xFF648CC8;  // RGB(100, 140, 200)
constexpr std::uint32_t kInk = 0xFF000000;

class ProgressGame : public GameFixture {
protected:
    struct Bar {
        Image screen;
        POINT origin;  // the bar's client (0, 0) in the screenshot
        RECT client;
        std::uint32_t At(int x, int y) const { return screen.Pixel(origin.x + x, origin.y + y); }
    };

    Bar Look() {
        Bar bar{Session().Screenshot(&Game()), window_system::ClientOriginInFramebuffer(*Game().m_progressGame.m_hWnd),
                {}};
        Game().m_progressGame.GetClientRect(&bar.client);
        return bar;
    }

    // Bar columns in a row that the text never reaches.
    static int BarWidth(const Bar& bar) {
        int width = 0;
        while (width < bar.client.right && bar.At(width, 1) == kBar) {
            ++width;
        }
        return width;
    }

    // The text "%d%%" stands where the bar's paint puts it: centred on the client area, in
    // black without a background box; everything else is bar or background.
    static void ExpectCentredText(const Bar& bar, int position) {
        const std::string text = std::to_string(position) + "%";
        const SIZE extent = Font::Default().Measure(text.c_str(), static_cast<int>(text.size()));
        const RECT box{bar.client.right / 2 - extent.cx / 2, bar.client.bottom / 2 - extent.cy / 2, 0, 0};
        const int barRight = static_cast<int>(position * 1.75);
        int ink = 0;
        for (int y = 0; y < bar.client.bottom; ++y) {
            for (int x = 0; x < bar.client.right; ++x) {
                const std::uint32_t pixel = bar.At(x, y);
                const bool inBox = x >= box.left && x < box.left + extent.cx && y >= box.top && y < box.top + extent.cy;
                if (pixel == kInk) {
                    ++ink;
                    EXPECT_TRUE(inBox) << "ink outside the text at " << x << "," << y;
                } else if (x < barRight) {
                    EXPECT_EQ(pixel, kBar) << "at " << x << "," << y;
                } else {
                    EXPECT_NE(pixel, kBar) << "at " << x << "," << y;
                    EXPECT_NE(pixel, 0xFFFFFFFFu) << "a background box at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(ink, 10) << text;
    }

    static Layout WithCount(int count) {
        if (count == 16) {
            return SolvedLayout();
        }
        Layout layout;
        for (int position = 1; position <= 16; ++position) {
            layout[static_cast<std::size_t>(position - 1)] = position <= count ? std::to_string(position) : "x";
        }
        return layout;
    }
};

}  // namespace

TEST_F(ProgressGame, ShowsThePlacementCountOnAFixedScale) {
    Boot();
    const int positions[] = {0, 6, 12, 18, 25, 31, 37, 43, 50, 56, 62, 68, 75, 81, 87, 93, 100};
    const int widths[] = {0, 10, 21, 31, 43, 54, 64, 75, 87, 98, 108, 119, 131, 141, 152, 162, 175};
    // From full to empty, so that every shorter bar is painted over a longer one.
    for (int count = 16; count >= 0; --count) {
        SCOPED_TRACE("count " + std::to_string(count));
        SetCaptions(WithCount(count));
        Game().UpdatePlacement();
        EXPECT_EQ(Game().m_nPlaced, count);
        EXPECT_EQ(Game().m_progressGame.GetPos(), positions[count]);
        EXPECT_EQ(BarWidth(Look()), widths[count]);
    }

    // The faces: " 16" is not "16", and a lone blank at home counts.
    const std::pair<Layout, int> faces[] = {{TemplateFace(), 15}, {IdleFace(), 16}, {WithCount(0), 0}};
    for (const auto& [face, count] : faces) {
        SetCaptions(face);
        Game().UpdatePlacement();
        EXPECT_EQ(Game().m_nPlaced, count);
    }
    Layout loneBlank = WithCount(0);
    loneBlank[15] = "";
    SetCaptions(loneBlank);
    Game().UpdatePlacement();
    EXPECT_EQ(Game().m_nPlaced, 1);
}

TEST_F(ProgressGame, TheTextIsCentredOnTheControlWithoutABox) {
    Boot();
    EXPECT_EQ(Game().m_progressGame.GetPos(), 0);
    ExpectCentredText(Look(), 0);  // before any update
    for (const int count : {8, 16, 2}) {
        SetCaptions(WithCount(count));
        Game().UpdatePlacement();
        ExpectCentredText(Look(), count * 100 / 16);
    }
}

TEST_F(ProgressGame, StopEmptiesTheBar) {
    Boot();
    PressKey(VK_F2);
    SetCaptions(WithCount(12));
    Game().UpdatePlacement();
    ASSERT_EQ(BarWidth(Look()), 131);
    PressKey(VK_F3);
    EXPECT_EQ(Game().m_nPlaced, 0);
    EXPECT_EQ(Game().m_progressGame.GetPos(), 0);
    EXPECT_EQ(BarWidth(Look()), 0);
    ExpectCentredText(Look(), 0);
}
