// CWnd: the class wrapper of a window, its message dispatch and its operations.
#include "platform/classlib/CWnd.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/classlib/CButton.h"
#include "platform/classlib/CEdit.h"
#include "platform/classlib/CProgressCtrl.h"
#include "platform/classlib/CStatic.h"
#include "platform/windowing/ClassProcedures.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/MessageBoxDialog.h"
#include "platform/base/ProgrammerError.h"
#include "platform/classlib/CWinApp.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/classlib/WndHandle.h"

using wnd_handle::Live;
using wnd_handle::Need;

namespace {

// A wrapper of the control's own class, so that the classic cast of GetDlgItem's result to
// CButton* or CEdit* names an object of that class.
std::unique_ptr<CWnd> MakeWrapper(WindowKind kind) {
    // Dialogs, popup menus and any other kind get a plain CWnd.
    switch (kind) {
    case WindowKind::Button:
        return std::make_unique<CButton>();
    case WindowKind::Edit:
        return std::make_unique<CEdit>();
    case WindowKind::Static:
        return std::make_unique<CStatic>();
    case WindowKind::ProgressBar:
        return std::make_unique<CProgressCtrl>();
    case WindowKind::Dialog:
    case WindowKind::PopupMenu:
        break;
    }
    return std::make_unique<CWnd>();
}

// The object attached to a window. Only CWnd attaches itself to windows (SubclassWindow) and
// makes their wrappers (FromHandle), so the window system's objects are all CWnds.
CWnd* AttachedObject(const Window& window) { return static_cast<CWnd*>(window.attached); }

}  // namespace

CWnd::~CWnd() {
    // Only the object bound to the window acts here; a FromHandle wrapper is never attached, so
    // destroying it leaves the window alone. A child window outlives its object and only loses the
    // binding.
    if (Window* window = Live(m_hWnd); window != nullptr && window->attached == this) {
        if (window->IsTopLevel()) {
            // The object that made a top-level window takes it with it.
            window_system::DestroyWindowRecord(window);
        } else {
            window->attached = nullptr;
        }
    }
    m_hWnd = nullptr;
}

[[gnu::hot]] CWnd* CWnd::FromHandle(HWND window) {
    // A null or dead handle gives nullptr, so a failed lookup such as GetDlgItem's passes through
    // as nullptr.
    if (Live(window) == nullptr) {
        return nullptr;
    }
    // A bound object wins over a wrapper, so a control subclassed by a CButton member returns that
    // member.
    if (window->attached != nullptr) {
        return AttachedObject(*window);
    }
    // Otherwise a wrapper of the control's class is made once and kept by the window record, so
    // later calls return the same pointer.
    if (window->wrapper == nullptr) {
        std::unique_ptr<CWnd> wrapper = MakeWrapper(window->kind);
        wrapper->m_hWnd = window;
        window->wrapper = std::move(wrapper);
    }
    return static_cast<CWnd*>(window->wrapper.get());
}

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), {}};
    return &map;
}

// --- Creation and binding -------------------------------------------------------------------

BOOL CWnd::CreateControl(const char* windowClassName, LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id, DWORD exStyle) {
    // A control needs a live parent, and this object must not hold a live window; a handle left
    // from a destroyed window may be reused.
    Require(parent != nullptr && Live(parent->m_hWnd) != nullptr, "a control needs a parent window");
    Require(m_hWnd == nullptr || Live(m_hWnd) == nullptr, "this object already has a window");
    const WindowKind kind = WindowKindFromClassName(windowClassName);
    // WS_CHILD is always added, whatever style the caller passes; the id becomes the child's
    // control id.
    Window* window = window_system::CreateWindowRecord(kind, CString::FromCp1251(caption != nullptr ? caption : ""),
                                                       style | WS_CHILD, exStyle, rect, parent->m_hWnd, nullptr,
                                                       static_cast<int>(id));
    // Binding comes before WM_CREATE, so the message is sent with this object already attached.
    SubclassWindow(window);
    SendMessage(WM_CREATE);
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND window) {
    Window& record = Need(window, "SubclassWindow");
    // Binding the same object again just returns TRUE; binding a window that another object holds
    // is a programmer error.
    if (record.attached == this) {
        return TRUE;
    }
    if (record.attached != nullptr) {
        FailProgrammerError("window %s is already bound to another object", window_system::Describe(record).c_str());
    }
    record.attached = this;
    m_hWnd = window;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // The control is looked up by id among the parent's children; no such child is a programmer
    // error, not a FALSE return.
    Window* control = window_system::FindChild(Need(parent->m_hWnd, "SubclassDlgItem"), static_cast<int>(id));
    if (control == nullptr) {
        FailProgrammerError("dialog has no control %u", id);
    }
    return SubclassWindow(control);
}

HWND CWnd::Detach() {
    // The handle is returned even when the window is dead, and the binding is cleared only when it
    // is this object's.
    HWND window = m_hWnd;
    if (Window* record = Live(window); record != nullptr && record->attached == this) {
        record->attached = nullptr;
    }
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::DestroyWindow() {
    Window* window = Live(m_hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    window_system::DestroyWindowRecord(window);
    return TRUE;
}

// --- Messages -------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return window_system::Send(&Need(m_hWnd, "SendMessage"), message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    window_system::Post(&Need(m_hWnd, "PostMessage"), message, wParam, lParam);
    return TRUE;
}

[[gnu::hot]] LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The current message is saved and restored around the dispatch, so a handler that sends
    // another message to this window still finds its own message in Default() afterwards.
    const MSG saved = m_currentMessage;
    m_currentMessage.hwnd = m_hWnd;
    m_currentMessage.message = message;
    m_currentMessage.wParam = wParam;
    m_currentMessage.lParam = lParam;
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    m_currentMessage = saved;
    return result;
}

[[gnu::hot]] BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Maps are searched from this class's down to its bases, and the first Message entry with this
    // message number wins, so a derived class overrides its bases.
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const MessageEntry& entry : map->entries) {
            if (entry.kind == MessageEntry::Kind::Message && entry.message == message) {
                *result = entry.call(*this, wParam, lParam);
                return TRUE;
            }
        }
    }
    // Commands not in the map go through OnCommand; an unhandled one returns FALSE so the class
    // procedure still sees it.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 0;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_DRAWITEM) {
        // Owner-drawn controls draw themselves: the parent reflects the request to the child's object.
        auto* drawItem = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // A child without a bound object gets no reflection, and the request falls to
        // DefWindowProc.
        if (drawItem != nullptr && Live(drawItem->hwndItem) != nullptr && drawItem->hwndItem->attached != nullptr) {
            AttachedObject(*drawItem->hwndItem)->DrawItem(drawItem);
            *result = TRUE;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Menus and accelerators carry no control: their code counts as the plain command.
    const UINT id = LOWORD(wParam);
    // With wParam 0x00010064, a control's command (lParam non-zero) has id 100 and code 1; a
    // menu's (lParam 0) has code 0.
    const UINT code = lParam == 0 ? 0 : HIWORD(wParam);
    if (OnCmdMsg(id, code)) {
        return TRUE;
    }
    // Commands nobody in the window handles go on to the application, as in the class library.
    if (Window* window = Live(m_hWnd); window != nullptr && window->IsTopLevel() && AfxGetApp() != nullptr) {
        return AfxGetApp()->OnCmdMsg(id, code);
    }
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG* message) { return FALSE; }

[[gnu::hot]] LRESULT CWnd::Default() {
    // Replays the message WindowProc is dispatching; called outside it, it replays whatever
    // m_currentMessage holds then.
    return DefWindowProc(m_currentMessage.message, m_currentMessage.wParam, m_currentMessage.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Live(m_hWnd);
    // A dead window answers 0 instead of failing.
    return window != nullptr ? window_system::CallClassProcedure(*window, message, wParam, lParam) : 0;
}

// --- Texts ----------------------------------------------------------------------------------

[[gnu::hot]] void CWnd::SetWindowText(LPCTSTR text) {
    // Sending WM_SETTEXT lets the class procedure and any handler see the change; a null text goes
    // out as empty.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

// The text is read straight from the window record; no WM_GETTEXT is sent.
void CWnd::GetWindowText(CString& text) const { text = Need(m_hWnd, "GetWindowText").text; }

CString CWnd::GetWindowText() const { return Need(m_hWnd, "GetWindowText").text; }

int CWnd::GetWindowTextLength() const { return Need(m_hWnd, "GetWindowTextLength").text.GetLength(); }

// --- The tree -------------------------------------------------------------------------------

[[gnu::hot]] CWnd* CWnd::GetDlgItem(int id) const {
    // A missing id gives nullptr; otherwise the bound object or a wrapper of the control's own
    // class.
    return FromHandle(window_system::FindChild(Need(m_hWnd, "GetDlgItem"), id));
}

int CWnd::GetDlgCtrlID() const { return Need(m_hWnd, "GetDlgCtrlID").id; }

CWnd* CWnd::GetParent() const {
    const Window& window = Need(m_hWnd, "GetParent");
    // A top-level window's parent, as the classic call reports it, is its owner.
    return FromHandle(window.parent != nullptr ? window.parent : window.owner);
}

CWnd* CWnd::GetOwner() const {
    const Window& window = Need(m_hWnd, "GetOwner");
    // The reverse preference of GetParent: the owner first, then the parent.
    return FromHandle(window.owner != nullptr ? window.owner : window.parent);
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(Need(m_hWnd, "GetTopLevelParent").Root()); }

CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    return FromHandle(window_system::ChildFromPoint(Need(m_hWnd, "ChildWindowFromPoint"), point));
}
