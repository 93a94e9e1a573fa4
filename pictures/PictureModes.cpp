// CGameDlg's display modes: the radio buttons, each mode's face and deal, the picture sets on the tiles.
#include "app/GameDlg.h"
#include "board/Deal.h"
#include "platform/classlib/System.h"
#include "res/resource.h"

namespace {

// There is no bitmap 130: piece 1 of the Once set is 129 and piece n is 129 + n after it.
UINT PieceBitmapId(PictureSet set, int piece) {
    if (set == PictureSet::Once) {
        return piece == 1 ? IDB_ONCE_FIRST_PIECE : IDB_ONCE_FIRST_PIECE + static_cast<UINT>(piece);
    }
    return IDB_ELF_FIRST_PIECE + static_cast<UINT>(piece - 1);
}

UINT PreviewBitmapId(PictureSet set) {
    return set == PictureSet::Once ? IDB_ONCE_PREVIEW : IDB_ELF_PREVIEW;
}

}  // namespace

void CGameDlg::ResetFaceOfMode() {
    switch (m_nMode) {
        case kModeOnce:
            LoadPictureSet(PictureSet::Once);
            break;
        case kModeElf:
            LoadPictureSet(PictureSet::Elf);
            break;
        default:
            ResetNumbers();
            break;
    }
}

void CGameDlg::DealForMode() {
    if (m_nMode == kModeNumbers) {
        ShuffleNumbers();
    } else {
        ShufflePictures();
    }
}

void CGameDlg::OnModeClicked() {
    UpdateData(TRUE);
    // During a game every face reset does nothing; the new mode only takes effect where the rest
    // of the game consults it.
    ResetFaceOfMode();
}

void CGameDlg::LoadPictureSet(PictureSet set) {
    if (m_nGameState != kGameIdle) {
        return;
    }
    // Tile p shows piece p whatever its caption says: the whole picture, piece 16 included.
    for (int slot = 0; slot < 16; ++slot) {
        LoadImageIntoSlot(slot, PieceBitmapId(set, slot + 1));
        CWnd* tile = TileAt(slot + 1);
        tile->ModifyStyle(0, BS_BITMAP);
        ShowImageOnButton(*tile, slot);
    }
    LoadImageIntoSlot(kBlankSlot, IDB_BLANK);
    LoadImageIntoSlot(kPreviewSlot, PreviewBitmapId(set));
    m_btnPreview.ModifyStyle(0, BS_BITMAP);
    ShowImageOnButton(m_btnPreview, kPreviewSlot);
}

void CGameDlg::ShufflePictures() {
    // No style changes: the images show only on tiles that the last face reset left in bitmap style.
    const DealtValues values = DealValues(GetCalendarTime());
    for (int position = 1; position <= 16; ++position) {
        const int value = values[static_cast<std::size_t>(position - 1)];
        CWnd* tile = TileAt(position);
        tile->SetWindowText(CaptionOfValue(value));
        ShowImageOnButton(*tile, value == kBlankValue ? kBlankSlot : value - 1);
    }
}

void CGameDlg::CarryImage(CWnd& clickedTile, CWnd& blankTile) {
    const LRESULT image = clickedTile.SendMessage(BM_GETIMAGE, IMAGE_BITMAP, 0);
    blankTile.SendMessage(BM_SETIMAGE, IMAGE_BITMAP, image);
    ShowImageOnButton(clickedTile, kBlankSlot);
}
