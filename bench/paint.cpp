// Benchmarks of painting: a full repaint of a 620 x 600 dialog with every control kind, and
// the repaint that follows a caption change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/classlib/CButton.h"
#include "platform/classlib/CDialog.h"
#include "platform/base/Resources.h"
#include "platform/classlib/CStatic.h"
#include "platform/classlib/CWinApp.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// Resource identifiers: the dialog template and the menu it names are found in kTable through
// these.
constexpr UINT kDialogId = 7001;
constexpr UINT kMenuId = 7002;
// Tiles take the identifiers 100 to 115 in board order; the last one has an empty caption.
constexpr int kFirstTile = 100;
constexpr int kPicture = 200;
constexpr int kPreview = 201;

// 413 x 369 dialog units are 620 x 600 pixels.
const DialogItemTemplate kItems[] = {
    {kFirstTile + 0, ControlClass::Button, "1", 7, 7, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 1, ControlClass::Button, "2", 37, 7, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 2, ControlClass::Button, "3", 67, 7, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 3, ControlClass::Button, "4", 97, 7, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 4, ControlClass::Button, "5", 7, 37, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 5, ControlClass::Button, "6", 37, 37, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 6, ControlClass::Button, "7", 67, 37, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 7, ControlClass::Button, "8", 97, 37, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 8, ControlClass::Button, "9", 7, 67, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 9, ControlClass::Button, "10", 37, 67, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 10, ControlClass::Button, "11", 67, 67, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 11, ControlClass::Button, "12", 97, 67, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 12, ControlClass::Button, "13", 7, 97, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 13, ControlClass::Button, "14", 37, 97, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 14, ControlClass::Button, "15", 67, 97, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {kFirstTile + 15, ControlClass::Button, "", 97, 97, 30, 30, WS_TABSTOP, WS_EX_STATICEDGE, 0},
    {IDOK, ControlClass::Button, "Начать игру", 291, 7, 92, 21, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 0},
    {IDCANCEL, ControlClass::Button, "Выход", 291, 81, 90, 16, WS_TABSTOP, 0, 0},
    {301, ControlClass::Button, "  Обычный", 202, 57, 45, 10, BS_AUTORADIOBUTTON | WS_GROUP, 0, 0},
    {302, ControlClass::Button, "  Замок", 202, 67, 38, 12, BS_AUTORADIOBUTTON, 0, 0},
    {303, ControlClass::Button, "  Эльф", 202, 79, 38, 11, BS_AUTORADIOBUTTON, 0, 0},
    {kPreview, ControlClass::Button, "Картинка", 263, 218, 143, 138, BS_BITMAP | WS_TABSTOP, WS_EX_CLIENTEDGE, 0},
    {-1, ControlClass::Static, "", 194, 52, 61, 45, SS_BLACKFRAME, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE, 0},
    {304, ControlClass::Button, "Автосборка", 37, 277, 60, 22, BS_FLAT | WS_TABSTOP | WS_DISABLED, 0, 0},
    {305, ControlClass::Edit, "секрет", 15, 313, 90, 16, WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 0, 0},
    {306, ControlClass::Button, "OK!", 37, 332, 43, 17, WS_TABSTOP, 0, 0},
    {-1, ControlClass::Static, "Введите пароль", 15, 305, 90, 8, SS_LEFT, 0, 0},
    {307, ControlClass::ProgressBar, "", 15, 165, 120, 19, WS_BORDER, WS_EX_STATICEDGE, 0},
    {-1, ControlClass::Static, "Прогресс:", 19, 153, 78, 10, SS_LEFT, 0, 0},
    {308, ControlClass::Button, "Взлом", 7, 265, 110, 91, BS_GROUPBOX, WS_EX_TRANSPARENT, 0},
    {309, ControlClass::Edit, "Рекордсмен Вася за 42 с", 202, 158, 158, 14, WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 0, 0},
    {-1, ControlClass::Static, "Рекорд установил:", 202, 147, 89, 8, SS_LEFT, 0, 0},
    {310, ControlClass::Static, "Текст по центру,\nв две строки", 150, 360, 120, 20, SS_CENTER, 0, 0},
    {kPicture, ControlClass::Static, "", 300, 300, 40, 40, SS_BITMAP, 0, 0},
    {-1, ControlClass::Button, "Режим игры:", 185, 37, 78, 68, BS_GROUPBOX, 0, 0},
};

// The dialog's template: its identifier, caption, size of 413 x 369 units, style, menu kMenuId and
// the controls in kItems.
const DialogTemplate kDialogs[] = {
    {kDialogId, "Проба рисования", 0, 0, 413, 369, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, kMenuId,
     kItems},
};

// Two MF_POPUP entries at 0, each followed by one entry at 1 that carries a command identifier.
const MenuTemplateItem kMenuItems[] = {
    {0, "Игра", 0, MF_POPUP},
    {1, "Старт\tF2", 40001, 0},
    {0, "?", 0, MF_POPUP},
    {1, "О программе...", 40002, 0},
};
const MenuTemplate kMenus[] = {{kMenuId, kMenuItems}};
// Only dialogs and menus are supplied; the other four tables are empty.
const ResourceTable kTable{kDialogs, kMenus, {}, {}, {}, {}};

// A picture of stripes, as the game's tiles and preview show pictures.
Image StripedPicture(int width, int height) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alternates every 8 pixels in both directions: (9, 0) gives 1 + 0, which is odd, so
            // blue 0xFF3060A0, while (0, 0) gives yellow.
            picture.SetPixel(x, y, ((x / 8 + y / 8) % 2) != 0 ? 0xFF3060A0u : 0xFFE0C040u);
        }
    }
    return picture;
}

// The window system on the headless backend with the dialog shown and painted once.
class PaintFixture {
public:
    // The images are built before the body runs and outlive the dialog, which keeps only pointers
    // to them through SetBitmap.
    PaintFixture() : m_preview(StripedPicture(230, 230)), m_picture(StripedPicture(40, 40)) {
        // The backend is set first, as the resource table and the dialog are created on it.
        AfxSetBackend(std::make_unique<HeadlessBackend>());
        AddResourceTable(kTable);
        m_dialog = std::make_unique<CDialog>(kDialogId);
        // BeginModal returns here, so the fixture can attach bitmaps to the controls it created.
        m_dialog->BeginModal();
        static_cast<CButton*>(m_dialog->GetDlgItem(kPreview))->SetBitmap(&m_preview);
        static_cast<CStatic*>(m_dialog->GetDlgItem(kPicture))->SetBitmap(&m_picture);
        // The first paint is finished before any timing begins.
        Settle();
    }
    ~PaintFixture() {
        // Teardown runs in reverse: the dialog goes while the backend still exists, then the
        // backend, then the resources.
        m_dialog.reset();
        AfxSetBackend(nullptr);
        RemoveResourceTable(kTable);
    }
    PaintFixture(const PaintFixture&) = delete;
    PaintFixture& operator=(const PaintFixture&) = delete;

    CDialog& Dialog() { return *m_dialog; }
    void Settle() {
        // Processes pending work until ProcessPending reports that none is left, so every queued
        // paint has run.
        while (WindowSystem::Current().ProcessPending()) {
        }
    }

private:
    // Declared first, so it is constructed before the other members and destroyed after them.
    CWinApp m_application;
    Image m_preview;
    Image m_picture;
    std::unique_ptr<CDialog> m_dialog;
};

void FullRepaint(benchmark::State& state) {
    PaintFixture fixture;
    for (auto _ : state) {
        // Invalidates the whole dialog with erasing; Settle then runs the repaint, so each
        // iteration times both together.
        fixture.Dialog().Invalidate(TRUE);
        fixture.Settle();
    }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

void CaptionChange(benchmark::State& state) {
    PaintFixture fixture;
    CWnd* tile = fixture.Dialog().GetDlgItem(kFirstTile + 5);
    // The captions alternate, so every call sets a text different from the one the tile shows.
    const CString captions[] = {CString("6"), CString("")};
    int index = 0;
    for (auto _ : state) {
        tile->SetWindowText(captions[index]);
        index = 1 - index;
        fixture.Settle();
    }
}
BENCHMARK(CaptionChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
