// CBitmapButton: an owner-drawn button that shows its up, pressed, focused or disabled picture.
#include "platform/classlib/CBitmapButton.h"

#include "platform/base/Scale.h"
#include "platform/graphics/DC.h"
#include "platform/base/ProgrammerError.h"

// All four pictures are dropped first, so nothing from an earlier call remains. If the up picture
// fails to load, FALSE comes back with nothing loaded. A failed optional picture also gives FALSE,
// but the pictures that did load are kept.
BOOL CBitmapButton::LoadBitmaps(UINT upId, UINT pressedId, UINT focusedId, UINT disabledId) {
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(upId)) {
        return FALSE;
    }
    BOOL loaded = TRUE;
    if (pressedId != 0 && !m_bitmapSel.LoadBitmap(pressedId)) {
        loaded = FALSE;
    }
    if (focusedId != 0 && !m_bitmapFocus.LoadBitmap(focusedId)) {
        loaded = FALSE;
    }
    if (disabledId != 0 && !m_bitmapDisabled.LoadBitmap(disabledId)) {
        loaded = FALSE;
    }
    return loaded;
}

void CBitmapButton::SizeToContent() {
    Require(m_bitmap.GetSafeHandle() != nullptr, "SizeToContent needs the up picture: call LoadBitmaps first");
    // The picture's size at factor 1 as the dialog's units take it to the current factor.
    const Image& picture = *m_bitmap.GetSafeHandle();
    // Dividing by Density gives the picture's size at factor 1, in whole pixels (integer
    // division). DesignSize takes that to the current factor.
    const SIZE size = scale::DesignSize(picture.Width() / picture.Density(), picture.Height() / picture.Density());
    CRect rect;
    GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates. MoveWindow on a child takes coordinates in its
    // parent's client area, so the button needs a parent.
    GetParent()->ScreenToClient(&rect);
    MoveWindow(rect.left, rect.top, size.cx, size.cy, TRUE);
}

void CBitmapButton::DrawItem(DRAWITEMSTRUCT* drawItem) {
    // The pressed picture while held down, then the disabled and focused ones where loaded.
    const CBitmap* picture = &m_bitmap;
    // Pressed wins over disabled, and disabled over focused. A state whose picture was not loaded
    // falls through to the next one and finally to the up picture.
    if ((drawItem->itemState & ODS_SELECTED) != 0 && m_bitmapSel.GetSafeHandle() != nullptr) {
        picture = &m_bitmapSel;
    } else if ((drawItem->itemState & ODS_DISABLED) != 0 && m_bitmapDisabled.GetSafeHandle() != nullptr) {
        picture = &m_bitmapDisabled;
    } else if ((drawItem->itemState & ODS_FOCUS) != 0 && m_bitmapFocus.GetSafeHandle() != nullptr) {
        picture = &m_bitmapFocus;
    }
    if (picture->GetSafeHandle() != nullptr && drawItem->pDC != nullptr) {
        const Image& source = *picture->GetSafeHandle();
        const SIZE size = scale::DesignSize(source.Width() / source.Density(), source.Height() / source.Density());
        // A picture already at the target size is drawn as it is. Otherwise a resampled copy is
        // made on every draw and drawn at the item's top-left corner.
        if (size.cx == source.Width() && size.cy == source.Height()) {
            drawItem->pDC->DrawImage(drawItem->rcItem.left, drawItem->rcItem.top, &source);
        } else {
            const Image scaled = ResampleSharp(source, size.cx, size.cy);
            drawItem->pDC->DrawImage(drawItem->rcItem.left, drawItem->rcItem.top, &scaled);
        }
    }
}
