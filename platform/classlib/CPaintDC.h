// CPaintDC and CClientDC: device contexts over one window's part of its top-level framebuffer.
#pragma once

#include "platform/graphics/DC.h"

class CWnd;

// A context for a window's paint: clipped to the window's visible part; when created inside
// its WM_PAINT it also validates the window.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

private:
    CWnd* m_window;
};

// A context for drawing into a window outside its paint.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
};
