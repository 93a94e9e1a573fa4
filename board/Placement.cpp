// CGameDlg's placement count: how many cells hold the right tile, shown on the percentage bar.
#include "app/GameDlg.h"

int CGameDlg::CountPlacement() {
    int placed = 0;
    for (int position = 1; position <= 16; ++position) {
        CString home;
        home.Format("%d", position);
        if (_mbscmp(TileCaption(position), home) == 0) {
            ++placed;
        }
    }
    // The blank tile in its home cell earns a point of its own.
    if (TileCaption(16).IsEmpty()) {
        ++placed;
    }
    return placed;
}

void CGameDlg::UpdatePlacement() {
    m_nPlaced = 0;
    m_nPlaced = CountPlacement();
    ShowPlacementOnBar(m_nPlaced * 100 / 16);
}

void CGameDlg::ShowPlacementOnBar(int position) {
    m_progressGame.SendMessage(PBM_SETPOS, static_cast<WPARAM>(position), 0);
    // Painted at once, and once more from an erased background at the next paint.
    m_progressGame.OnPaint();
    m_progressGame.InvalidateRect(nullptr, TRUE);
}
