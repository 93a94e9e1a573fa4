// The Windows floor: the least a program shaped like the game's window can do in Win32. A client
// area of 620 x 601 pixels (times an optional factor) in the game's frame, sixteen cells, a clock
// redrawn each second, a click repainting its cell; a 32-bit framebuffer of its own whose damaged
// rectangles go by SetDIBitsToDevice, and WM_PAINT answered from it.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Scale factor for every game coordinate; main sets it before the first drawing, and every later
// position and size is multiplied by it.
int k = 1;
int width = 620;
int height = 601;
// Framebuffer of width * height pixels, row-major with the top row first; each value is
// 0x00RRGGBB, which a 32-bit BI_RGB DIB reads as blue, green, red bytes.
std::vector<std::uint32_t> pixels;
// One flag per cell, flipped between 0 and 1 by each click on that cell.
int shade[16] = {};
ULONGLONG started = 0;
// The last second drawn on the clock, so timer ticks that fall in the same second skip the redraw.
long shownSeconds = 0;

void Fill(int x, int y, int w, int h, std::uint32_t colour) {
    // No clipping is done: the rectangle must lie wholly inside the framebuffer, or the writes run
    // past the vector.
    for (int row = y; row < y + h; ++row) std::fill_n(&pixels[static_cast<std::size_t>(row) * width + x], w, colour);
}

void Show(HDC dc, int x, int y, int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The negative height makes a top-down DIB of only h rows starting at row y, so source scan 0
    // is row y; the full width keeps the row stride, and x picks the columns. At k = 1, the
    // clock's Show(dc, 300, 20, 120, 20) sends rows 20 to 39 and columns 300 to 419.
    SetDIBitsToDevice(dc, x, y, w, h, x, 0, 0, h, &pixels[static_cast<std::size_t>(y) * width], &info, DIB_RGB_COLORS);
}

void DrawCell(int cell) {
    // Cells are 45 x 49 units from an 11-unit margin; cell 5 is column 1, row 1, at (56, 60) when
    // k is 1.
    const int x = (11 + 45 * (cell % 4)) * k, y = (11 + 49 * (cell / 4)) * k;
    Fill(x, y, 45 * k, 49 * k, 0x404040);
    // Inset by one k on each side, leaving a dark border k pixels wide.
    Fill(x + k, y + k, 43 * k, 47 * k, shade[cell] != 0 ? 0x3060A0 : 0xE0C040);
}

void DrawClock(long seconds) {
    Fill(300 * k, 20 * k, 120 * k, 20 * k, 0xFFFFFF);
    // Two units of bar per second, restarting each minute: 30 s gives 60 units and 59 s gives 118
    // of the 120.
    Fill(300 * k, 20 * k, static_cast<int>(seconds % 60) * 2 * k, 20 * k, 0x000080);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        const RECT& r = paint.rcPaint;
        // Clamped to the framebuffer, so Show never reads rows or columns that pixels does not
        // hold.
        const int right = std::min<int>(r.right, width), bottom = std::min<int>(r.bottom, height);
        if (right > r.left && bottom > r.top) Show(dc, r.left, r.top, right - r.left, bottom - r.top);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reporting the background as erased skips a fill that WM_PAINT would overwrite anyway.
        return 1;
    case WM_LBUTTONDOWN: {
        const int x = GET_X_LPARAM(lParam) / k, y = GET_Y_LPARAM(lParam) / k;
        // Division truncates toward zero, so x = 5 gives (5 - 11) / 45 = 0; the x >= 11 and y >=
        // 11 tests keep the margin from counting as column or row 0.
        const int column = (x - 11) / 45, row = (y - 11) / 49;
        if (x >= 11 && y >= 11 && column < 4 && row < 4) {
            shade[row * 4 + column] ^= 1;
            // Redrawn and sent straight to the screen, without waiting for a WM_PAINT.
            DrawCell(row * 4 + column);
            HDC dc = GetDC(window);
            Show(dc, (11 + 45 * column) * k, (11 + 49 * row) * k, 45 * k, 49 * k);
            ReleaseDC(window, dc);
        }
        return 0;
    }
    case WM_TIMER: {
        // Counted from the start rather than by ticks, so a late or skipped timer message cannot
        // make the clock drift.
        const long seconds = static_cast<long>((GetTickCount64() - started) / 1000);
        if (seconds != shownSeconds) {
            shownSeconds = seconds;
            DrawClock(seconds);
            HDC dc = GetDC(window);
            Show(dc, 300 * k, 20 * k, 120 * k, 20 * k);
            ReleaseDC(window, dc);
        }
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A missing or non-numeric argument gives 1; atoi yields 0, which max raises to 1.
    k = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    width = 620 * k;
    height = 601 * k;
    // Without this, a scaled display would stretch the framebuffer and its pixels would no longer
    // match the screen's.
    SetProcessDPIAware();
    pixels.assign(static_cast<std::size_t>(width) * height, 0xD4D0C8);
    for (int cell = 0; cell < 16; ++cell) DrawCell(cell);
    DrawClock(0);
    WNDCLASSW windowClass{};
    // Each GetDC on this window returns the same device context.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = L"floor";
    RegisterClassW(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer{0, 0, width, height};
    // Grown by the frame and caption, so the client area is exactly width x height.
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND window = CreateWindowExW(0, L"floor", L"floor", style, 0, 0, outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) return 1;
    started = GetTickCount64();
    SetTimer(window, 1, 1000, nullptr);
    ShowWindow(window, SW_SHOW);
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
