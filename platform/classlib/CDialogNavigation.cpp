// The dialog manager's keys: Enter presses the default button, Escape cancels, Tab and
// Shift+Tab move between tab stops, the arrow keys move within a radio group.
#include "platform/classlib/CDialog.h"
#include "platform/windowing/WindowSystem.h"

namespace {

bool CanTakeFocus(const Window& control) {
    return (control.style & WS_VISIBLE) != 0 && (control.style & WS_DISABLED) == 0;
}

// Focus cues are switched on once per top-level window. The focused control of this dialog is
// redrawn so the cue appears.
void ShowFocusCues(Window& dialog) {
    if (!dialog.top->showFocusCues) {
        dialog.top->showFocusCues = true;
        if (Window* focus = window_system::GetFocus(); focus != nullptr && focus->Root() == &dialog) {
            window_system::Invalidate(focus, nullptr, false);
        }
    }
}

}  // namespace

[[gnu::hot]] BOOL CDialog::PreTranslateMessage(MSG* message) {
    // Only keyboard messages are checked. TRUE means the dialog used the key and it goes no
    // further.
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
        return IsDialogMessage(message);
    }
    return FALSE;
}

BOOL CDialog::IsDialogMessage(MSG* message) {
    Window* dialog = window_system::IsAlive(m_hWnd) ? m_hWnd : nullptr;
    // Keys meant for windows of another top-level window are left to that window.
    if (dialog == nullptr || !window_system::IsAlive(message->hwnd) || message->hwnd->Root() != dialog) {
        return FALSE;
    }
    // Only key-down messages are handled; character and key-up messages pass on to the control.
    if (message->message != WM_KEYDOWN) {
        return FALSE;
    }
    const bool control = window_system::IsKeyDown(VK_CONTROL);
    switch (message->wParam) {
    case VK_TAB:
        // Ctrl+Tab is left to the focused control.
        if (control) {
            return FALSE;
        }
        ShowFocusCues(*dialog);
        MoveFocus(window_system::IsKeyDown(VK_SHIFT) ? -1 : +1);
        return TRUE;
    case VK_RETURN:
        PressDefaultButton();
        return TRUE;
    case VK_ESCAPE: {
        Window* cancel = window_system::FindChild(*dialog, IDCANCEL);
        // Escape sends IDCANCEL even when there is no cancel button, with a null lParam. Only a
        // disabled cancel button blocks it, and the key is used either way.
        if (cancel == nullptr || (cancel->style & WS_DISABLED) == 0) {
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        }
        return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        Window* focus = window_system::GetFocus();
        if (focus == nullptr || !focus->IsRadio()) {
            return FALSE;  // an edit keeps its arrow keys
        }
        ShowFocusCues(*dialog);
        MoveInRadioGroup(message->wParam == VK_LEFT || message->wParam == VK_UP ? -1 : +1);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CDialog::PressDefaultButton() {
    Window& dialog = *m_hWnd;
    // A focused push button is the one Enter presses; otherwise the default button, else IDOK.
    Window* focus = window_system::GetFocus();
    Window* button = nullptr;
    // A focused push button of this dialog takes Enter ahead of the default button.
    if (focus != nullptr && focus->Root() == &dialog && focus->IsPushButtonLike()) {
        button = focus;
    } else {
        // The first child with BS_DEFPUSHBUTTON, in creation order, is the default button.
        for (const auto& child : dialog.children) {
            if (child->kind == WindowKind::Button && child->ButtonType() == BS_DEFPUSHBUTTON) {
                button = child.get();
                break;
            }
        }
    }
    // When the chosen button is disabled, Enter does nothing, but the key is still used.
    if (button != nullptr && (button->style & WS_DISABLED) != 0) {
        return;
    }
    // With no button found, the command is IDOK, and lParam is the IDOK control or null.
    const int id = button != nullptr ? button->id : IDOK;
    if (button == nullptr) {
        button = window_system::FindChild(dialog, IDOK);
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void CDialog::MoveFocus(int direction) {
    std::vector<Window*> stops;
    // The tab stops are gathered anew on each call, in child order.
    for (const auto& child : m_hWnd->children) {
        if ((child->style & WS_TABSTOP) != 0 && CanTakeFocus(*child)) {
            stops.push_back(child.get());
        }
    }
    if (stops.empty()) {
        return;
    }
    const auto count = static_cast<int>(stops.size());
    int current = -1;
    for (int index = 0; index < count; ++index) {
        if (stops[static_cast<std::size_t>(index)] == window_system::GetFocus()) {
            current = index;
        }
    }
    // With 3 stops, moving back from index 0 gives (0 - 1 + 3) % 3 = 2, wrapping to the last.
    // Adding count keeps the value from going negative. With no focused stop, forward starts at
    // the first and back at the last.
    const int next = current < 0 ? (direction > 0 ? 0 : count - 1) : (current + direction + count) % count;
    GotoDlgCtrl(CWnd::FromHandle(stops[static_cast<std::size_t>(next)]));
}

// Expects the focus to be a radio button, which IsDialogMessage checks. If the focused radio
// cannot take focus itself, it is not in the list and nothing happens.
void CDialog::MoveInRadioGroup(int direction) {
    Window* focus = window_system::GetFocus();
    std::vector<Window*> radios;
    for (Window* member : window_system::GroupOf(*focus)) {
        if (member->IsRadio() && CanTakeFocus(*member)) {
            radios.push_back(member);
        }
    }
    const auto count = static_cast<int>(radios.size());
    for (int index = 0; index < count; ++index) {
        if (radios[static_cast<std::size_t>(index)] == focus) {
            Window* next = radios[static_cast<std::size_t>((index + direction + count) % count)];
            window_system::SetFocus(next);
            // BM_CLICK checks the radio the focus moved to, so the arrow keys change the selection
            // as well as the focus.
            window_system::Send(next, BM_CLICK);
            return;
        }
    }
}

void CDialog::NextDlgCtrl() { MoveFocus(+1); }

void CDialog::PrevDlgCtrl() { MoveFocus(-1); }

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control == nullptr || !window_system::IsAlive(control->m_hWnd)) {
        return;
    }
    window_system::SetFocus(control->m_hWnd);
    // An edit reached by the dialog manager has all of its text selected.
    if (control->m_hWnd->kind == WindowKind::Edit) {
        // 0 to -1 selects the whole text.
        window_system::Send(control->m_hWnd, EM_SETSEL, 0, -1);
    }
}
