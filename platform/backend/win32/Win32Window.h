// One top-level window of the desktop for one surface: its frame, its picture and its messages.
#pragma once

#include "platform/backend/win32/WindowsHeaders.h"

#include <string>
#include <vector>

#include "platform/backend/win32/Win32Desktop.h"

namespace win32 {

class NativeWindow {
public:
    // Creates the window hidden, its client area exactly the framebuffer's size at the shape's place.
    NativeWindow(Desktop& desktop, int surface, const WindowShape& shape, HWND owner, const std::wstring& className);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    HWND Handle() const { return m_window; }
    bool IsPopupMenu() const { return m_popupMenu; }
    void Show(bool visible);
    void MoveClientTo(int x, int y);
    void ResizeClient(int width, int height);
    void SetTitle(const std::string& title);
    // The program's own icon from its resources, in the sizes the caption and Alt+Tab show at
    // `dpi` dots per inch.
    void SetProgramIcons(UINT dpi);
    void Present(const PixelRows& framebuffer, const Box& damage);
    Box ClientOnScreen() const;
    void SetSystemMenu(const std::vector<MenuEntry>& entries);

    // The window procedure of every window of ours.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Mouse, keys and typed text; false for any other message.
    bool TranslateInput(UINT message, WPARAM wParam, LPARAM lParam);
    void QueueMouse(Event::Kind kind, int button, LPARAM lParam);
    void QueueKey(Event::Kind kind, WPARAM key);
    void QueueCharacter(wchar_t unit);
    void Paint();
    void Blit(HDC context, const Box& part) const;
    // The outer rectangle whose client area is `client` (screen pixels) at `dpi`.
    RECT OuterFor(const RECT& client, UINT dpi) const;
    void FitClientToFramebuffer();
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    void DestroyIcons();

    Desktop& m_desktop;
    int m_surface;
    HWND m_window = nullptr;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    bool m_popupMenu = false;
    bool m_minimizeBox = false;
    int m_width = 0;
    int m_height = 0;
    bool m_shownBefore = false;
    bool m_trackingLeave = false;
    wchar_t m_highSurrogate = 0;
    // The framebuffer last presented; the window system keeps it while the surface exists.
    PixelRows m_shown;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
};

// DPI functions of Windows 10, looked up at run time: older systems and wine lack some of them.
UINT WindowDpi(HWND window);
UINT SystemDpi();
RECT AdjustForDpi(const RECT& client, DWORD style, DWORD exStyle, UINT dpi);
int SystemMetricForDpi(int index, UINT dpi);

}  // namespace win32
