// A desktop whose windows have system menus of their own (Windows): the window system hands them
// its items, draws no icon of its own, and takes the application's items back as commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/windowing/MenuBar.h"
#include "tests/support/GameFixture.h"

namespace {

class DesktopSystemMenu : public GameFixture {
protected:
    void BootOnDesktopWithSystemMenus() {
        Session().Backend().OfferSystemMenus(true);
        Boot();
    }

    int MainSurface() { return Game().m_hWnd->top->surface; }

    std::vector<SystemMenuItem> MainSystemMenu() { return Session().Backend().SystemMenuOf(MainSurface()); }

    void ChooseFromDesktopMenu(UINT command) {
        BackendEvent chosen;
        chosen.type = BackendEvent::Type::SystemCommand;
        chosen.surface = MainSurface();
        chosen.command = command;
        Session().Backend().Inject(chosen);
        Session().Pump();
    }
};

}  // namespace

TEST_F(DesktopSystemMenu, HoldsTheAboutItemAfterASeparatorAndNoIconIsDrawnForIt) {
    BootOnDesktopWithSystemMenus();
    const std::vector<SystemMenuItem> items = MainSystemMenu();
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[items.size() - 2].separator);
    EXPECT_EQ(items.back().id, 16u);
    EXPECT_EQ(items.back().text, "&About Game...");
    // The bar's first item stands where the drawn system icon would otherwise be.
    const RECT first = menu_bar::ItemRect(*Game().m_hWnd, 0);
    const RECT icon = menu_bar::IconRect(*Game().m_hWnd);
    EXPECT_LE(first.left, icon.left + 2);
    EXPECT_EQ(icon.right, icon.left);
}

TEST_F(DesktopSystemMenu, AnItemAddedWhileTheWindowIsShownReachesTheDesktop) {
    BootOnDesktopWithSystemMenus();
    Game().GetSystemMenu(FALSE)->AppendMenu(MF_STRING, 32, "Extra");
    EXPECT_EQ(MainSystemMenu().back().text, "Extra");
    Game().GetSystemMenu(FALSE)->EnableMenuItem(32, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_TRUE(MainSystemMenu().back().grayed);
}

TEST_F(DesktopSystemMenu, ChoosingTheAboutItemThereOpensTheAboutBox) {
    BootOnDesktopWithSystemMenus();
    bool shown = false;
    Session().WhenModal([&shown](ModalWindow& about) {
        shown = true;
        EXPECT_EQ(about.Title(), "About Game");
        about.Press("OK");
    });
    ChooseFromDesktopMenu(16);
    EXPECT_TRUE(shown);
}

TEST_F(DesktopSystemMenu, AltSpaceOpensTheDesktopsMenuNotADrawnOne) {
    BootOnDesktopWithSystemMenus();
    // A drawn popup would be a modal window with no handler, which fails the test.
    Session().PressKey(VK_SPACE, BackendEvent::Alt);
    EXPECT_EQ(Session().Backend().SystemMenuOpenings(), std::vector<int>{MainSurface()});
}

TEST_F(DesktopSystemMenu, AQuestionsCloseCommandIsGreyedThere) {
    BootOnDesktopWithSystemMenus();
    Session().WhenModal([this](ModalWindow& question) {
        const std::vector<SystemMenuItem> items =
            Session().Backend().SystemMenuOf(question.Wnd()->m_hWnd->top->surface);
        bool closeGreyed = false;
        for (const SystemMenuItem& item : items) {
            closeGreyed = closeGreyed || (item.id == SC_CLOSE && item.grayed);
        }
        EXPECT_TRUE(closeGreyed);
        question.Press("Нет");
    });
    Session().ChooseMenu(&Game(), "Игра", "Завершение сенса");
}
