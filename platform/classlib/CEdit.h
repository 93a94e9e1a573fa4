// CEdit: a single-line edit control.
#pragma once

#include "platform/classlib/CWnd.h"

class CEdit : public CWnd {
public:
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
};
