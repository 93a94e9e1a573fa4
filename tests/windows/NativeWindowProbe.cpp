// The game's real windows through the Windows API, for the tests of the Windows backend.
#include "NativeWindowProbe.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK Consider(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && search->title == text) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

NativeBox BoxOf(const RECT& rect) { return NativeBox{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

void* FindOwnWindow(const std::string& title) {
    Search search;
    const int length = MultiByteToWideChar(CP_UTF8, 0, title.data(), static_cast<int>(title.size()), nullptr, 0);
    search.title.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_UTF8, 0, title.data(), static_cast<int>(title.size()), search.title.data(), length);
    EnumWindows(&Consider, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void SendDpiChanged(void* window, int dpi, const NativeBox& suggested) {
    RECT place{suggested.left, suggested.top, suggested.right, suggested.bottom};
    SendMessageW(static_cast<HWND>(window), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
}

NativeBox ClientArea(void* window) {
    RECT client{};
    GetClientRect(static_cast<HWND>(window), &client);
    return BoxOf(client);
}

NativeBox OuterRectangle(void* window) {
    RECT outer{};
    GetWindowRect(static_cast<HWND>(window), &outer);
    return BoxOf(outer);
}
