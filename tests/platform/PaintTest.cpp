// Painting: the pixels of controls, the order in which windows paint and the menu bar.
#include <gtest/gtest.h>

#include <vector>

#include "PixelProbe.h"
#include "TestWindow.h"
#include "platform/graphics/Font.h"
#include "platform/windowing/MenuBar.h"
#include "tests/support/PresentedPixels.h"

namespace {

// Screenshot pixels are compared as ARGB words, so each expected COLORREF goes through Argb once
// here and the tests compare plain integers.
const std::uint32_t kFace = Argb(classic::kFace);
const std::uint32_t kBlack = Argb(RGB(0, 0, 0));
const std::uint32_t kNavy = Argb(classic::kSelection);

}  // namespace

TEST(Paint, PushButtonsHaveTheClassicFrames) {
    TestWindow window;
    const Image screen = window.session.Screenshot(&window.dialog);
    PixelProbe normal(screen, window.Item(IDCANCEL));
    const CRect& client = normal.Client();
    // The probe's (0, 0) is the control's top-left client pixel, so these three checks read the
    // raised frame from the outside in: highlight at the top-left, dark shadow on the outermost
    // bottom-right pixel and shadow one pixel further inside.
    EXPECT_EQ(normal.At(0, 0), Argb(classic::kHighlight));
    EXPECT_EQ(normal.At(client.right - 1, client.bottom - 1), Argb(classic::kDarkShadow));
    EXPECT_EQ(normal.At(client.right - 2, client.bottom - 2), Argb(classic::kShadow));
    EXPECT_EQ(normal.At(3, client.Height() / 2), kFace);
    EXPECT_GT(normal.Count(kBlack), 20);  // the caption

    // The default button has the extra black frame around it.
    PixelProbe defaultButton(screen, window.Item(IDOK));
    const CRect& defaultClient = defaultButton.Client();
    // The default button's outer frame lies on the client edge itself, so three corners of its
    // client rectangle must already be black.
    for (const POINT corner : {POINT{0, 0}, POINT{defaultClient.right - 1, 0}, POINT{0, defaultClient.bottom - 1}}) {
        EXPECT_EQ(defaultButton.At(corner.x, corner.y), kBlack);
    }

    // A disabled caption is embossed: grey over white, no black.
    PixelProbe disabled(screen, window.Item(IDC_TEST_DISABLED));
    // The inset of 3 pixels on every side leaves the frame out, so the grey, highlight and
    // zero-black counts come from the caption alone.
    const RECT inside{3, 3, disabled.Client().right - 3, disabled.Client().bottom - 3};
    EXPECT_GT(disabled.Count(inside, Argb(classic::kGrayText)), 20);
    EXPECT_GT(disabled.Count(inside, Argb(classic::kHighlight)), 20);
    EXPECT_EQ(disabled.Count(inside, kBlack), 0);
}

TEST(Paint, TheDefaultFrameFollowsTheFocusedPushButton) {
    TestWindow window;
    // Each call takes a new screenshot, so every check sees the painting that followed the latest
    // SetFocus; a black (0, 0) means the default frame is drawn.
    const auto framed = [&](int id) {
        return PixelProbe(window.session.Screenshot(&window.dialog), window.Item(id)).At(0, 0) == kBlack;
    };
    // With an edit focused no push button holds focus, so the frame goes back to the
    // BS_DEFPUSHBUTTON control, IDOK.
    window.Item(IDC_TEST_NAME)->SetFocus();
    EXPECT_TRUE(framed(IDOK));
    EXPECT_FALSE(framed(IDCANCEL));
    window.Item(IDCANCEL)->SetFocus();
    EXPECT_FALSE(framed(IDOK)) << "Enter now presses the focused button, and the frame says so";
    EXPECT_TRUE(framed(IDCANCEL));
    window.Item(IDC_TEST_NAME)->SetFocus();
    EXPECT_TRUE(framed(IDOK));
    EXPECT_FALSE(framed(IDCANCEL));
}

TEST(Paint, AFocusChangeRepaintsOnlyTheControlsWhoseLookChanges) {
    struct Move {
        const char* what;
        int from;
        int to;
        std::vector<int> repainted;
    };
    // The rows chain, each starting where the previous one ended, and every repainted list holds
    // the two focus controls plus IDOK only when the frame changes hands.
    const Move moves[] = {
        {"edit to push button: the default button hands over its frame", IDC_TEST_NAME, IDCANCEL,
         {IDC_TEST_NAME, IDCANCEL, IDOK}},
        {"push button to push button: the default button keeps its plain look", IDCANCEL, IDC_TEST_TILE,
         {IDCANCEL, IDC_TEST_TILE}},
        {"push button to edit: the default button takes its frame back", IDC_TEST_TILE, IDC_TEST_PASSWORD,
         {IDC_TEST_TILE, IDC_TEST_PASSWORD, IDOK}},
        {"edit to edit: no button is touched", IDC_TEST_PASSWORD, IDC_TEST_NAME, {IDC_TEST_PASSWORD, IDC_TEST_NAME}},
    };
    TestWindow window;
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        window.Item(move.from)->SetFocus();
        // Pumping before RecordPresents flushes the paints caused by the first SetFocus, so only
        // the move to 'to' is measured.
        window.session.Pump();
        window.session.Backend().RecordPresents();
        window.Item(move.to)->SetFocus();
        window.session.Pump();

        // Besides covering each listed control, the presents since RecordPresents may touch no
        // pixel outside them, so a repaint of any other control fails the row.
        const PresentedPixels presented(window.session.Backend(), &window.dialog);
        std::vector<CWnd*> repainted;
        for (const int id : move.repainted) {
            repainted.push_back(window.Item(id));
            EXPECT_TRUE(presented.Covers(window.Item(id))) << "control " << id;
        }
        EXPECT_EQ(presented.CountOutside(repainted), 0);
    }
}

TEST(Paint, TheProgressBarFillsItsShareInBlocksOrSmoothly) {
    TestWindow window;
    CRecordingProgress& progress = window.dialog.m_progress;
    progress.SetRange(0, 100);
    progress.SetPos(50);
    PixelProbe blocks(window.session.Screenshot(&window.dialog), &progress);
    const CRect& client = blocks.Client();
    const int middle = client.Height() / 2;
    // Half the bar is filled at 50 of 0..100; the left row stops 4 pixels short of the half and
    // the right row starts at three quarters. With a client 100 wide that is x 0..46, where more
    // than 23 pixels must be navy, and x 75..100, where none may be.
    const RECT leftHalf{0, middle, client.Width() / 2 - 4, middle + 1};
    // Whole blocks: the last one may reach a little past the half.
    const RECT rightHalf{client.Width() * 3 / 4, middle, client.right, middle + 1};
    EXPECT_GT(blocks.Count(leftHalf, kNavy), (leftHalf.right - leftHalf.left) / 2);
    EXPECT_GT(blocks.Count(leftHalf, kFace), 2);  // the gaps between blocks
    EXPECT_EQ(blocks.Count(rightHalf, kNavy), 0);

    // PBS_SMOOTH is set after the first screenshot, and the new screenshot must draw the same
    // share without gaps.
    progress.ModifyStyle(0, PBS_SMOOTH);
    PixelProbe smooth(window.session.Screenshot(&window.dialog), &progress);
    // Starting at 2 keeps the bar's edge out of the row; every pixel from there up to 2 short of
    // the half must be navy.
    const RECT barRow{2, middle, client.Width() / 2 - 2, middle + 1};
    EXPECT_EQ(smooth.Count(barRow, kNavy), barRow.right - barRow.left);
    EXPECT_EQ(smooth.Count(rightHalf, kNavy), 0);
}

TEST(Paint, HiddenWindowsAreNotPaintedAndChildrenPaintOverTheirParent) {
    TestWindow window;
    // The button's rectangle is taken in dialog client coordinates before it is hidden, because
    // the test then checks that every pixel of that area shows the dialog face.
    CRect cancel;
    window.Item(IDCANCEL)->GetWindowRect(&cancel);
    window.dialog.ScreenToClient(&cancel);
    window.Item(IDCANCEL)->ShowWindow(SW_HIDE);
    PixelProbe hidden(window.session.Screenshot(&window.dialog), &window.dialog);
    EXPECT_EQ(hidden.Count(cancel, kFace), cancel.Width() * cancel.Height());

    // A full repaint of the dialog erases its background, and the buttons come back on top.
    window.Item(IDCANCEL)->ShowWindow(SW_SHOW);
    // Invalidate(TRUE) asks for the background to be erased too, so the OK button's black frame
    // and caption only show if children are painted after their parent.
    window.dialog.Invalidate(TRUE);
    PixelProbe repainted(window.session.Screenshot(&window.dialog), window.Item(IDOK));
    EXPECT_EQ(repainted.At(0, 0), kBlack);
    EXPECT_GT(repainted.Count(kBlack), 40);
}

TEST(Paint, AControlNestedDeeperThanTheDialogsChildrenRepaintsWhenItChanges) {
    // Painting walks only the branches that want it; a change two levels down must still be reached.
    TestWindow window;
    CWnd frame;
    // The label is a child of this static frame, two levels below the dialog, and starts with
    // empty text so it has no black pixels.
    ASSERT_TRUE(frame.CreateControl("Static", "", WS_CHILD | WS_VISIBLE, RECT{10, 200, 150, 240}, &window.dialog, 901));
    CWnd label;
    ASSERT_TRUE(label.CreateControl("Static", "", WS_CHILD | WS_VISIBLE, RECT{5, 5, 135, 35}, &frame, 902));
    const auto blackPixels = [&] {
        return PixelProbe(window.session.Screenshot(&window.dialog), &label).Count(kBlack);
    };
    EXPECT_EQ(blackPixels(), 0);
    label.SetWindowText("Label");
    EXPECT_GT(blackPixels(), 20);
}

TEST(Paint, TheMenuBarStandsAboveTheClientAreaInTheSameFramebuffer) {
    TestWindow window;
    // The client origin sits exactly one bar height down, so the screenshot is that much taller
    // than the client area.
    EXPECT_EQ(window_system::ClientOriginInFramebuffer(*window.dialog.m_hWnd).y, menu_bar::BarHeight());
    const Image screen = window.session.Screenshot(&window.dialog);
    CRect client;
    window.dialog.GetClientRect(&client);
    EXPECT_EQ(screen.Height(), client.Height() + menu_bar::BarHeight());
    const RECT game = menu_bar::ItemRect(*window.dialog.m_hWnd, 0);
    int dark = 0;
    // The item rectangle is in screenshot coordinates, so pixels are read directly; a PixelProbe
    // would add the client origin and miss the bar.
    for (int y = game.top; y < game.bottom; ++y) {
        for (int x = game.left; x < game.right; ++x) {
            dark += screen.Pixel(x, y) == kBlack ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 10);  // "Игра" is written there
    const RECT icon = menu_bar::IconRect(*window.dialog.m_hWnd);
    EXPECT_EQ(icon.right - icon.left, 16);
    // The 16-pixel icon's centre must differ from the face colour, so something is drawn there.
    EXPECT_NE(screen.Pixel(icon.left + 8, icon.top + 8), kFace);
}

TEST(Paint, AMessageBoxShowsItsIconAndText) {
    TestWindow window;
    Image box;
    // The handler is registered before AfxMessageBox, which runs its own modal loop; it takes the
    // screenshot and presses OK so that the call returns.
    window.session.WhenModal([&](ModalWindow& modal) {
        box = window.session.Screenshot(modal.Wnd());
        modal.Press("OK");
    });
    AfxMessageBox(CString("Внимание"));
    // An empty image would mean the handler never ran.
    ASSERT_FALSE(box.IsEmpty());
    int yellow = 0;
    int black = 0;
    for (int y = 0; y < box.Height(); ++y) {
        for (int x = 0; x < box.Width(); ++x) {
            yellow += box.Pixel(x, y) == Argb(RGB(255, 255, 0)) ? 1 : 0;
            black += box.Pixel(x, y) == kBlack ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 100);  // the exclamation triangle
    EXPECT_GT(black, 50);    // the text, the icon's mark and the OK button's caption
}
