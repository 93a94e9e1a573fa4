// Dialog data exchange: binding members to controls and moving texts and radio choices.
#include "platform/classlib/DataExchange.h"

#include "platform/base/ProgrammerError.h"
#include "platform/windowing/Window.h"

HWND CDataExchange::PrepareCtrl(int id) {
    Require(m_pDlgWnd != nullptr && window_system::IsAlive(m_pDlgWnd->m_hWnd), "data exchange needs a dialog window");
    Window* control = window_system::FindChild(*m_pDlgWnd->m_hWnd, id);
    if (control == nullptr) {
        FailProgrammerError("data exchange: the dialog has no control %d", id);
    }
    return control;
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    HWND window = exchange->PrepareCtrl(id);
    if (control.m_hWnd == nullptr || !window_system::IsAlive(control.m_hWnd)) {
        // From now on the control's messages pass through the member's message map first.
        control.SubclassWindow(window);
    } else if (control.m_hWnd != window) {
        FailProgrammerError("data exchange: a member bound elsewhere cannot be bound to control %d", id);
    }
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    HWND window = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        value = window->text;
    } else if (window->text != value) {
        // Writing only a changed text leaves the caret and selection of an edit alone.
        window_system::Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.GetString()));
    }
}

void DDX_Radio(CDataExchange* exchange, int id, int& value) {
    HWND first = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        value = -1;
    }
    // The radio buttons from this control up to the next control that starts a group.
    const auto& siblings = first->parent->children;
    bool started = false;
    int index = 0;
    for (const auto& sibling : siblings) {
        Window* member = sibling.get();
        if (member == first) {
            started = true;
        } else if (!started) {
            continue;
        } else if ((member->style & WS_GROUP) != 0) {
            break;
        }
        if (!member->IsRadio()) {
            continue;
        }
        if (exchange->m_bSaveAndValidate) {
            if (member->button.check == BST_CHECKED) {
                value = index;
            }
        } else {
            window_system::Send(member, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}
