// CBitmapButton: an owner-drawn button that shows one of its bitmaps for each state.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/classlib/CButton.h"

class CBitmapButton : public CButton {
public:
    // Up, pressed, focused and disabled pictures; 0 leaves a state with the up picture.
    BOOL LoadBitmaps(UINT upId, UINT pressedId = 0, UINT focusedId = 0, UINT disabledId = 0);
    // Resizes the button to its up picture, keeping its top-left corner.
    void SizeToContent();
    void DrawItem(DRAWITEMSTRUCT* drawItem) override;

protected:
    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};
