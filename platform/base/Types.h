// Basic types and geometry: the vocabulary every layer and every backend speaks.
#pragma once

#include <cstdint>

using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR, as the classic API stores it
using LPCTSTR = const char*;

class Image;
using HBITMAP = Image*;
using HICON = Image*;

// Each channel keeps only its low 8 bits, so out-of-range values wrap: RGB(0x12, 0x34, 0x56) gives
// 0x00563412, and RGB(256, 0, 0) gives 0.
constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF color) { return color & 0xFF; }
constexpr int GetGValue(COLORREF color) { return (color >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF color) { return (color >> 16) & 0xFF; }
// LOWORD takes bits 0 to 15 and HIWORD bits 16 to 31; any bits above 31 of a 64-bit value are
// dropped.
constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
// The low value goes to bits 0 to 15 and the high value to bits 16 to 31, each cut to 16 bits, so
// MAKELPARAM(-1, 2) gives 0x0002FFFF.
constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>((static_cast<DWORD>(low) & 0xFFFF) | ((static_cast<DWORD>(high) & 0xFFFF) << 16));
}
constexpr WPARAM MAKEWPARAM(int low, int high) { return static_cast<WPARAM>(MAKELPARAM(low, high)); }

struct POINT {
    int x = 0;
    int y = 0;
};
struct SIZE {
    int cx = 0;
    int cy = 0;
};
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int xValue, int yValue) : POINT{xValue, yValue} {}
    CPoint(POINT point) : POINT(point) {}
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int width, int height) : SIZE{width, height} {}
    CSize(SIZE size) : SIZE(size) {}
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // Width and Height are negative for a rectangle whose right or bottom lies before its left or
    // top.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // The rectangle is half-open: CRect(0, 0, 10, 10) holds (9, 9) but not (10, 0) or (0, 10).
    bool PtInRect(POINT point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    // Each side moves inward, so the width shrinks by 2 * dx. Negative values grow the rectangle,
    // which is how InflateRect works.
    void DeflateRect(int dx, int dy) { left += dx; right -= dx; top += dy; bottom -= dy; }
    void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
    CPoint TopLeft() const { return {left, top}; }
    // Integer division truncates toward zero: CRect(0, 0, 5, 5) gives (2, 2), and a left of -5
    // with a right of 0 gives -2.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool operator==(const CRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

inline void SetRect(RECT* rect, int left, int top, int right, int bottom) { *rect = RECT{left, top, right, bottom}; }
