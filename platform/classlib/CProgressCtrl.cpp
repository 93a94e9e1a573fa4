// CProgressCtrl: the progress bar's range and position, as messages to its window.
#include "platform/classlib/CProgressCtrl.h"

const MessageMap* CProgressCtrl::GetThisMessageMap() {
    // No entries of its own, so every lookup falls through to CWnd's map.
    static const MessageMap map{CWnd::GetThisMessageMap(), {}};
    return &map;
}

// MAKELPARAM puts lower in the low word and upper in the high word: a range of 0 to 100 gives
// 0x00640000.
void CProgressCtrl::SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    auto* self = const_cast<CProgressCtrl*>(this);
    // TRUE asks for the lower limit and FALSE for the upper, one message each.
    lower = static_cast<int>(self->SendMessage(PBM_GETRANGE, TRUE));
    upper = static_cast<int>(self->SendMessage(PBM_GETRANGE, FALSE));
}

int CProgressCtrl::SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position))); }

int CProgressCtrl::GetPos() const { return static_cast<int>(const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETPOS)); }
