// CProgressGame: the percentage bar, which paints its position as a flat bar and a centred text.
#pragma once

#include "platform/classlib/CProgressCtrl.h"

class CProgressGame : public CProgressCtrl {
public:
    static constexpr COLORREF kBarColor = RGB(100, 140, 200);
    static constexpr double kPixelsPerPercent = 1.75;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void OnPaint();
};
