// pyatnashki-sample: draws a dialog with every kind of control on the headless backend and
// saves it as a PNG, framed as a classic window manager frames a dialog.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/classlib/CBitmapButton.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/DC.h"
#include "platform/classlib/CDialog.h"
#include "platform/graphics/Font.h"
#include "platform/base/Png.h"
#include "platform/classlib/CProgressCtrl.h"
#include "platform/base/Resources.h"
#include "platform/classlib/CWinApp.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowSystem.h"
#include "res/GameResources.h"

namespace {

// The dialog and menu identifiers are defined in kSampleResources below.
constexpr UINT kDialogId = 8001;
constexpr UINT kMenuId = 8002;
constexpr UINT kPieceBitmap = 131;     // a piece of the game's first picture
constexpr UINT kOkUpBitmap = 174;      // the name prompt's picture buttons
constexpr UINT kOkDownBitmap = 175;
constexpr UINT kWindowIcon = 147;
// These are control identifiers that OnInitDialog fetches with GetDlgItem and casts without a
// check, so each must stay on an item of the matching class in kItems.
constexpr int kPictureButton = 120;
constexpr int kNameEdit = 130;
constexpr int kBlocks = 140;
constexpr int kSmooth = 141;
constexpr int kOwnerDrawn = 150;

constexpr DWORD kTab = WS_TABSTOP;

// Positions and sizes are in dialog units. WS_GROUP on the first radio button starts the group
// that the next two join, and items with -1 are never looked up by identifier. The black frame
// sits 3 units outside the bitmap picture on every side (165 to 207 around 168 to 204), and the
// four 30-unit buttons touch to form a 2 by 2 grid.
const DialogItemTemplate kItems[] = {
    {301, ControlClass::Button, "  Обычный", 16, 19, 80, 10, BS_AUTORADIOBUTTON | WS_GROUP, 0, 0},
    {302, ControlClass::Button, "  Замок", 16, 31, 80, 10, BS_AUTORADIOBUTTON, 0, 0},
    {303, ControlClass::Button, "  Эльф", 16, 43, 80, 10, BS_AUTORADIOBUTTON, 0, 0},
    {-1, ControlClass::Button, "Режим игры:", 7, 7, 150, 52, BS_GROUPBOX, 0, 0},
    {-1, ControlClass::Static, "Имя игрока:", 7, 65, 70, 8, SS_LEFT, 0, 0},
    {kNameEdit, ControlClass::Edit, "Вася Пупкин", 7, 75, 150, 14, WS_BORDER | ES_AUTOHSCROLL | kTab, 0, 0},
    {-1, ControlClass::Static, "Пароль:", 7, 93, 70, 8, SS_LEFT, 0, 0},
    {131, ControlClass::Edit, "секрет", 7, 103, 150, 14, WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL | kTab, 0, 0},
    {-1, ControlClass::Static, "Рекорд установил:", 7, 121, 90, 8, SS_LEFT, 0, 0},
    {132, ControlClass::Edit, "Маша — 42 с, 97 ходов", 7, 131, 150, 14, WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 0, 0},
    {-1, ControlClass::Static, "Прогресс:", 7, 151, 60, 8, SS_LEFT, 0, 0},
    {kBlocks, ControlClass::ProgressBar, "", 7, 161, 150, 12, 0, 0, 0},
    {kSmooth, ControlClass::ProgressBar, "", 7, 177, 150, 14, WS_BORDER | PBS_SMOOTH, WS_EX_STATICEDGE, 0},
    {-1, ControlClass::Static, "", 168, 7, 36, 38, SS_BITMAP, WS_EX_CLIENTEDGE, kPieceBitmap},
    {-1, ControlClass::Static, "", 165, 4, 42, 44, SS_BLACKFRAME, 0, 0},
    {kPictureButton, ControlClass::Button, "Картинка", 213, 7, 30, 30, BS_BITMAP | kTab, WS_EX_STATICEDGE, 0},
    {121, ControlClass::Button, "7", 243, 7, 30, 30, kTab, WS_EX_STATICEDGE, 0},
    {122, ControlClass::Button, "", 213, 37, 30, 30, kTab, WS_EX_STATICEDGE, 0},
    {123, ControlClass::Button, "15", 243, 37, 30, 30, kTab, WS_EX_STATICEDGE, 0},
    {-1, ControlClass::Static, "Текст по центру\nв две строки, а эта\nстрока переносится по словам", 165, 75, 108, 34,
     SS_CENTER, 0, 0},
    {IDOK, ControlClass::Button, "Начать игру", 282, 7, 70, 16, BS_DEFPUSHBUTTON | kTab, 0, 0},
    {IDCANCEL, ControlClass::Button, "Выход", 282, 27, 70, 16, kTab, 0, 0},
    {-1, ControlClass::Button, "Автосборка", 282, 47, 70, 16, BS_FLAT | kTab, 0, 0},
    {-1, ControlClass::Button, "Недоступна", 282, 67, 70, 16, WS_DISABLED | kTab, 0, 0},
    {-1, ControlClass::Button, "Плоская", 282, 87, 70, 16, BS_FLAT | WS_DISABLED | kTab, 0, 0},
};

// One modal dialog of 360 by 200 units, which pulls in the menu kMenuId and the controls of
// kItems.
const DialogTemplate kDialogs[] = {
    {kDialogId, "Пятнашки: все элементы", 0, 0, 360, 200, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,
     kMenuId, kItems},
};

const MenuTemplateItem kMenuItems[] = {
    {0, "Игра", 0, MF_POPUP},
    {1, "Старт\\Рестарт\tF2", 40001, 0},
    {0, "Настройки", 0, MF_POPUP},
    {1, "Сменить имя", 40002, 0},
    {0, "?", 0, MF_POPUP},
    {1, "О программе...", 40003, 0},
};
// Only dialogs and menus are filled in; the other tables stay empty.
const MenuTemplate kMenus[] = {{kMenuId, kMenuItems}};
const ResourceTable kSampleResources{kDialogs, kMenus, {}, {}, {}, {}};

// The sample dialog: its picture controls get their pictures once the window exists.
class CSampleDialog : public CDialog {
public:
    CSampleDialog() : CDialog(kDialogId) {}

protected:
    // Runs once the template's controls exist, so the pictures, progress positions and the
    // run-time button can be applied to them here.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // TRUE sets the large icon.
        SetIcon(LoadIconResource(kWindowIcon), TRUE);
        CheckRadio();
        m_piece.LoadBitmap(kPieceBitmap);
        static_cast<CButton*>(GetDlgItem(kPictureButton))->SetBitmap(m_piece);
        // Setting blocks to 60 and smooth to 35 leaves both progress styles part-filled.
        static_cast<CProgressCtrl*>(GetDlgItem(kBlocks))->SetPos(60);
        static_cast<CProgressCtrl*>(GetDlgItem(kSmooth))->SetPos(35);
        // An owner-drawn picture button, made at run time as the name prompt makes its own.
        const RECT corner = DialogUnitsToPixels(165, 118, 0, 0);
        // The rectangle starts empty at the converted corner, and SizeToContent below widens it to
        // the loaded bitmap, so LoadBitmaps must come first.
        m_pictureButton.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                               RECT{corner.left, corner.top, corner.left, corner.top}, this, kOwnerDrawn);
        m_pictureButton.LoadBitmaps(kOkUpBitmap, kOkDownBitmap);
        m_pictureButton.SizeToContent();
        // The focus in the name field, with the caret after the name.
        CWnd* name = GetDlgItem(kNameEdit);
        name->SetFocus();
        // The selection's start and end both equal the text length, which puts the caret after the
        // last character with nothing selected.
        name->SendMessage(EM_SETSEL, static_cast<WPARAM>(name->GetWindowTextLength()), name->GetWindowTextLength());
        // FALSE reports that focus was set here, so the default focus does not move it off the
        // name field.
        return FALSE;
    }

private:
    void CheckRadio() { static_cast<CButton*>(GetDlgItem(301))->SetCheck(BST_CHECKED); }

    // Holds the piece bitmap given to the picture button for the dialog's lifetime.
    CBitmap m_piece;
    CBitmapButton m_pictureButton;
};

// The frame a classic window manager puts around a dialog: raised edges and an active title
// bar fading from navy to light blue, with the close box.
Image Framed(const Image& client, const std::string& utf8Title) {
    // The two nested 3D rectangles below take the outer two pixels, and the third pixel stays in
    // the face colour.
    constexpr int kBorder = 3;
    constexpr int kTitle = 18;
    const int width = client.Width() + 2 * kBorder;
    // The extra 1 is a face-coloured row between the title bar and the client, which is drawn at
    // kBorder + kTitle + 1.
    const int height = client.Height() + 2 * kBorder + kTitle + 1;
    Image framed(width, height, ArgbFromColorref(classic::kFace));
    CDC dc(&framed, POINT{0, 0}, RECT{0, 0, width, height});
    dc.Draw3dRect(RECT{0, 0, width, height}, classic::kFace, classic::kDarkShadow);
    dc.Draw3dRect(RECT{1, 1, width - 1, height - 1}, classic::kHighlight, classic::kShadow);
    const RECT title{kBorder, kBorder, width - kBorder, kBorder + kTitle};
    for (int x = title.left; x < title.right; ++x) {
        // step runs from 0 to just under 256 across the bar. On a 100-pixel bar, x 50 from the
        // left gives step 128 and colour (88, 119, 173), halfway from (10, 36, 106) to (166, 202,
        // 240). The last column reaches only step 253.
        const int step = (x - title.left) * 256 / (title.right - title.left);
        const COLORREF colour = RGB(10 + (166 - 10) * step / 256, 36 + (202 - 36) * step / 256, 106 + (240 - 106) * step / 256);
        dc.VerticalLine(x, title.top, title.bottom, colour);
    }
    dc.SelectFont(&Font::DefaultBold());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    const CString caption(utf8Title);
    // Centres the font height in the 18-pixel bar; when the difference is odd, the extra pixel
    // goes below the text.
    dc.TextOut(title.left + 4, title.top + (kTitle - Font::DefaultBold().Height()) / 2, caption);
    // The close box: a small raised button with a cross.
    const RECT close{title.right - 18, title.top + 2, title.right - 2, title.top + 16};
    const RECT inside = classic::DrawPushButtonFrame(dc, close, classic::Pressed::No, classic::Default::No,
                                                     classic::Flat::No);
    const int left = inside.left + 2;
    const int top = inside.top + 1;
    // Two diagonals of 7 rows each; the thickness loop doubles every pixel to the right, so the
    // cross spans 8 columns.
    for (int step = 0; step < 7; ++step) {
        for (int thickness = 0; thickness < 2; ++thickness) {
            dc.SetPixel(left + step + thickness, top + step, RGB(0, 0, 0));
            dc.SetPixel(left + 6 - step + thickness, top + step, RGB(0, 0, 0));
        }
    }
    // The client goes on last, under the title bar and its one-row gap, inside the borders.
    dc.DrawImage(kBorder, kBorder + kTitle + 1, &client);
    return framed;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", arguments[0]);
        return 2;
    }
    // The backend is handed to the framework, but the raw pointer is kept to read the dialog's
    // surface after drawing; it is used only before AfxSetBackend(nullptr) replaces the backend.
    auto backend = std::make_unique<HeadlessBackend>();
    HeadlessBackend* screen = backend.get();
    AfxSetBackend(std::move(backend));
    AfxSetExecutablePath(arguments[0]);
    // The game's resources supply the piece, button and icon bitmaps, and the sample table adds
    // the dialog and menu.
    AddResourceTable(GameResources());
    AddResourceTable(kSampleResources);
    CWinApp application;
    int exitCode = 1;
    {
        CSampleDialog dialog;
        application.m_pMainWnd = &dialog;
        dialog.BeginModal();
        // Drains every pending message so the dialog is fully painted before its surface is read.
        while (WindowSystem::Current().ProcessPending()) {
        }
        const HeadlessBackend::Surface* surface = screen->FindSurface(dialog.m_hWnd->top->surface);
        // If there is no surface or the PNG cannot be written, the run prints the message below
        // and keeps exit code 1; the frame caption is the surface's title.
        if (surface != nullptr && SavePng(Framed(surface->image, surface->description.title), arguments[1])) {
            exitCode = 0;
        } else {
            std::fprintf(stderr, "%s: cannot write %s\n", arguments[0], arguments[1]);
        }
        application.m_pMainWnd = nullptr;
    }
    AfxSetBackend(nullptr);
    return exitCode;
}
