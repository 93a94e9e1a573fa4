// The classic caption the window system draws where the desktop draws no title bar: its place,
// its colours with and without the keyboard, and what a press on each of its parts does.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "platform/base/Scale.h"
#include "platform/windowing/Caption.h"
#include "platform/windowing/MenuBar.h"
#include "platform/windowing/Window.h"

namespace {

class DrawnCaption : public GameFixture {
protected:
    void SetUp() override {
        // The drawn caption is turned on before Boot, so the main window is created with it in
        // every test of this fixture.
        Session().Backend().SetDrawnCaption(true);
        Boot();
    }

    Window& Main() { return *Game().GetSafeHwnd(); }
    // The top-level surface is the id that backend events and the Moves and Minimized lists use.
    int Surface() { return Main().top->surface; }

    // A framebuffer point of the main window as the screen has it.
    POINT OnScreen(POINT framebufferPoint) {
        const POINT origin = window_system::FramebufferOriginOnScreen(Main());
        return POINT{origin.x + framebufferPoint.x, origin.y + framebufferPoint.y};
    }
    static POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

    void Focus(bool in) {
        BackendEvent event;
        event.type = in ? BackendEvent::Type::FocusIn : BackendEvent::Type::FocusOut;
        event.surface = Surface();
        Session().Backend().Inject(event);
        Session().Pump();
    }

    std::uint32_t CaptionPixel(int x) {
        const Image shot = Session().Screenshot(&Game());
        // One row below the caption's top edge, alpha masked off, so only the colour is compared.
        return shot.Pixel(x, caption::CaptionRect(Main()).top + 1) & 0xFFFFFF;
    }
};

}  // namespace

TEST_F(DrawnCaption, FramesTheMenuBarAndTheClientAreaWhichKeepTheirSizes) {
    const RECT insets = caption::FrameInsets();
    // Worked numbers: a 3-pixel border plus an 18-pixel caption gives a top inset of 21, and a
    // 620-wide client gives a window 626 wide.
    EXPECT_EQ(insets.top, 3 + 18);
    EXPECT_EQ(insets.left, 3);
    const RECT client = window_system::ClientRect(Main());
    EXPECT_EQ(client.right, 620);
    EXPECT_EQ(client.bottom, 582);
    EXPECT_EQ(Main().rect.right - Main().rect.left, 620 + 2 * 3);
    EXPECT_EQ(Main().rect.bottom - Main().rect.top, 601 + 21 + 3);
    const POINT clientOrigin = window_system::ClientOriginInFramebuffer(Main());
    EXPECT_EQ(clientOrigin.x, 3);
    // The client starts below both the caption and the menu bar.
    EXPECT_EQ(clientOrigin.y, 21 + menu_bar::BarHeight());
    // The tiles answer where the player sees them, below the caption and the bar.
    PressKey(VK_F2);
    const Layout dealt = TileCaptions();
    // Only a tile beside the blank moves, so clicking positions in turn ends at the first one that
    // slides; a changed board shows clicks hit the tiles under the caption's offset.
    for (int position = 1; position <= 16 && TileCaptions() == dealt; ++position) {
        ClickTile(position);
    }
    EXPECT_NE(TileCaptions(), dealt);
}

TEST_F(DrawnCaption, TitleShowsOnTheActiveGradientWithTheKeyboardAndOnGreyWithout) {
    Focus(true);
    EXPECT_EQ(CaptionPixel(caption::CaptionRect(Main()).left), 0x0A246Au);
    // White title letters stand between the icon and the close box.
    const Image shot = Session().Screenshot(&Game());
    const RECT bar = caption::CaptionRect(Main());
    int whitePixels = 0;
    for (int y = bar.top; y < bar.bottom; ++y) {
        for (int x = caption::IconRect(Main()).right; x < caption::CloseBoxRect(Main()).left; ++x) {
            whitePixels += (shot.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFFu ? 1 : 0;
        }
    }
    // More than 20 white pixels between the icon and the close box means a title was drawn there.
    EXPECT_GT(whitePixels, 20);
    Focus(false);
    EXPECT_EQ(CaptionPixel(caption::CaptionRect(Main()).left), 0x808080u);
}

TEST_F(DrawnCaption, PressOnTheCaptionMovesTheWindowAndTheCloseBoxEndsTheIdleGame) {
    // ClickAt takes screen points, hence OnScreen; a press on the caption asks the backend for one
    // move of this surface and leaves the dialog open.
    Session().ClickAt(OnScreen(Centre(caption::CaptionRect(Main()))));
    ASSERT_EQ(Session().Backend().Moves().size(), 1u);
    EXPECT_EQ(Session().Backend().Moves()[0], Surface());
    EXPECT_FALSE(Game().IsModalEnded());
    // The window's style has no minimise box: its place is the title's, and a press there moves.
    EXPECT_EQ(caption::MinimizeBoxRect(Main()).right, 0);
    Session().ClickAt(OnScreen(Centre(caption::CloseBoxRect(Main()))));
    EXPECT_TRUE(Game().IsModalEnded());
    // The close box ends the dialog without minimising it.
    EXPECT_TRUE(Session().Backend().Minimized().empty());
}

TEST_F(DrawnCaption, MinimiseBoxOfAWindowThatHasOneAsksTheDesktop) {
    // Adding WS_MINIMIZEBOX gives the caption a box with an area.
    Game().ModifyStyle(0, WS_MINIMIZEBOX);
    const RECT box = caption::MinimizeBoxRect(Main());
    ASSERT_GT(box.right, box.left);
    Session().ClickAt(OnScreen(Centre(box)));
    ASSERT_EQ(Session().Backend().Minimized().size(), 1u);
    EXPECT_EQ(Session().Backend().Minimized()[0], Surface());
    EXPECT_TRUE(Session().Backend().Moves().empty());
}

TEST_F(DrawnCaption, IconOpensTheSystemMenu) {
    Session().WhenModal([](ModalWindow& menu) {
        const std::vector<std::string> items = menu.Buttons();
        EXPECT_NE(std::find(items.begin(), items.end(), "About Game..."), items.end());
        // Closing the menu from the handler lets ClickAt return with the game still open.
        menu.Close();
    });
    Session().ClickAt(OnScreen(Centre(caption::IconRect(Main()))));
    EXPECT_FALSE(Game().IsModalEnded());
    EXPECT_TRUE(Session().Backend().Moves().empty());
}

TEST(DrawnCaptionMeasures, GrowWithTheFactorAsEveryOtherLineDoes) {
    for (const double factor : {1.0, 1.5, 2.0, 3.0}) {
        scale::SetFactor(factor);
        const RECT insets = caption::FrameInsets();
        EXPECT_EQ(insets.left, 3 * scale::Line()) << factor;
        EXPECT_EQ(insets.top, 3 * scale::Line() + scale::Pixels(18)) << factor;
    }
    // The factor is global, so it is set back to 1.0 for the tests that run after this one.
    scale::SetFactor(1.0);
}
