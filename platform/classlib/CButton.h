// CButton: push buttons, radio buttons, group boxes and owner-drawn buttons.
#pragma once

#include "platform/classlib/CWnd.h"


// Wraps a window of class "Button". The setters send messages, while most getters read the record
// directly and return defaults once the window is gone.
class CButton : public CWnd {
public:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    UINT GetButtonStyle() const;
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
};
