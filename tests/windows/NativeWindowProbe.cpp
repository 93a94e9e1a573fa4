// The game's real windows through the Windows API, for the tests of the Windows backend.
#include "NativeWindowProbe.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

// Returning FALSE stops the enumeration at the first visible window of this process whose title,
// read up to 255 characters, equals the search.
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

std::string Utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // With -1 the length counts the terminating null, which the string's size leaves out.
    std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// EnumChildWindows visits descendants too; each text gets its own line, an empty one for an
// untitled control.
BOOL CALLBACK AppendText(HWND child, LPARAM data) {
    wchar_t text[1024] = {};
    GetWindowTextW(child, text, 1024);
    *reinterpret_cast<std::string*>(data) += Utf8(text) + "\n";
    return TRUE;
}

NativeBox BoxOf(const RECT& rect) { return NativeBox{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

void* FindOwnWindow(const std::string& title) {
    Search search;
    // The title is converted with its size, so no terminator joins the wide string compared with
    // window texts.
    const int length = MultiByteToWideChar(CP_UTF8, 0, title.data(), static_cast<int>(title.size()), nullptr, 0);
    search.title.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_UTF8, 0, title.data(), static_cast<int>(title.size()), search.title.data(), length);
    // found stays null when no window matches.
    EnumWindows(&Consider, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void SendDpiChanged(void* window, int dpi, const NativeBox& suggested) {
    RECT place{suggested.left, suggested.top, suggested.right, suggested.bottom};
    // wParam carries the dots per inch in both words; SendMessageW waits for the window procedure,
    // so the stack rectangle outlives its use.
    SendMessageW(static_cast<HWND>(window), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
}

NativeBox ClientArea(void* window) {
    RECT client{};
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    GetClientRect(static_cast<HWND>(window), &client);
    return BoxOf(client);
}

NativeBox OuterRectangle(void* window) {
    RECT outer{};
    GetWindowRect(static_cast<HWND>(window), &outer);
    return BoxOf(outer);
}

int SmallIconWidth(void* window) {
    // Zero without a small icon. GetIconInfo makes bitmaps the caller deletes; a monochrome icon
    // has no colour bitmap, so its mask's width is read.
    auto* icon = reinterpret_cast<HICON>(SendMessageW(static_cast<HWND>(window), WM_GETICON, ICON_SMALL, 0));
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

std::string ChildTexts(void* window) {
    std::string texts;
    EnumChildWindows(static_cast<HWND>(window), &AppendText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Posted, not sent: the dialog acts on it when its message loop next runs.
void Dismiss(void* window) { PostMessageW(static_cast<HWND>(window), WM_COMMAND, IDOK, 0); }
