// CStatic: static texts, frames and pictures.
#pragma once

#include "platform/classlib/CWnd.h"

class CStatic : public CWnd {
public:
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
};
