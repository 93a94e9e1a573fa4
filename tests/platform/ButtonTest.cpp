// Buttons: when a click counts, the Space key, radio groups, owner-drawn picture buttons and
// buttons that show an image.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "TestWindow.h"
#include "platform/classlib/CBitmapButton.h"

using ::testing::ElementsAre;

namespace {

// The window rectangle is in screen coordinates, the same ones the backend's mouse calls take.
POINT CentreOnScreen(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    return rect.CenterPoint();
}

}  // namespace

// The pushed state follows the pointer, and only a release over the button clicks.
TEST(Button, AClickCountsOnlyWhenReleasedOverTheButton) {
    TestWindow window;
    HeadlessBackend& backend = window.session.Backend();
    auto* tile = static_cast<CButton*>(window.Item(IDC_TEST_TILE));
    const POINT centre = CentreOnScreen(tile);
    // 200 pixels right of the centre lies outside the tile.
    const POINT away{centre.x + 200, centre.y};

    backend.MoveMouse(centre);
    backend.PressMouse(centre);
    // Pump delivers the queued input, so the state below reflects the press.
    window.session.Pump();
    EXPECT_NE(tile->GetState() & BST_PUSHED, 0u);
    window.session.MoveMouseTo(away);
    EXPECT_EQ(tile->GetState() & BST_PUSHED, 0u);
    backend.ReleaseMouse(away);
    window.session.Pump();
    // The dialog logs each click by name, so an empty log means no click.
    EXPECT_TRUE(window.dialog.m_log.empty());

    // Leaving and coming back before the release still clicks.
    backend.PressMouse(centre);
    // No pump between these calls: the events queue and the pump at the end delivers them in
    // order, with the pointer back over the tile at the release.
    backend.MoveMouse(away);
    backend.MoveMouse(centre);
    backend.ReleaseMouse(centre);
    window.session.Pump();
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Tile"));
    EXPECT_EQ(tile->GetState() & BST_PUSHED, 0u);
}

TEST(Button, ItsStaticEdgeTakesNoPressButStillBelongsToIt) {
    TestWindow window;
    auto* tile = static_cast<CButton*>(window.Item(IDC_TEST_TILE));
    CRect rect;
    tile->GetWindowRect(&rect);
    const POINT centre = rect.CenterPoint();
    // Each side's one-pixel edge, and the first pixel inside it for contrast.
    const POINT edges[] = {{rect.left, centre.y}, {rect.right - 1, centre.y}, {centre.x, rect.top}, {centre.x, rect.bottom - 1}};
    HeadlessBackend& backend = window.session.Backend();
    // For each edge pixel, a press neither pushes nor focuses the tile, yet the dialog's hit test
    // still returns the tile there.
    for (const POINT& edge : edges) {
        backend.MoveMouse(edge);
        backend.PressMouse(edge);
        window.session.Pump();
        EXPECT_EQ(tile->GetState() & (BST_PUSHED | BST_FOCUS), 0u) << edge.x << "," << edge.y;
        backend.ReleaseMouse(edge);
        window.session.Pump();
        POINT client = edge;
        // ChildWindowFromPoint takes dialog client coordinates, so the screen point is converted
        // first.
        window.dialog.ScreenToClient(&client);
        EXPECT_EQ(window.dialog.ChildWindowFromPoint(client), tile) << edge.x << "," << edge.y;
    }
    EXPECT_TRUE(window.dialog.m_log.empty());

    // One pixel inside the top-left corner is past the edge and clicks.
    window.session.ClickAt(POINT{rect.left + 1, rect.top + 1});
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Tile"));
}

TEST(Button, AClickTakesTheFocusAndSpaceClicksTheFocusedButton) {
    TestWindow window;
    window.session.Click(window.Item(IDC_TEST_TILE));
    EXPECT_EQ(CWnd::GetFocus(), window.Item(IDC_TEST_TILE));
    window.session.PressKey(VK_SPACE);
    // One entry from the mouse click, one from Space on the button that click focused.
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Tile", "Tile"));
}

TEST(Button, AutoRadioButtonsCheckThemselvesAndClearTheirGroup) {
    TestWindow window;
    // Puts the dialog's data into the controls, which checks the second radio.
    window.dialog.UpdateData(FALSE);  // the second one starts checked
    window.session.Click(window.Item(IDC_TEST_THIRD_RADIO));
    // A second click on the already checked radio logs again and leaves it checked.
    window.session.Click(window.Item(IDC_TEST_THIRD_RADIO));
    std::vector<int> checks;
    for (int id : {IDC_TEST_FIRST_RADIO, IDC_TEST_SECOND_RADIO, IDC_TEST_THIRD_RADIO}) {
        checks.push_back(static_cast<CButton*>(window.Item(id))->GetCheck());
    }
    EXPECT_THAT(checks, ElementsAre(BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED));
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Radio 203", "Radio 203"));
}

TEST(Button, AnOwnerDrawnPictureButtonDrawsItsPictureForEachState) {
    TestWindow window;
    CBitmapButton picture;
    // Created with zero width and height; SizeToContent below gives it the bitmap's size.
    ASSERT_TRUE(picture.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, RECT{10, 244, 10, 244},
                               &window.dialog, IDC_TEST_PICTURE));
    // Red is shown while up, green while pressed.
    ASSERT_TRUE(picture.LoadBitmaps(IDB_TEST_RED, IDB_TEST_GREEN));
    picture.SizeToContent();
    CRect rect;
    picture.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, kTestBitmapWidth, kTestBitmapHeight));

    const auto red = Argb(RGB(255, 0, 0));
    const auto green = Argb(RGB(0, 255, 0));
    const int area = kTestBitmapWidth * kTestBitmapHeight;
    // Every pixel of the client area is the up picture.
    EXPECT_EQ(PixelProbe(window.session.Screenshot(&window.dialog), &picture).Count(red), area);
    window.session.Backend().PressMouse(CentreOnScreen(&picture));
    window.session.Pump();
    EXPECT_EQ(PixelProbe(window.session.Screenshot(&window.dialog), &picture).Count(green), area);
    window.session.Backend().ReleaseMouse(CentreOnScreen(&picture));
    // After the release the up picture returns and exactly one click is logged.
    window.session.Pump();
    EXPECT_EQ(PixelProbe(window.session.Screenshot(&window.dialog), &picture).Count(red), area);
    EXPECT_THAT(window.dialog.m_log, ElementsAre("Picture"));
}

TEST(Button, TheBitmapStyleShowsTheImageCentredUnderTheFrameInsteadOfTheCaption) {
    TestWindow window;
    auto* tile = static_cast<CButton*>(window.Item(IDC_TEST_TILE));
    const std::uint32_t blue = 0xFF2040C0;
    Image small(10, 10, blue);
    Image large(200, 200, blue);
    const auto black = Argb(RGB(0, 0, 0));

    // An image set on a button in text style stays attached but is not shown.
    EXPECT_EQ(tile->SetBitmap(&small), nullptr);
    PixelProbe textStyle(window.session.Screenshot(&window.dialog), tile);
    EXPECT_EQ(textStyle.Count(blue), 0);
    EXPECT_GT(textStyle.Count(black), 0);  // the caption "7"

    // Adding the bitmap style alone switches the look to the image already attached.
    tile->ModifyStyle(0, BS_BITMAP);
    PixelProbe smallImage(window.session.Screenshot(&window.dialog), tile);
    // 100 blue pixels: the whole 10 by 10 image, none of it clipped.
    EXPECT_EQ(smallImage.Count(blue), 100);
    const CRect& client = smallImage.Client();
    EXPECT_EQ(smallImage.At((client.Width() - 10) / 2, (client.Height() - 10) / 2), blue);
    EXPECT_EQ(smallImage.Count(black), 0);

    // A larger image is clipped: the 3-D frame stays on top of it.
    EXPECT_EQ(tile->SetBitmap(&large), &small);
    EXPECT_EQ(tile->GetBitmap(), &large);
    PixelProbe largeImage(window.session.Screenshot(&window.dialog), tile);
    // The frame keeps its colours at the corners: highlight at top left, dark shadow at bottom
    // right.
    EXPECT_EQ(largeImage.At(0, 0), Argb(classic::kHighlight));
    EXPECT_EQ(largeImage.At(client.right - 1, client.bottom - 1), Argb(classic::kDarkShadow));
    EXPECT_EQ(largeImage.At(client.Width() / 2, client.Height() / 2), blue);

    // Taking the style away brings the caption back and hides the image.
    tile->ModifyStyle(BS_BITMAP, 0);
    PixelProbe textAgain(window.session.Screenshot(&window.dialog), tile);
    EXPECT_EQ(textAgain.Count(blue), 0);
    EXPECT_GT(textAgain.Count(black), 0);
}

TEST(Button, SetButtonStyleChangesTheTypeAndItsLook) {
    TestWindow window;
    auto* tile = static_cast<CButton*>(window.Item(IDC_TEST_TILE));
    // With the focus elsewhere, the black frame below can only come from the new style.
    window.Item(IDC_TEST_NAME)->SetFocus();  // a focused push button would wear the default frame anyway
    const auto black = Argb(RGB(0, 0, 0));
    EXPECT_NE(PixelProbe(window.session.Screenshot(&window.dialog), tile).At(0, 0), black);
    // TRUE redraws the button at once, so the next screenshot shows the new look.
    tile->SetButtonStyle(BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(tile->GetButtonStyle() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // Changing the type keeps the tab stop and visibility styles.
    EXPECT_EQ(tile->GetStyle() & (WS_TABSTOP | WS_VISIBLE), WS_TABSTOP | WS_VISIBLE);
    EXPECT_EQ(PixelProbe(window.session.Screenshot(&window.dialog), tile).At(0, 0), black);
}
