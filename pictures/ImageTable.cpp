// CGameDlg's image table: eighteen bitmap slots for the pieces, the blank image and the preview.
#include "app/GameDlg.h"
#include "res/resource.h"

void CGameDlg::CreateImageTable() {
    m_pImages = new CBitmap[kImageSlots];
}

void CGameDlg::FreeImageTable() {
    if (m_pImages == nullptr) {
        return;
    }
    // Buttons only refer to the slots' bitmaps; they let go of them before the bitmaps go.
    if (m_hWnd != nullptr) {
        for (CButton& tile : m_btnTiles) {
            tile.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, 0);
        }
        m_btnPreview.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, 0);
    }
    delete[] m_pImages;
    m_pImages = nullptr;
}

void CGameDlg::LoadImageIntoSlot(int slot, UINT bitmapId) {
    // A bitmap that fails to load leaves the slot holding what it held.
    m_pImages[slot].LoadBitmap(bitmapId);
}

void CGameDlg::ShowImageOnButton(CWnd& button, int slot) {
    button.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(m_pImages[slot])));
}

void CGameDlg::ShowNumbersPreview() {
    LoadImageIntoSlot(kPreviewSlot, IDB_NUMBERS_PREVIEW);
    m_btnPreview.ModifyStyle(0, BS_BITMAP);
    ShowImageOnButton(m_btnPreview, kPreviewSlot);
}
