// CWnd: the class wrapper of a window, its message dispatch and its operations.
#include "platform/win/Wnd.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/win/Button.h"
#include "platform/win/ClassProcedures.h"
#include "platform/win/DataExchange.h"
#include "platform/win/MessageBoxDialog.h"
#include "platform/win/ProgrammerError.h"
#include "platform/win/WinApp.h"
#include "platform/win/WindowSystem.h"

namespace {

// Returns the handle as a record pointer only while the window system still holds that window, so
// a handle whose window was destroyed gives nullptr instead of a dangling pointer.
Window* Live(HWND window) { return window_system::IsAlive(window) ? window : nullptr; }

// Serves every operation that cannot work without a window: a dead or null handle is reported as a
// programmer error naming the operation, otherwise the live record is returned.
Window& Need(HWND window, const char* operation) {
    if (!window_system::IsAlive(window)) {
        FailProgrammerError("%s on a CWnd that has no window", operation);
    }
    return *window;
}

}  // namespace

// Acts only when this object is still bound to a live record. A top-level record is destroyed with
// its object; a child record is only unbound, so its parent keeps it and FromHandle later hands
// out a plain wrapper for it.
CWnd::~CWnd() {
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

// Lookup order matters: the object bound by SubclassWindow wins; otherwise one plain CWnd is made
// and stored on the record, so repeated calls for the same unbound window return the same pointer
// for as long as the record lives.
CWnd* CWnd::FromHandle(HWND window) {
    if (Live(window) == nullptr) {
        return nullptr;
    }
    if (window->attached != nullptr) {
        return window->attached;
    }
    if (window->wrapper == nullptr) {
        window->wrapper = std::make_unique<CWnd>();
        window->wrapper->m_hWnd = window;
    }
    return window->wrapper.get();
}

const MessageMap* CWnd::GetThisMessageMap() {
    // Built once, on the first call; CWnd adds no entries of its own and only chains to the base
    // map, so a lookup through it falls through to CCmdTarget's entries.
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), {}};
    return &map;
}

// --- Creation and binding -------------------------------------------------------------------

BOOL CWnd::CreateControl(const char* windowClassName, LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id, DWORD exStyle) {
    // A control can only be made under a live parent, and only by an object that holds no live
    // window yet.
    Require(parent != nullptr && Live(parent->m_hWnd) != nullptr, "a control needs a parent window");
    Require(m_hWnd == nullptr || Live(m_hWnd) == nullptr, "this object already has a window");
    const WindowKind kind = WindowKindFromClassName(windowClassName);
    // A null caption becomes empty text, and WS_CHILD is always added, so the record is a child of
    // the parent whatever style the caller passes.
    Window* window = window_system::CreateWindowRecord(kind, CString::FromCp1251(caption != nullptr ? caption : ""),
                                                       style | WS_CHILD, exStyle, rect, parent->m_hWnd, nullptr,
                                                       static_cast<int>(id));
    // Binding must come before WM_CREATE: it sets m_hWnd, and without it the Need check in
    // SendMessage would fail.
    SubclassWindow(window);
    SendMessage(WM_CREATE);
    return TRUE;
}

// Binding the same object twice is a no-op that returns TRUE; a record already bound to a
// different object is a programmer error.
BOOL CWnd::SubclassWindow(HWND window) {
    Window& record = Need(window, "SubclassWindow");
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
    // The parent must be live, and the dialog must have a control with this id; a missing control
    // is a programmer error.
    Window* control = window_system::FindChild(Need(parent->m_hWnd, "SubclassDlgItem"), static_cast<int>(id));
    if (control == nullptr) {
        FailProgrammerError("dialog has no control %u", id);
    }
    return SubclassWindow(control);
}

// Unbinds only if the record is still bound to this object, and returns the old handle even when
// that window is dead. After a detach the destructor no longer destroys the window.
HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (Window* record = Live(window); record != nullptr && record->attached == this) {
        record->attached = nullptr;
    }
    m_hWnd = nullptr;
    return window;
}

// Returns FALSE when there is no live window. m_hWnd is not cleared here; later calls see the dead
// handle through Live and Need.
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
    // Once the window is live, the post always reports TRUE.
    window_system::Post(&Need(m_hWnd, "PostMessage"), message, wParam, lParam);
    return TRUE;
}

// The current message is saved and restored around dispatch so that a message sent from inside a
// handler does not overwrite what Default() reads for the outer message.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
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

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Maps are walked from the most derived class towards the base through the base link, and the
    // first matching message entry wins, so a derived entry hides a base entry for the same
    // message. A map entry for WM_COMMAND also takes precedence over OnCommand.
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const MessageEntry& entry : map->entries) {
            if (entry.kind == MessageEntry::Kind::Message && entry.message == message) {
                *result = entry.call(*this, wParam, lParam);
                return TRUE;
            }
        }
    }
    if (message == WM_COMMAND) {
        // A command that OnCommand handles answers 0; an unhandled one returns FALSE, so the
        // caller falls back to DefWindowProc.
        if (OnCommand(wParam, lParam)) {
            *result = 0;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_DRAWITEM) {
        // Owner-drawn controls draw themselves: the parent reflects the request to the child's object.
        auto* drawItem = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // When the drawn control is dead or has no bound object, this falls through and the
        // message goes to the class procedure.
        if (drawItem != nullptr && Live(drawItem->hwndItem) != nullptr && drawItem->hwndItem->attached != nullptr) {
            drawItem->hwndItem->attached->DrawItem(drawItem);
            *result = TRUE;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Menus and accelerators carry no control: their code counts as the plain command.
    const UINT id = LOWORD(wParam);
    // For example, wParam MAKEWPARAM(100, 1) with lParam 0 gives id 100 and code 0, the same as a
    // menu click.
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

// By default no message is intercepted before dispatch.
BOOL CWnd::PreTranslateMessage(MSG* message) { return FALSE; }

// Replays the message that WindowProc is currently dispatching, with its original parameters, to
// the class procedure.
LRESULT CWnd::Default() {
    return DefWindowProc(m_currentMessage.message, m_currentMessage.wParam, m_currentMessage.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Live(m_hWnd);
    // Once the window is gone, the default answer is 0.
    return window != nullptr ? window_system::CallClassProcedure(*window, message, wParam, lParam) : 0;
}

// --- Texts ----------------------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR text) {
    // The text is set through WM_SETTEXT so the class procedure applies it, whereas the getters
    // below read the record's text directly; a null text is sent as empty.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

void CWnd::GetWindowText(CString& text) const { text = Need(m_hWnd, "GetWindowText").text; }

CString CWnd::GetWindowText() const { return Need(m_hWnd, "GetWindowText").text; }

int CWnd::GetWindowTextLength() const { return Need(m_hWnd, "GetWindowTextLength").text.GetLength(); }

// --- The tree -------------------------------------------------------------------------------

CWnd* CWnd::GetDlgItem(int id) const {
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
    // Mirrors GetParent: the owner comes first and the parent is the fallback.
    return FromHandle(window.owner != nullptr ? window.owner : window.parent);
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(Need(m_hWnd, "GetTopLevelParent").Root()); }

CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    return FromHandle(window_system::ChildFromPoint(Need(m_hWnd, "ChildWindowFromPoint"), point));
}

// --- Styles ---------------------------------------------------------------------------------

DWORD CWnd::GetStyle() const { return Need(m_hWnd, "GetStyle").style; }

DWORD CWnd::GetExStyle() const { return Need(m_hWnd, "GetExStyle").exStyle; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    Window& window = Need(m_hWnd, "ModifyStyle");
    // Bits to add win over bits to remove. For example, style 0x3 with remove 0x1 and add 0x1
    // gives 0x3 again, so FALSE is returned and no SetStyle happens.
    const DWORD style = (window.style & ~remove) | add;
    if (style == window.style) {
        return FALSE;
    }
    window_system::SetStyle(window, style);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    Window& window = Need(m_hWnd, "ModifyStyleEx");
    const DWORD exStyle = (window.exStyle & ~remove) | add;
    if (exStyle == window.exStyle) {
        return FALSE;
    }
    window_system::SetExStyle(window, exStyle);
    return TRUE;
}

// --- Geometry -------------------------------------------------------------------------------

void CWnd::GetWindowRect(LPRECT rect) const { *rect = window_system::WindowRectOnScreen(Need(m_hWnd, "GetWindowRect")); }

void CWnd::GetClientRect(LPRECT rect) const { *rect = window_system::ClientRect(Need(m_hWnd, "GetClientRect")); }

// Subtracts the client origin on screen. For example, origin (100, 50) and point (130, 70) give
// (30, 20).
void CWnd::ScreenToClient(LPPOINT point) const {
    const POINT origin = window_system::ClientOriginOnScreen(Need(m_hWnd, "ScreenToClient"));
    point->x -= origin.x;
    point->y -= origin.y;
}

// Both corners are shifted by the same offset, so the rectangle keeps its size.
void CWnd::ScreenToClient(LPRECT rect) const {
    const POINT origin = window_system::ClientOriginOnScreen(Need(m_hWnd, "ScreenToClient"));
    CRect moved(*rect);
    moved.OffsetRect(-origin.x, -origin.y);
    *rect = moved;
}

// The inverse of ScreenToClient: the client origin on screen is added.
void CWnd::ClientToScreen(LPPOINT point) const {
    const POINT origin = window_system::ClientOriginOnScreen(Need(m_hWnd, "ClientToScreen"));
    point->x += origin.x;
    point->y += origin.y;
}

void CWnd::ClientToScreen(LPRECT rect) const {
    const POINT origin = window_system::ClientOriginOnScreen(Need(m_hWnd, "ClientToScreen"));
    CRect moved(*rect);
    moved.OffsetRect(origin.x, origin.y);
    *rect = moved;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    // Width and height become right and bottom: for example, x 10 and width 50 give left 10 and
    // right 60.
    window_system::Move(Need(m_hWnd, "MoveWindow"), RECT{x, y, x + width, y + height}, repaint != FALSE);
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint) {
    // Turns the rectangle back into a width and height, so both overloads reach the same Move.
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    Window& window = Need(m_hWnd, "CenterWindow");
    // An alternate owner whose window is dead gives nullptr here, which leads to the whole screen
    // rather than to this window's own owner.
    Window* owner = alternateOwner != nullptr ? Live(alternateOwner->m_hWnd) : window.owner;
    RECT area;
    // The owner's root window is the area only while that root is visible; otherwise the window is
    // centred on the whole screen.
    if (owner != nullptr && owner->Root()->IsVisible()) {
        area = window_system::WindowRectOnScreen(*owner->Root());
    } else {
        const SIZE screen = WindowSystem::Current().GetBackend().ScreenSize();
        area = RECT{0, 0, screen.cx, screen.cy};
    }
    const RECT own = window_system::WindowRectOnScreen(window);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // For example, an area from 0 to 800 and a width of 200 give x = (0 + 800 - 200) / 2 = 300.
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    if (window.IsTopLevel()) {
        const SIZE screen = WindowSystem::Current().GetBackend().ScreenSize();
        // Keeps a top-level window on the screen. If it is wider than the screen, min gives a
        // negative value and max turns it into 0.
        x = std::max(0, std::min(x, screen.cx - width));
        y = std::max(0, std::min(y, screen.cy - height));
        window_system::Move(window, RECT{x, y, x + width, y + height}, true);
    } else {
        POINT corner{x, y};
        // The centred corner is on screen, so it is converted to the parent's client coordinates
        // before a child is moved.
        FromHandle(window.parent)->ScreenToClient(&corner);
        window_system::Move(window, RECT{corner.x, corner.y, corner.x + width, corner.y + height}, true);
    }
}

// --- State ----------------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int command) {
    Window& window = Need(m_hWnd, "ShowWindow");
    // Reports the previous state of this window's own WS_VISIBLE bit. Any command other than
    // SW_HIDE shows the window.
    const BOOL wasVisible = (window.style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    window_system::Show(window, command != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return Need(m_hWnd, "IsWindowVisible").IsVisible() ? TRUE : FALSE; }

BOOL CWnd::EnableWindow(BOOL enable) {
    Window& window = Need(m_hWnd, "EnableWindow");
    // Returns whether the window was disabled before, not whether it was enabled.
    const BOOL wasDisabled = (window.style & WS_DISABLED) != 0 ? TRUE : FALSE;
    window_system::Enable(window, enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return (Need(m_hWnd, "IsWindowEnabled").style & WS_DISABLED) == 0 ? TRUE : FALSE; }

BOOL CWnd::IsIconic() const { return (Need(m_hWnd, "IsIconic").style & WS_MINIMIZE) != 0 ? TRUE : FALSE; }

CWnd* CWnd::SetFocus() {
    // The previous focus is read before the focus moves, so the caller gets what lost it.
    CWnd* previous = FromHandle(window_system::GetFocus());
    window_system::SetFocus(&Need(m_hWnd, "SetFocus"));
    return previous;
}

CWnd* CWnd::GetFocus() { return FromHandle(window_system::GetFocus()); }

// --- Painting -------------------------------------------------------------------------------

void CWnd::Invalidate(BOOL erase) { window_system::Invalidate(&Need(m_hWnd, "Invalidate"), nullptr, erase != FALSE); }

void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
    window_system::Invalidate(&Need(m_hWnd, "InvalidateRect"), rect, erase != FALSE);
}

void CWnd::UpdateWindow() { WindowSystem::Current().PaintWindowNow(&Need(m_hWnd, "UpdateWindow")); }

// --- Timers ---------------------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMilliseconds, void* procedure) {
    // Only WM_TIMER delivery exists; the id is returned exactly as it was given.
    Require(procedure == nullptr, "timer procedures are not supported: handle WM_TIMER instead");
    WindowSystem::Current().SetTimer(&Need(m_hWnd, "SetTimer"), id, elapseMilliseconds);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    Window* window = Live(m_hWnd);
    // FALSE both when the window is gone and when the window system reports no such timer.
    return window != nullptr && WindowSystem::Current().KillTimer(window, id) ? TRUE : FALSE;
}

// --- Data exchange --------------------------------------------------------------------------

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    // The window must be live, but the result is always TRUE; the exchange itself is left to the
    // DoDataExchange override.
    Need(m_hWnd, "UpdateData");
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

// The default exchange moves no data.
void CWnd::DoDataExchange(CDataExchange* exchange) {}

// --- Menus, icons, message boxes ------------------------------------------------------------

CMenu* CWnd::GetMenu() const {
    const Window& window = Need(m_hWnd, "GetMenu");
    // Only a top-level window has a menu bar, and that menu is owned by the record; a child window
    // always gets nullptr.
    return window.IsTopLevel() ? window.top->menuBar.get() : nullptr;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    // The answer is whatever the class procedure returns for WM_SETICON, cast back to an icon
    // handle.
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
    // Icons live on the root window, so a child window reports its top-level window's icons.
    const Window& root = *Need(m_hWnd, "GetIcon").Root();
    return bigIcon ? root.top->bigIcon : root.top->smallIcon;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    // The box is owned by the root window. A null text becomes empty, and a null caption becomes
    // the application name.
    Window* owner = Need(m_hWnd, "MessageBox").Root();
    return RunMessageBox(owner, CString::FromCp1251(text != nullptr ? text : ""),
                         caption != nullptr ? CString::FromCp1251(caption) : AfxGetAppName(), type);
}

// By default an owner-drawn control draws nothing.
void CWnd::DrawItem(DRAWITEMSTRUCT* drawItem) {}

// --- Free functions -------------------------------------------------------------------------

BOOL GetCursorPos(LPPOINT point) {
    // Without a running window system, FALSE is returned and the point is left untouched.
    WindowSystem* system = WindowSystem::CurrentOrNull();
    if (system == nullptr) {
        return FALSE;
    }
    *point = system->cursor;
    return TRUE;
}

int GetSystemMetrics(int index) {
    // Only these four indices are answered; any other index gives 0.
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSCREEN:
        return WindowSystem::Current().GetBackend().ScreenSize().cx;
    case SM_CYSCREEN:
        return WindowSystem::Current().GetBackend().ScreenSize().cy;
    default:
        return 0;
    }
}

short GetKeyState(int virtualKey) {
    // Only the pressed bit is reported; the toggle bit is never set.
    return window_system::IsKeyDown(static_cast<UINT>(virtualKey)) ? static_cast<short>(0x8000) : 0;
}
