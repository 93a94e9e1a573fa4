// How CWnd's operations reach the window behind m_hWnd, which may have been destroyed since.
#pragma once

#include "platform/base/ProgrammerError.h"
#include "platform/windowing/Window.h"

namespace wnd_handle {

// The window, or nullptr when the handle no longer names a live one.
inline Window* Live(HWND window) { return window_system::IsAlive(window) ? window : nullptr; }

// The window, for operations that make no sense without one: calling them on a CWnd without a
// window is a programmer's error, named by `operation`.
inline Window& Need(HWND window, const char* operation) {
    if (!window_system::IsAlive(window)) {
        FailProgrammerError("%s on a CWnd that has no window", operation);
    }
    return *window;
}

}  // namespace wnd_handle
