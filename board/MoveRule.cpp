// CGameDlg's move rule: the clicked tile slides into the blank cell beside it.
#include "app/GameDlg.h"

BOOL CGameDlg::FindBlankNeighbour(POINT clickPoint, POINT* probePoint) {
    const int width = m_rcTile.right - m_rcTile.left;
    const int height = m_rcTile.bottom - m_rcTile.top;
    // The probes land at the same place inside the neighbouring cells as the click inside its
    // tile, since the tiles touch and share one size: above, below, left, right.
    const POINT probes[] = {
        {clickPoint.x, clickPoint.y - height},
        {clickPoint.x, clickPoint.y + height},
        {clickPoint.x - width, clickPoint.y},
        {clickPoint.x + width, clickPoint.y},
    };
    for (const POINT& probe : probes) {
        CWnd* window = ChildWindowFromPoint(probe);
        if (window != nullptr && window->GetWindowText().IsEmpty()) {
            *probePoint = probe;
            return TRUE;
        }
    }
    return FALSE;
}

CWnd* CGameDlg::PressedTile(POINT& clickPoint) {
    CWnd* underCursor = ChildWindowFromPoint(clickPoint);
    if (IsTile(underCursor)) {
        return underCursor;
    }
    // A tile pressed with the space bar while the cursor is elsewhere: it acts as a click at the
    // centre of the tile that has the focus, which is the one pressed.
    CWnd* focus = GetFocus();
    if (!IsTile(focus)) {
        return nullptr;
    }
    RECT rect;
    focus->GetWindowRect(&rect);
    ScreenToClient(&rect);
    clickPoint = CRect(rect).CenterPoint();
    return focus;
}

void CGameDlg::OnTileClicked() {
    POINT clickPoint;
    GetCursorPos(&clickPoint);
    ScreenToClient(&clickPoint);
    CWnd* clickedTile = PressedTile(clickPoint);

    POINT probePoint = clickPoint;
    if (clickedTile != nullptr && FindBlankNeighbour(clickPoint, &probePoint)) {
        const CString caption = clickedTile->GetWindowText();
        CWnd* blankTile = ChildWindowFromPoint(probePoint);
        blankTile->SetWindowText(caption);
        clickedTile->SetWindowText("");
        if (m_nMode != kModeNumbers) {
            CarryImage(*clickedTile, *blankTile);
        }
        ++m_nMoves;
        m_strMovesText.Format(" %d", m_nMoves);
        UpdateData(FALSE);
        UpdatePlacement();
    }
    // Reached whether or not a tile moved: a dealt board that is already solved is declared won
    // at the next click.
    if (m_nGameState == kGameRunning) {
        CheckForWin();
    }
}
