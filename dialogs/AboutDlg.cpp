// CAboutDlg: the About box made from its template, closed by OK, Enter or Escape.
#include "dialogs/AboutDlg.h"

#include <span>

#include "res/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CAboutDlg::~CAboutDlg() = default;

const MessageMap* CAboutDlg::GetThisMessageMap() {
    // The box handles nothing of its own: OK and Cancel end it through the dialog's defaults.
    static const MessageMap map{CDialog::GetThisMessageMap(), std::span<const MessageEntry>{}};
    return &map;
}
