// CGameDlg's About box commands and the log-off command with its confirmation.
#include "app/GameDlg.h"
#include "platform/classlib/System.h"
#include "dialogs/AboutDlg.h"

void CGameDlg::OnAboutCommand() {
    ShowAboutBox();
}

void CGameDlg::ShowAboutBox() {
    // No parent is given, so the main window becomes the owner and stays disabled meanwhile.
    CAboutDlg about;
    about.DoModal();
}

void CGameDlg::OnLogOff() {
    const CString question("Вы действительно хотите выключить компьютер?");
    if (MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    // A refused request goes unreported: the game simply carries on.
    ExitWindowsEx(EWX_LOGOFF, 0);
}
