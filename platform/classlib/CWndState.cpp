// CWnd's operations on its window: styles, geometry, state, painting, timers, data exchange,
// menus, icons and message boxes; and the cursor, metrics and key state.
#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/MessageBoxDialog.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/CMenu.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/classlib/WndHandle.h"
#include "platform/classlib/CWnd.h"

using wnd_handle::Live;
using wnd_handle::Need;

// --- Styles ---------------------------------------------------------------------------------

DWORD CWnd::GetStyle() const { return Need(m_hWnd, "GetStyle").style; }

DWORD CWnd::GetExStyle() const { return Need(m_hWnd, "GetExStyle").exStyle; }

// Removal is applied before addition, so a bit named in both ends up set: style 0x0A with remove
// 0x0A and add 0x02 gives 0x02. When the result equals the current style, it returns FALSE without
// calling SetStyle.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    Window& window = Need(m_hWnd, "ModifyStyle");
    const DWORD style = (window.style & ~remove) | add;
    if (style == window.style) {
        return FALSE;
    }
    window_system::SetStyle(window, style);
    return TRUE;
}

// This works like ModifyStyle, but on the extended style bits. An unchanged result returns FALSE
// and skips SetExStyle.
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

void CWnd::ScreenToClient(LPPOINT point) const {
    // The origin is the client area's top-left corner in screen pixels. With origin (100,50),
    // screen point (300,200) becomes client point (200,150).
    const POINT origin = window_system::ClientOriginOnScreen(Need(m_hWnd, "ScreenToClient"));
    point->x -= origin.x;
    point->y -= origin.y;
}

void CWnd::ScreenToClient(LPRECT rect) const {
    const POINT origin = window_system::ClientOriginOnScreen(Need(m_hWnd, "ScreenToClient"));
    CRect moved(*rect);
    moved.OffsetRect(-origin.x, -origin.y);
    *rect = moved;
}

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
    // Width and height become the right and bottom edges, so (10,20,100,50) moves the window to
    // {10,20,110,70}.
    window_system::Move(Need(m_hWnd, "MoveWindow"), RECT{x, y, x + width, y + height}, repaint != FALSE);
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    Window& window = Need(m_hWnd, "CenterWindow");
    // Live yields null for a handle that is no longer live, and then the window is centred on the
    // work area. Without an alternate owner, the window's own owner is used.
    Window* owner = alternateOwner != nullptr ? Live(alternateOwner->m_hWnd) : window.owner;
    RECT area;
    // The owner's root is measured, so a child owner centres the window on its top-level window. A
    // hidden root falls back to the work area.
    if (owner != nullptr && owner->Root()->IsVisible()) {
        area = window_system::WindowRectOnScreen(*owner->Root());
    } else {
        area = WindowSystem::Current().GetBackend().WorkArea();
    }
    const RECT own = window_system::WindowRectOnScreen(window);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // In an area from 0 to 1000, a window 400 wide gets x = (0 + 1000 - 400) / 2 = 300.
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    if (window.IsTopLevel()) {
        // A window kept to the work area, its top-left first where it is too large for it.
        const RECT work = WindowSystem::Current().GetBackend().WorkArea();
        // max is applied last, so a window wider than the work area is pinned to its left edge.
        // Width 1200 in 0..1000 gives min(x, -200) and then max(0, …) = 0.
        x = std::max(work.left, std::min(x, work.right - width));
        y = std::max(work.top, std::min(y, work.bottom - height));
        window_system::Move(window, RECT{x, y, x + width, y + height}, true);
    } else {
        POINT corner{x, y};
        // A child's position is in its parent's client pixels, so the centred screen corner is
        // converted through the parent's wrapper.
        FromHandle(window.parent)->ScreenToClient(&corner);
        window_system::Move(window, RECT{corner.x, corner.y, corner.x + width, corner.y + height}, true);
    }
}

// --- State ----------------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int command) {
    Window& window = Need(m_hWnd, "ShowWindow");
    // The result is the visibility before the call, taken from WS_VISIBLE. Every command other
    // than SW_HIDE shows the window.
    const BOOL wasVisible = (window.style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    window_system::Show(window, command != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return Need(m_hWnd, "IsWindowVisible").IsVisible() ? TRUE : FALSE; }

BOOL CWnd::EnableWindow(BOOL enable) {
    Window& window = Need(m_hWnd, "EnableWindow");
    // The result tells whether the window was disabled before the call, not whether it was
    // enabled.
    const BOOL wasDisabled = (window.style & WS_DISABLED) != 0 ? TRUE : FALSE;
    window_system::Enable(window, enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return (Need(m_hWnd, "IsWindowEnabled").style & WS_DISABLED) == 0 ? TRUE : FALSE; }

BOOL CWnd::IsIconic() const { return (Need(m_hWnd, "IsIconic").style & WS_MINIMIZE) != 0 ? TRUE : FALSE; }

CWnd* CWnd::SetFocus() {
    // The previous focus is read before the focus moves.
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
    // Timers are delivered only as WM_TIMER, and Require refuses a procedure. The caller's id is
    // returned unchanged and is the key that KillTimer takes.
    Require(procedure == nullptr, "timer procedures are not supported: handle WM_TIMER instead");
    WindowSystem::Current().SetTimer(&Need(m_hWnd, "SetTimer"), id, elapseMilliseconds);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    // Unlike the other calls, a null or dead handle is not an error here: it simply returns FALSE.
    Window* window = Live(m_hWnd);
    return window != nullptr && WindowSystem::Current().KillTimer(window, id) ? TRUE : FALSE;
}

// --- Data exchange --------------------------------------------------------------------------

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    // Only the handle is checked here. The result is always TRUE, because the DDX functions fail
    // as programmer errors rather than reporting back.
    Need(m_hWnd, "UpdateData");
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange* exchange) {}

// --- Menus, icons, message boxes ------------------------------------------------------------

CMenu* CWnd::GetMenu() const {
    const Window& window = Need(m_hWnd, "GetMenu");
    // Only a top-level window has a menu bar; a child gets nullptr.
    return window.IsTopLevel() ? CMenu::FromHandle(window.top->menuBar.get()) : nullptr;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    // The icon is set by sending WM_SETICON, so the window's message handling sees it. The message
    // result is returned as an icon.
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
    // Icons are kept on the root window, so a child reads its top-level window's icon.
    const Window& root = *Need(m_hWnd, "GetIcon").Root();
    return bigIcon ? root.top->bigIcon : root.top->smallIcon;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    // The box is owned by the root window. A null text shows as empty, and a null caption uses the
    // application name.
    Window* owner = Need(m_hWnd, "MessageBox").Root();
    return RunMessageBox(owner, CString::FromCp1251(text != nullptr ? text : ""),
                         caption != nullptr ? CString::FromCp1251(caption) : AfxGetAppName(), type);
}

void CWnd::DrawItem(DRAWITEMSTRUCT* drawItem) {}

// --- Free functions -------------------------------------------------------------------------

BOOL GetCursorPos(LPPOINT point) {
    // Without a current window system there is no cursor; the call returns FALSE and leaves the
    // point unwritten.
    WindowSystem* system = WindowSystem::CurrentOrNull();
    if (system == nullptr) {
        return FALSE;
    }
    *point = system->cursor;
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        // Icon sizes are a fixed 32 at every scale factor. Screen sizes come from the backend, and
        // any other index gives 0.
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
    // Only the high bit, 0x8000, is ever reported; the low bit is always 0.
    return window_system::IsKeyDown(static_cast<UINT>(virtualKey)) ? static_cast<short>(0x8000) : 0;
}
