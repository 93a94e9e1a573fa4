// CButton: push buttons, radio buttons, group boxes and owner-drawn buttons.
#pragma once

#include "platform/win/Wnd.h"

// itemAction takes these ODA_ values: whether the whole item, its selection or its focus must be
// drawn.
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
inline constexpr UINT ODA_SELECT = 0x2;
inline constexpr UINT ODA_FOCUS = 0x4;
// itemState combines these ODS_ bits, so a pressed button that also has the focus has ODS_SELECTED
// | ODS_FOCUS = 0x11 there, and a drawing routine tests each bit separately.
inline constexpr UINT ODS_SELECTED = 0x1;
inline constexpr UINT ODS_GRAYED = 0x2;
inline constexpr UINT ODS_DISABLED = 0x4;
inline constexpr UINT ODS_FOCUS = 0x10;

class CDC;

struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_BUTTON;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    CDC* pDC = nullptr;  // the device context to draw into, in the item's client pixels
    RECT rcItem;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

class CButton : public CWnd {
public:
    static const MessageMap* GetThisMessageMap();
    // Returns this class's own map, so message lookup for a CButton starts at the button's
    // entries.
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
