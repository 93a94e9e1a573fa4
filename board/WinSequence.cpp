// CGameDlg's win sequence: a solved board ends the game, congratulates and offers another.
#include "app/GameDlg.h"
#include "platform/classlib/CWinApp.h"

void CGameDlg::CheckForWin() {
    if (CountPlacement() != 16) {
        return;
    }
    const int seconds = m_nSeconds;
    m_nGameState = kGameIdle;

    CString congratulation;
    congratulation.Format("Поздравляю!!!Ты победил! Для этого тебе понадобилось %d секунд!", seconds);
    MessageBox(congratulation, nullptr, MB_OK);

    // The clock zeroes the counters at every idle tick under the box, so the record rule takes
    // the time and the moves from the texts the window shows.
    UpdateData(TRUE);
    ApplyRecordRule();

    if (AfxMessageBox(CString("Ты желаешь еще сыграть?"), MB_YESNO) == IDYES) {
        OnStartRestart();
        return;
    }
    // Running once more, so that the command stops the game rather than ends the program.
    m_nGameState = kGameRunning;
    OnExitStop();
    // A picture mode's face reset leaves the solved captions; this completes the idle face.
    TileAt(16)->SetWindowText("16");
}
