// CProgressGame: the percentage bar, painted as a flat bar on a fixed scale with a centred text.
#include "dialogs/ProgressGame.h"

#include "platform/base/Scale.h"
#include "platform/classlib/CPaintDC.h"

const MessageMap* CProgressGame::GetThisMessageMap() {
    static const MessageEntry entries[] = {
        OnMessage<&CProgressGame::OnPaint>(WM_PAINT),
    };
    static const MessageMap map{CProgressCtrl::GetThisMessageMap(), entries};
    return &map;
}

void CProgressGame::OnPaint() {
    CPaintDC dc(this);
    CBrush brush(kBarColor);
    CRect client;
    GetClientRect(&client);
    const int position = static_cast<int>(SendMessage(PBM_GETPOS));

    // The scale is fixed: the bar is 175 pixels wide at 100 whatever the control's width (at
    // factor 1; at others those pixels follow the dialog's units, as the control's width does).
    RECT bar;
    SetRect(&bar, client.left, client.top, static_cast<int>(scale::DesignWidth(position * kPixelsPerPercent)),
            client.bottom);
    dc.FillRect(&bar, &brush);

    CString text;
    text.Format("%d%%", position);
    SIZE extent;
    dc.GetTextExtentPoint32(text, text.GetLength(), &extent);
    dc.SetBkMode(TRANSPARENT);
    // Centred on the client area, not on the bar; each half is truncated on its own.
    dc.TextOut(client.right / 2 - extent.cx / 2, client.bottom / 2 - extent.cy / 2, text, text.GetLength());
    brush.DeleteObject();
}
