// The real Windows backend when a window goes to a monitor of another density: WM_DPICHANGED lays
// the window out again at the new factor, and the window's client area takes the size of its new
// framebuffer at the place the system suggested, one pixel for one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "NativeWindowProbe.h"
#include "platform/backend/win32/Win32Backend.h"
#include "platform/base/Resources.h"
#include "platform/base/Scale.h"
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CWinApp.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// A small captioned dialog of its own, so that it fits at 1.5 whatever screen wine reports
// (1024 x 768 in a prefix that has not met an X server yet).
constexpr UINT kDialogId = 9001;
constexpr int kWidthUnits = 200;
constexpr int kHeightUnits = 120;
const DialogItemTemplate kItems[] = {
    {IDOK, ControlClass::Button, "OK", 75, 95, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const DialogTemplate kDialogs[] = {
    {kDialogId, "Density", 0, 0, kWidthUnits, kHeightUnits, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0,
     kItems},
};
const ResourceTable kResources{kDialogs, {}, {}, {}, {}, {}};

void Pump() {
    while (WindowSystem::Current().ProcessPending()) {
    }
}

// The window at factor 1, then WM_DPICHANGED to 144 dots per inch: its size and its icons.
void Check(CDialog& dialog, void* window) {
    ASSERT_NE(window, nullptr);
    const Image& framebuffer = dialog.m_hWnd->top->framebuffer;
    const int widthAtOne = framebuffer.Width();
    const int heightAtOne = framebuffer.Height();
    NativeBox client = ClientArea(window);
    ASSERT_EQ(client.right, widthAtOne);
    ASSERT_EQ(SmallIconWidth(window), 16);
    ASSERT_EQ(client.bottom, heightAtOne);

    const NativeBox outer = OuterRectangle(window);
    const NativeBox suggested{40, 30, 40 + (outer.right - outer.left) * 3 / 2, 30 + (outer.bottom - outer.top) * 3 / 2};
    SendDpiChanged(window, 144, suggested);
    Pump();

    EXPECT_EQ(scale::Factor(), 1.5);
    // Laid out again: the template's size at 1.5, about one and a half times the old one (the
    // base units are whole pixels, 9 x 20 against 6 x 13).
    const RECT laidOut = DialogUnitsToPixels(0, 0, kWidthUnits, kHeightUnits);
    EXPECT_EQ(framebuffer.Width(), laidOut.right);
    EXPECT_EQ(framebuffer.Height(), laidOut.bottom);
    EXPECT_NEAR(framebuffer.Width(), widthAtOne * 1.5, widthAtOne * 0.05);
    EXPECT_NEAR(framebuffer.Height(), heightAtOne * 1.5, heightAtOne * 0.05);
    client = ClientArea(window);
    EXPECT_EQ(client.right, framebuffer.Width());
    EXPECT_EQ(client.bottom, framebuffer.Height());
    const NativeBox moved = OuterRectangle(window);
    EXPECT_EQ(moved.left, suggested.left);
    EXPECT_EQ(moved.top, suggested.top);
    // The caption's icon is the resource's picture for 144 dots per inch, not the 16-pixel one.
    EXPECT_EQ(SmallIconWidth(window), 24);
}

}  // namespace

TEST(Win32DensityChange, WmDpiChangedGivesTheWindowTheClientSizeOfItsNewFramebuffer) {
    std::string error;
    std::unique_ptr<Win32Backend> backend = Win32Backend::Open(BackendOptions{"pyatnashki-test", std::nullopt}, error);
    ASSERT_NE(backend, nullptr) << error;
    if (backend->ScaleFactor() != 1.0) {
        GTEST_SKIP() << "the desktop is not at 96 dots per inch";
    }
    AfxSetBackend(std::move(backend));
    AddResourceTable(kResources);
    bool noDisplay = false;
    {
        // A captioned window of a template: the one the factor is fitted to here.
        CDialog dialog(kDialogId);
        ASSERT_TRUE(dialog.Create(kDialogId));
        // An icon, as the game gives its main window: Windows shows the program's own instead.
        Image icon(32, 32);
        dialog.SetIcon(&icon, TRUE);
        dialog.ShowWindow(SW_SHOW);
        Pump();
        void* window = FindOwnWindow("Density");
        noDisplay = window == nullptr && std::getenv("PYATNASHKI_REAL_WINDOWS") == nullptr;
        if (!noDisplay) {
            Check(dialog, window);
        }
        dialog.DestroyWindow();
    }
    AfxSetBackend(nullptr);
    RemoveResourceTable(kResources);
    if (noDisplay) {
        GTEST_SKIP() << "no real window without an X server under wine; the run on Xvfb shows them";
    }
}

