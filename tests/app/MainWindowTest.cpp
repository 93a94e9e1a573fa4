// The main window at start-up, its keyboard, its menus and its close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "tests/support/GameFixture.h"
#include "platform/classlib/CMenu.h"
#include "platform/windowing/Window.h"

namespace {

// Adds nothing to GameFixture; each test calls Boot first and then drives the window through the
// fixture's helpers.
class MainWindow : public GameFixture {};

}  // namespace

TEST_F(MainWindow, StartsUpWithTheTemplateFaceTheNameAndANewRecordsFile) {
    // The name given to Boot comes back unchanged in IDC_PLAYER_NAME; the other tests boot without
    // one.
    Boot("Вася");
    EXPECT_EQ(Game().GetWindowText().ToUtf8(), "Game");
    EXPECT_EQ(TileCaptions(), TemplateFace());
    EXPECT_EQ(TextOf(IDC_PLAYER_NAME), "Вася");
    EXPECT_EQ(TextOf(IDC_TIME), "");
    EXPECT_EQ(TextOf(IDC_MOVES), "0");
    // With no stored record the record field shows question marks, and the trailing space after
    // "ходов" is part of the expected text.
    EXPECT_EQ(TextOf(IDC_RECORD), "?????  за ?? секунд ?? ходов ");
    EXPECT_EQ(Game().m_btnStart.GetWindowText().ToUtf8(), "Start game");
    EXPECT_EQ(Game().m_btnExit.GetWindowText().ToUtf8(), "Exit");
    // A fresh window starts in numbers mode with the IDC_NORMAL radio checked, and auto-assembly
    // stays disabled while no game runs.
    EXPECT_EQ(Game().m_nMode, CGameDlg::kModeNumbers);
    EXPECT_EQ(static_cast<CButton*>(Game().GetDlgItem(IDC_NORMAL))->GetCheck(), BST_CHECKED);
    EXPECT_FALSE(Game().m_btnAutoAssemble.IsWindowEnabled());
    EXPECT_EQ(SlotShownBy(IDC_PREVIEW), CGameDlg::kPreviewSlot);
    EXPECT_TRUE(ShowsBitmap(IDC_PREVIEW));
    EXPECT_EQ(Game().m_progressGame.GetPos(), 0);

    // The tiles stand where the player clicks them, and tile 1 gives the distance between tiles.
    for (int position = 1; position <= 16; ++position) {
        RECT rect;
        // Positions run from 1 to 16 while m_btnTiles is indexed from 0. GetWindowRect gives
        // screen coordinates, so ScreenToClient turns them into the dialog's client coordinates
        // before they are compared with TileOrigin.
        Game().m_btnTiles[static_cast<std::size_t>(position - 1)].GetWindowRect(&rect);
        Game().ScreenToClient(&rect);
        EXPECT_EQ(rect.left, TileOrigin(position).x) << "tile " << position;
        EXPECT_EQ(rect.top, TileOrigin(position).y) << "tile " << position;
    }
    // m_rcTile must span exactly one tile, kTileWidth by kTileHeight.
    EXPECT_EQ(Game().m_rcTile.right - Game().m_rcTile.left, kTileWidth);
    EXPECT_EQ(Game().m_rcTile.bottom - Game().m_rcTile.top, kTileHeight);
}

TEST_F(MainWindow, EnterEscapeAndTabDoNothingWhileF2AndF3WorkFromAnyControl) {
    Boot();
    // The focus is captured before any key so the loop can check that no key moves it; it must
    // exist because it is dereferenced below.
    CWnd* focusBefore = CWnd::GetFocus();
    ASSERT_NE(focusBefore, nullptr);
    for (const UINT key : {VK_RETURN, VK_ESCAPE, VK_TAB}) {
        PressKey(key);
        EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle) << "key " << key;
        EXPECT_FALSE(Game().IsModalEnded()) << "key " << key;
        // Window handles are compared rather than the CWnd pointers.
        EXPECT_EQ(CWnd::GetFocus()->m_hWnd, focusBefore->m_hWnd) << "key " << key;
    }

    // Typing into an edit works as usual, and the function keys still reach the game from there.
    Click(IDC_PASSWORD);
    Session().Type("abc");
    EXPECT_EQ(TextOf(IDC_PASSWORD), "abc");
    // F2 reaches the game even though an edit has the focus.
    PressKey(VK_F2);
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
    EXPECT_EQ(Game().m_btnStart.GetWindowText().ToUtf8(), "Restart");
    // F3 works in two steps: on a running game it only stops it, and only on an idle game does it
    // end the dialog.
    PressKey(VK_F3);
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
    EXPECT_FALSE(Game().IsModalEnded());
    PressKey(VK_F3);
    EXPECT_TRUE(Game().IsModalEnded());
}

// The close button follows the same two steps as F3. The first close stops the game and puts
// "Start game" back, and the second close, on an idle game, ends the dialog.
TEST_F(MainWindow, TheCloseButtonStopsARunningGameAndEndsAnIdleOne) {
    Boot();
    PressKey(VK_F2);
    Session().CloseWindow(&Game());
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
    EXPECT_EQ(Game().m_btnStart.GetWindowText().ToUtf8(), "Start game");
    EXPECT_FALSE(Game().IsModalEnded());
    Session().CloseWindow(&Game());
    EXPECT_TRUE(Game().IsModalEnded());
}

TEST_F(MainWindow, TheMenuCommandsStartStopAndExit) {
    Boot();
    // Menu texts are matched as written, including the backslash inside the item name.
    Session().ChooseMenu(&Game(), "Игра", "Старт\\Рестарт");
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
    Session().ChooseMenu(&Game(), "Игра", "Выход\\Стоп");
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
    EXPECT_FALSE(Game().IsModalEnded());

    // "Цвет" is inactive without being greyed, and stays so.
    const UINT colourState = Game().GetMenu()->GetMenuState(ID_SETTINGS_COLOR, MF_BYCOMMAND);
    EXPECT_NE(colourState & MF_DISABLED, 0u);
    EXPECT_EQ(colourState & MF_GRAYED, 0u);

    // This is the third use of the command; the game is already idle, so it ends the dialog.
    Session().ChooseMenu(&Game(), "Игра", "Выход\\Стоп");
    EXPECT_TRUE(Game().IsModalEnded());
}

// A key shown in a menu item gives that item's own command: one action, one command id.
TEST_F(MainWindow, EachFunctionKeyGivesTheCommandOfTheMenuItemThatNamesIt) {
    Boot();
    const AcceleratorTemplate& keys = GetAcceleratorTemplate(IDR_ACCELERATORS);
    const MenuTemplate& menu = GetMenuTemplate(IDR_MAINMENU);
    // Exactly two accelerators exist, so the F2 and F3 pairs below cover the whole table.
    ASSERT_EQ(keys.entries.size(), 2u);
    for (const auto& [key, name] : {std::pair{VK_F2, "\tF2"}, std::pair{VK_F3, "\tF3"}}) {
        const auto entry = std::find_if(keys.entries.begin(), keys.entries.end(),
                                        [key](const AcceleratorTemplateEntry& candidate) { return candidate.key == key; });
        ASSERT_NE(entry, keys.entries.end()) << name;
        // Picks the first menu item whose text ends with the tab and key name, which is how a menu
        // shows its shortcut.
        const auto item = std::find_if(menu.items.begin(), menu.items.end(), [name](const MenuTemplateItem& candidate) {
            return std::string_view(candidate.text).ends_with(name);
        });
        ASSERT_NE(item, menu.items.end()) << name;
        EXPECT_EQ(entry->command, item->id) << name;
    }
}

TEST_F(MainWindow, TheSystemMenuEndsWithTheAboutEntry) {
    Boot();
    CMenu* systemMenu = Game().GetSystemMenu(FALSE);
    ASSERT_NE(systemMenu, nullptr);
    const int count = systemMenu->GetMenuItemCount();
    // At least two items are required because the last one and the one before it are both
    // inspected.
    ASSERT_GE(count, 2);
    CString text;
    systemMenu->GetMenuString(IDM_ABOUTBOX, text, MF_BYCOMMAND);
    EXPECT_EQ(text.ToUtf8(), "&About Game...");
    EXPECT_EQ(systemMenu->GetMenuItemID(count - 1), IDM_ABOUTBOX);
    // The item before About is checked by position to be a separator.
    EXPECT_NE(systemMenu->GetMenuState(count - 2, MF_BYPOSITION) & MF_SEPARATOR, 0u);

    // The handler is registered before the menu is chosen so it can answer the About box when it
    // opens. Pressing IDOK closes the box and leaves the game idle and the dialog open.
    Session().WhenModal([](ModalWindow& about) {
        EXPECT_EQ(about.Title(), "About Game");
        about.PressId(IDOK);
    });
    Session().ChooseSystemMenu(&Game(), "About Game...");
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameIdle);
    EXPECT_FALSE(Game().IsModalEnded());
}
