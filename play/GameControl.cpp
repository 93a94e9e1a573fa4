// CGameDlg's game control: Start and Restart, Stop and Exit, and the clock of a running game.
#include "app/GameDlg.h"
#include "res/resource.h"

void CGameDlg::OnStartRestart() {
    if (m_nGameState == kGameIdle) {
        m_nGameState = kGameRunning;
        m_btnStart.SetWindowText("Restart");
        m_btnExit.SetWindowText("Stop");
        // A new game starts from nought seconds and shows it: neither the old game's time nor
        // its display may carry over into this one.
        m_nSeconds = 0;
        m_strTimeText = " 0 с";
        m_nMoves = 0;
        m_strMovesText = "0";
        UpdateData(FALSE);
        // Start deals on the face that the last face reset left.
        DealForMode();
        UpdatePlacement();
        return;
    }
    m_nSeconds = 0;
    m_strTimeText = " 0 с";
    m_nMoves = 0;
    m_strMovesText = "0";
    UpdateData(FALSE);
    // Idle for a moment, or the face reset would leave the board alone.
    m_nGameState = kGameIdle;
    ResetFaceOfMode();
    DealForMode();
    UpdatePlacement();
    m_nGameState = kGameRunning;
}

void CGameDlg::OnExitStop() {
    if (m_nGameState == kGameRunning) {
        m_nGameState = kGameIdle;
        ResetFaceOfMode();
        m_nPlaced = 0;
        ShowPlacementOnBar(0);
        m_btnExit.SetWindowText("Exit");
        m_btnStart.SetWindowText("Start game");
        return;
    }
    FreeImageTable();
    SaveRecord();
    KillTimer(kClockTimer);
    EndDialog(0);
}

[[gnu::hot]] void CGameDlg::OnTimer(UINT_PTR timerId) {
    if (m_nGameState != kGameRunning) {
        m_nMoves = 0;
        m_nSeconds = 0;
        return;
    }
    ++m_nSeconds;
    m_strTimeText.Format(" %d с", m_nSeconds);
    // Only the time display: writing every member back would wipe what the player is typing
    // into the password field.
    GetDlgItem(IDC_TIME)->SetWindowText(m_strTimeText);
    Default();
}
