// Where keys, accelerators and menu choices end up: the accelerator table, the dialog manager,
// the menu bar and the system menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/classlib/CMenu.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Short names for the modifier flags that PressKey takes as its second argument.
constexpr unsigned kShift = BackendEvent::Shift;
constexpr unsigned kControl = BackendEvent::Control;
constexpr unsigned kAlt = BackendEvent::Alt;
// The log entry for a system close command, built from SC_CLOSE so the expectations do not spell
// out its number.
const std::string kSysClose = "SysCommand " + std::to_string(SC_CLOSE);

}  // namespace

// In the AcceleratorsOnly key mode, keys reach the accelerator table and nothing else.
TEST(CommandRouting, AWindowThatHandsKeysOnlyToItsAcceleratorsGetsCommandsAndNothingElse) {
    TestWindow window(CTestDialog::Keys::AcceleratorsOnly);
    window.session.Click(window.Item(IDC_TEST_NAME));
    window.session.PressKey(VK_F2);
    window.session.PressKey('S', kControl);
    window.session.PressKey('S');
    window.session.PressKey(VK_RETURN);
    window.session.PressKey(VK_ESCAPE);
    window.session.PressKey(VK_TAB);
    window.session.Type("ю");
    // Only F2 and Ctrl+S log anything, because the accelerator table maps only those two keys;
    // plain S, Enter, Escape and Tab log nothing.
    EXPECT_THAT(window.dialog.m_log, ElementsAre("F2", "Ctrl+S"));
    // Escape did not end the dialog and Tab did not move the focus, yet the typed character still
    // reached the focused edit.
    EXPECT_FALSE(window.dialog.IsModalEnded());
    EXPECT_EQ(CWnd::GetFocus(), window.Item(IDC_TEST_NAME));
    EXPECT_EQ(window.Item(IDC_TEST_NAME)->GetWindowText(), CString("ю"));
}

TEST(CommandRouting, TheDialogManagerMovesTheFocusAndPressesButtons) {
    TestWindow window;
    // The first tab stop has the focus; Tab skips the disabled button and wraps around.
    std::vector<int> visited{CWnd::GetFocus()->GetDlgCtrlID()};
    // Five Tabs give six focus owners: OK, Cancel, the name, the password, the tile, then OK again
    // after the wrap.
    for (int step = 0; step < 5; ++step) {
        window.session.PressKey(VK_TAB);
        visited.push_back(CWnd::GetFocus()->GetDlgCtrlID());
    }
    EXPECT_THAT(visited, ElementsAre(IDOK, IDCANCEL, IDC_TEST_NAME, IDC_TEST_PASSWORD, IDC_TEST_TILE, IDOK));
    // Shift+Tab from OK goes backwards over the wrap to the last tab stop, the tile.
    window.session.PressKey(VK_TAB, kShift);
    EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDC_TEST_TILE);

    // Enter presses a focused push button, else the default button; Escape is Cancel.
    window.session.PressKey(VK_RETURN);
    // Enter on the focused tile logged "Tile"; the edit is not a push button, so Enter now presses
    // the default button and logs "OK".
    window.Item(IDC_TEST_NAME)->SetFocus();
    window.session.PressKey(VK_RETURN);
    window.session.PressKey(VK_ESCAPE);
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Tile", "OK", "Cancel"));
}

TEST(CommandRouting, ArrowKeysMoveTheCheckWithinARadioGroup) {
    TestWindow window;
    // The click logs "Radio 201", and each Down moves the check to the next radio: 202, 203, then
    // back round to 201.
    window.session.Click(window.Item(IDC_TEST_FIRST_RADIO));
    window.session.PressKey(VK_DOWN);
    window.session.PressKey(VK_DOWN);
    window.session.PressKey(VK_DOWN);
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Radio 201", "Radio 202", "Radio 203", "Radio 201"));
    // After the wrap the check is on the first radio again and the third is cleared, so only one
    // radio in the group is checked.
    EXPECT_EQ(static_cast<CButton*>(window.Item(IDC_TEST_FIRST_RADIO))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(window.Item(IDC_TEST_THIRD_RADIO))->GetCheck(), BST_UNCHECKED);
}

TEST(CommandRouting, MenuItemsSendTheirCommandsUnlessDisabled) {
    TestWindow window;
    // Of the three choices only Start logs; the greyed Серый and the disabled Недоступный send no
    // command.
    window.session.ChooseMenu(&window.dialog, "Игра", "Старт");
    window.session.ChooseMenu(&window.dialog, "Игра", "Серый");
    window.session.ChooseMenu(&window.dialog, "Настройки", "Недоступный");
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Start"));

    // The keyboard in an open popup: the arrows skip the separator, Escape closes it.
    std::vector<std::string> items;
    // WhenModal handlers queue up and each serves the next modal window that opens, so this one
    // runs inside the first OpenMenu below.
    window.session.WhenModal([&](ModalWindow& popup) {
        items = popup.Buttons();
        popup.PressKey(VK_DOWN);
        popup.PressKey(VK_DOWN);
        popup.PressKey(VK_RETURN);
    });
    // The two Downs and Enter choose Стоп, which logs "Stop"; the Escape handler serves the second
    // OpenMenu, which logs nothing.
    window.session.OpenMenu(&window.dialog, "Игра");
    window.session.WhenModal([](ModalWindow& popup) { popup.PressKey(VK_ESCAPE); });
    window.session.OpenMenu(&window.dialog, "Игра");
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Start", "Stop"));
    // Buttons lists the labels with the accelerator text after a tab, lists the greyed item, and
    // has no entry for the separator.
    EXPECT_THAT(items, ElementsAre("Старт\tF2", "Стоп", "Серый"));

    // Right moves to the next popup of the bar, which takes a handler of its own.
    window.session.WhenModal([](ModalWindow& popup) { popup.PressKey(VK_RIGHT); });
    // The second queued handler serves the popup that Right opens, the Настройки menu, whose only
    // item is Недоступный.
    window.session.WhenModal([&](ModalWindow& popup) {
        items = popup.Buttons();
        popup.PressKey(VK_ESCAPE);
    });
    window.session.OpenMenu(&window.dialog, "Игра");
    EXPECT_THAT(items, ElementsAre("Недоступный"));
}

TEST(CommandRouting, TheSystemMenuAndAltF4CloseTheDialogThroughCancel) {
    TestWindow window;
    // Переместить is greyed, so this choice logs nothing.
    window.session.ChooseSystemMenu(&window.dialog, "Переместить");  // greyed: the window manager moves windows
    // Закрыть sends SC_CLOSE, which the dialog logs and then handles as Cancel.
    window.session.ChooseSystemMenu(&window.dialog, "Закрыть");
    EXPECT_THAT(window.dialog.m_log, ElementsAre(kSysClose, "Cancel"));

    window.dialog.m_log.clear();
    // Alt+F4 takes the same path as Закрыть and logs the same pair of entries.
    window.session.PressKey(VK_F4, kAlt);
    std::vector<std::string> items;
    // This handler serves the system menu that Alt+Space opens below.
    window.session.WhenModal([&](ModalWindow& popup) {
        items = popup.Buttons();
        popup.Choose("Закрыть");
    });
    // Alt+Space logs SC_KEYMENU first; choosing Закрыть in the opened menu then adds a second
    // close and Cancel pair.
    window.session.PressKey(VK_SPACE, kAlt);
    const std::string keyMenu = "SysCommand " + std::to_string(SC_KEYMENU);
    EXPECT_THAT(window.dialog.m_log, ElementsAre(kSysClose, "Cancel", keyMenu, kSysClose, "Cancel"));
    EXPECT_THAT(items, Contains("Закрыть\tAlt+F4"));

    window.dialog.m_log.clear();
    // Closing from the window manager gives the same SC_CLOSE and Cancel pair.
    window.session.CloseWindow(&window.dialog);
    EXPECT_THAT(window.dialog.m_log, ElementsAre(kSysClose, "Cancel"));
}

TEST(CommandRouting, ItemsAppendedToTheSystemMenuComeAsSystemCommands) {
    TestWindow window;
    // GetSystemMenu(FALSE) returns the same object on each call, so items appended to it appear in
    // the menu that opens.
    CMenu* systemMenu = window.dialog.GetSystemMenu(FALSE);
    ASSERT_NE(systemMenu, nullptr);
    EXPECT_EQ(window.dialog.GetSystemMenu(FALSE), systemMenu);
    const int before = systemMenu->GetMenuItemCount();
    // The separator and the new item add two to the count; the item is chosen by its label without
    // the ampersand, and its id 0x0010 logs as "SysCommand 16".
    systemMenu->AppendMenu(MF_SEPARATOR);
    systemMenu->AppendMenu(MF_STRING, 0x0010, CString("&О программе..."));
    EXPECT_EQ(systemMenu->GetMenuItemCount(), before + 2);
    window.session.ChooseSystemMenu(&window.dialog, "О программе...");
    EXPECT_THAT(window.dialog.m_log, ElementsAre("SysCommand 16"));
}
