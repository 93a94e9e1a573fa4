// Dialog data exchange: moving values between members and controls.
#pragma once

#include "platform/base/CString.h"
#include "platform/classlib/CWnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;  // TRUE: controls into members; FALSE: members into controls
    CWnd* m_pDlgWnd;
    HWND PrepareCtrl(int id);  // asserts, naming the id, when the dialog has no such control
};

// Binds `control` to the dialog's control `id` the first time; later calls check the binding.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
void DDX_Text(CDataExchange* exchange, int id, CString& value);
// The index of the checked radio button in the group that control `id` starts; -1 for none.
void DDX_Radio(CDataExchange* exchange, int id, int& value);
