// CGameDlg's auto-assembly: the unlock of its button and the solve that ends a game as a win.
#include "app/GameDlg.h"
#include "play/UnlockCode.h"
#include "platform/classlib/CWinApp.h"

void CGameDlg::OnUnlock() {
    UpdateData(TRUE);
    if (_mbscmp(m_strPassword, ReadUnlockCode()) != 0) {
        AfxMessageBox(CString("Ты ввел неправильный пароль!!!"), MB_ICONERROR);
        m_editPassword.SetWindowText("");
        m_strPassword.Empty();
        return;
    }
    // The unlocked state lives only in these enabled states; nothing brings the lock back.
    m_btnAutoAssemble.ModifyStyle(WS_DISABLED, 0);
    m_btnAutoAssemble.SetButtonStyle(BS_PUSHBUTTON, TRUE);
    m_btnUnlock.ModifyStyle(0, WS_DISABLED);
    m_btnUnlock.SetButtonStyle(BS_PUSHBUTTON, TRUE);
    m_editPassword.ModifyStyle(0, WS_DISABLED);
    m_editPassword.SetWindowText("");
    m_strPassword.Empty();
    AfxMessageBox(CString("Поздравляю!! Ты угадал пароль!!!"), MB_ICONINFORMATION);
}

void CGameDlg::OnAutoAssemble() {
    if (m_nGameState != kGameRunning) {
        return;
    }
    // Idle first, or the face resets below would leave the board alone.
    m_nGameState = kGameIdle;
    ResetNumbers();
    ResetFaceOfMode();
    TileAt(16)->SetWindowText("");
    m_nPlaced = 16;
    UpdatePlacement();
    CheckForWin();
}
