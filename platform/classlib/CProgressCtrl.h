// CProgressCtrl: the progress bar control.
#pragma once

#include "platform/classlib/CWnd.h"

class CProgressCtrl : public CWnd {
public:
    static const MessageMap* GetThisMessageMap();
    // Through this override, dispatch via a CWnd pointer reaches this class's map, and from there
    // CWnd's.
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void SetRange(short lower, short upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int position);
    int GetPos() const;
};
