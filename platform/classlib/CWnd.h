// CWnd: the class wrapper of a window of the window tree, with its message dispatch.
#pragma once

#include "platform/base/CString.h"
#include "platform/classlib/MessageMap.h"
#include "platform/windowing/WinTypes.h"
#include "platform/windowing/Window.h"

class CDataExchange;
class CMenu;

// Every LPCTSTR text that goes into or comes out of a window is code page 1251, as CString holds
// it; a UTF-8 literal of the source goes in through CString("...").
//
// A CWnd is attached to one window of the tree (m_hWnd). A dialog's control members are
// attached to the controls made from its template by DDX_Control; messages to the window go
// through the attached object's message map first and then to the window class's own procedure.
class CWnd : public CCmdTarget, public WindowObject {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The attached object of a window, or a wrapper that the window owns when none is attached.
    static CWnd* FromHandle(HWND window);

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // Creation and binding.
    BOOL CreateControl(const char* windowClassName, LPCTSTR caption, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id, DWORD exStyle = 0);
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND Detach();
    BOOL DestroyWindow();

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* message) override;
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The window class's own handling of the message being dispatched.
    LRESULT Default();
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Texts.
    void SetWindowText(LPCTSTR text);
    void SetWindowText(const CString& text) { SetWindowText(text.GetString()); }
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const;

    // The tree.
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    // The child whose rectangle holds the client point, hidden and disabled ones included;
    // this window on its background; nothing outside the client area.
    CWnd* ChildWindowFromPoint(POINT point) const;

    // Styles.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // Geometry.
    void GetWindowRect(LPRECT rect) const;  // screen pixels
    void GetClientRect(LPRECT rect) const;  // client pixels, left and top 0
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    void CenterWindow(CWnd* alternateOwner = nullptr);

    // State.
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();

    // Timers, delivered as WM_TIMER on the one thread, also inside modal loops.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMilliseconds, void* procedure);
    BOOL KillTimer(UINT_PTR id);

    // Data exchange.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* exchange);

    // Menus, icons, message boxes.
    CMenu* GetMenu() const;
    CMenu* GetSystemMenu(BOOL revert) const;
    HICON SetIcon(HICON icon, BOOL bigIcon);
    HICON GetIcon(BOOL bigIcon) const;
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    // Owner-drawn children ask their parent to draw; the parent reflects it to the child object.
    virtual void DrawItem(struct DRAWITEMSTRUCT* drawItem);

protected:
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void PostNcDestroy() override {}

private:
    void ForgetWindow() override { m_hWnd = nullptr; }
    MSG m_currentMessage;  // what Default() passes on
};

// Cursor position in screen pixels: while a click is handled, the position of that click.
BOOL GetCursorPos(LPPOINT point);
int GetSystemMetrics(int index);
// The high bit is set while Shift, Control or Alt (VK_MENU) is held, as the last input had it.
short GetKeyState(int virtualKey);
