// CGameDlg's questions for the player's name: the one at start-up and "Сменить имя".
#include <memory>

#include "app/GameDlg.h"
#include "platform/classlib/CWinApp.h"
#include "dialogs/DialogName.h"

namespace {

void ReportEmptyName() {
    AfxMessageBox(CString("Вы не ввели имя!"));
}

}  // namespace

BOOL CGameDlg::AskPlayerNameAtStartUp() {
    // One dialog object serves every question of the start-up prompt.
    auto dialog = std::make_unique<CDialogName>();
    UpdateData(TRUE);
    if (dialog->DoModal() != IDOK) {
        dialog.reset();
        EndDialog(0);
        return FALSE;
    }
    while (dialog->m_strName.IsEmpty()) {
        ReportEmptyName();
        if (dialog->DoModal() != IDOK) {
            dialog.reset();
            EndDialog(0);
            return FALSE;
        }
        UpdateData(TRUE);
    }
    m_strPlayerName = dialog->m_strName;
    UpdateData(FALSE);
    return TRUE;
}

void CGameDlg::OnChangeName() {
    // Every attempt gets a new, empty dialog; the command ends with a name or a cancel.
    bool askAgain = true;
    while (askAgain) {
        askAgain = false;
        auto dialog = std::make_unique<CDialogName>();
        if (dialog->DoModal() != IDOK) {
            return;
        }
        UpdateData(TRUE);
        if (dialog->m_strName.IsEmpty()) {
            ReportEmptyName();
            askAgain = true;
        } else {
            m_strPlayerName = dialog->m_strName;
            UpdateData(FALSE);
        }
    }
}
