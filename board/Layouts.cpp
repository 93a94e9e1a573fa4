// CGameDlg's board: the tiles in board order, the idle face and the deal of the numbers mode.
#include <algorithm>
#include <cstddef>

#include "app/GameDlg.h"
#include "board/Deal.h"
#include "platform/classlib/System.h"
#include "platform/windowing/AccessibleTree.h"

CString CGameDlg::CaptionOfValue(int value) {
    CString caption;
    if (value != kBlankValue) {
        caption.Format("%d", value);
    }
    return caption;
}

CWnd* CGameDlg::TileAt(int position) {
    return &m_btnTiles.at(static_cast<std::size_t>(position - 1));
}

CString CGameDlg::TileCaption(int position) {
    return TileAt(position)->GetWindowText();
}

bool CGameDlg::IsTile(const CWnd* window) const {
    return window != nullptr && window->m_hWnd != nullptr &&
           std::any_of(m_btnTiles.begin(), m_btnTiles.end(),
                       [window](const CButton& tile) { return tile.m_hWnd == window->m_hWnd; });
}

void CGameDlg::DescribeTilesForScreenReaders() {
    // A tile's number is its caption, and the captions move while the tiles stay: each tile
    // keeps its place on the board, which a player who cannot see the grid needs to hear.
    for (int position = 1; position <= 16; ++position) {
        Window& tile = *TileAt(position)->m_hWnd;
        CString place;
        place.Format("строка %d, столбец %d", (position - 1) / 4 + 1, (position - 1) % 4 + 1);
        window_system::SetAccessibleDescription(tile, place);
        window_system::SetAccessibleNameWhenEmpty(tile, CString("пусто"));
    }
}

void CGameDlg::ResetNumbers() {
    if (m_nGameState != kGameIdle) {
        return;
    }
    // Images that a picture mode left on the tiles stay attached; without the bitmap style the
    // tiles simply show their captions.
    for (int position = 1; position <= 16; ++position) {
        TileAt(position)->ModifyStyle(BS_BITMAP, 0, SWP_NOSIZE);
    }
    for (int position = 1; position <= 16; ++position) {
        CString caption;
        caption.Format("%d", position);
        TileAt(position)->SetWindowText(caption);
    }
    ShowNumbersPreview();
}

void CGameDlg::ShuffleNumbers() {
    const DealtValues values = DealValues(GetCalendarTime());
    for (int position = 1; position <= 16; ++position) {
        TileAt(position)->SetWindowText(CaptionOfValue(values[static_cast<std::size_t>(position - 1)]));
    }
}
