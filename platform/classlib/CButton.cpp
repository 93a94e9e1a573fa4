// CButton: the button control's operations, as messages to its window.
#include "platform/classlib/CButton.h"

#include "platform/windowing/Window.h"

const MessageMap* CButton::GetThisMessageMap() {
    // CButton adds no entries of its own, so command lookup goes straight on to CWnd's map.
    static const MessageMap map{CWnd::GetThisMessageMap(), {}};
    return &map;
}

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl("Button", caption, style, rect, parent, id);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
    // The message's result is the previous image, cast back to a handle.
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const {
    // Unlike the setters, this getter reads the window record directly. A dead window gives
    // nullptr; GetButtonStyle gives 0 and GetCheck gives BST_UNCHECKED in the same case.
    return window_system::IsAlive(m_hWnd) ? m_hWnd->button.image : nullptr;
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }

UINT CButton::GetButtonStyle() const {
    // The button type and its other button styles sit in the low 16 bits of the style.
    return window_system::IsAlive(m_hWnd) ? static_cast<UINT>(m_hWnd->style & 0xFFFF) : 0;
}

int CButton::GetCheck() const { return window_system::IsAlive(m_hWnd) ? m_hWnd->button.check : BST_UNCHECKED; }

void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }

UINT CButton::GetState() const {
    return static_cast<UINT>(window_system::Send(m_hWnd, BM_GETSTATE));
}

void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
