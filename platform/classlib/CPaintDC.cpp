// CPaintDC and CClientDC: device contexts over a window's part of its top-level framebuffer.
#include "platform/classlib/CPaintDC.h"
#include "platform/windowing/Window.h"
#include "platform/classlib/CWnd.h"

// A null window reaches BeginPaint as a null handle; the target's framebuffer, origin and clip
// become the context's drawing area.
CPaintDC::CPaintDC(CWnd* window) : m_window(window) {
    const window_system::DrawTarget target =
        window_system::BeginPaint(window != nullptr ? window->m_hWnd : nullptr);
    Reset(target.framebuffer, target.origin, target.clip);
}

CPaintDC::~CPaintDC() {
    // EndPaint is paired with BeginPaint only when a window was given.
    if (m_window != nullptr) {
        window_system::EndPaint(m_window->m_hWnd);
    }
}

CClientDC::CClientDC(CWnd* window) {
    const window_system::DrawTarget target =
        window_system::ClientDrawTarget(window != nullptr ? window->m_hWnd : nullptr);
    Reset(target.framebuffer, target.origin, target.clip);
}
