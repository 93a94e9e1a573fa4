// Hit testing, coordinates and the cursor position: where a point lands and who gets a click.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/base/Resources.h"

TEST(HitTest, ChildWindowFromPointFollowsTheClassicRule) {
    TestWindow window;
    window.Item(IDC_TEST_HIDDEN)->ShowWindow(SW_HIDE);
    CRect client;
    window.dialog.GetClientRect(&client);
    struct Case {
        const char* what;
        POINT point;
        int expectedId;  // 0: the dialog itself; -1: no window
    };
    const Case cases[] = {
        {"a tile", window.ClientRectOf(IDC_TEST_TILE).CenterPoint(), IDC_TEST_TILE},
        {"a tile's top-left pixel", window.ClientRectOf(IDC_TEST_TILE).TopLeft(), IDC_TEST_TILE},
        {"a disabled button", window.ClientRectOf(IDC_TEST_DISABLED).CenterPoint(), IDC_TEST_DISABLED},
        {"a hidden button", window.ClientRectOf(IDC_TEST_HIDDEN).CenterPoint(), IDC_TEST_HIDDEN},
        {"a radio inside its group box comes first", window.ClientRectOf(IDC_TEST_SECOND_RADIO).CenterPoint(),
         IDC_TEST_SECOND_RADIO},
        {"the group box's own frame", POINT{window.ClientRectOf(IDC_TEST_GROUP).left + 1,
                                            window.ClientRectOf(IDC_TEST_GROUP).CenterPoint().y},
         IDC_TEST_GROUP},
        {"the background", POINT{client.right - 2, client.bottom - 2}, 0},
        {"left of the client area", POINT{-1, 5}, -1},
        {"below the client area", POINT{5, client.bottom}, -1},
    };
    for (const Case& each : cases) {
        CWnd* hit = window.dialog.ChildWindowFromPoint(each.point);
        if (each.expectedId == -1) {
            EXPECT_EQ(hit, nullptr) << each.what;
        } else if (each.expectedId == 0) {
            EXPECT_EQ(hit, &window.dialog) << each.what;
        } else {
            ASSERT_NE(hit, nullptr) << each.what;
            EXPECT_EQ(hit->GetDlgCtrlID(), each.expectedId) << each.what;
        }
    }
}

TEST(HitTest, ControlsStandWhereTheirDialogUnitsSay) {
    TestWindow window;
    // The tile is 30 x 30 dialog units at (150, 50): base units 6 x 13, rounded.
    EXPECT_EQ(window.ClientRectOf(IDC_TEST_TILE), CRect(DialogUnitsToPixels(150, 50, 30, 30)));
    EXPECT_EQ(window.ClientRectOf(IDC_TEST_TILE), CRect(225, 81, 270, 130));
    // A static edge takes one pixel from each side of the client area.
    CRect tileClient;
    window.Item(IDC_TEST_TILE)->GetClientRect(&tileClient);
    EXPECT_EQ(tileClient, CRect(0, 0, 43, 47));
    // Screen and client coordinates agree with each other.
    POINT point{10, 20};
    window.dialog.ClientToScreen(&point);
    window.Item(IDC_TEST_TILE)->ScreenToClient(&point);
    EXPECT_EQ(point.x, 10 - 225 - 1);
    EXPECT_EQ(point.y, 20 - 81 - 1);
}

TEST(HitTest, TheCursorPositionIsThatOfTheClickBeingHandled) {
    TestWindow window;
    CRect tile;
    window.Item(IDC_TEST_TILE)->GetWindowRect(&tile);
    const POINT offCentre{tile.left + 5, tile.bottom - 4};
    window.session.ClickAt(offCentre);
    ASSERT_EQ(window.dialog.m_log, std::vector<std::string>{"Tile"});
    EXPECT_EQ(window.dialog.m_clickCursor.x, offCentre.x);
    EXPECT_EQ(window.dialog.m_clickCursor.y, offCentre.y);

    // A key press keeps the last position the mouse had, even outside the window.
    const POINT outside{tile.right + 400, tile.top};
    window.session.MoveMouseTo(outside);
    window.session.PressKey(VK_SPACE);  // the tile kept the focus from its click
    ASSERT_EQ(window.dialog.m_log.size(), 2u);
    EXPECT_EQ(window.dialog.m_clickCursor.x, outside.x);
    EXPECT_EQ(window.dialog.m_clickCursor.y, outside.y);
}

TEST(HitTest, DisabledAndHiddenControlsTakeNoClick) {
    TestWindow window;
    window.Item(IDC_TEST_TILE)->ModifyStyle(0, WS_DISABLED);
    window.session.Click(window.Item(IDC_TEST_TILE));
    const CRect hidden = window.ClientRectOf(IDC_TEST_TILE);
    window.Item(IDC_TEST_TILE)->ModifyStyle(WS_DISABLED, 0);
    window.Item(IDC_TEST_TILE)->ShowWindow(SW_HIDE);
    window.session.ClickClient(&window.dialog, hidden.CenterPoint());
    EXPECT_TRUE(window.dialog.m_log.empty());

    // A click on a radio button inside a group box reaches the radio button, not the box.
    window.session.Click(window.Item(IDC_TEST_THIRD_RADIO));
    EXPECT_EQ(window.dialog.m_log, std::vector<std::string>{"Radio 203"});
}
