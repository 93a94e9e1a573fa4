// Device contexts: drawing into the framebuffer of a top-level window, clipped to one window.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/base/CString.h"
#include "platform/base/Image.h"
#include "platform/base/Types.h"

class Font;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

class CDC {
public:
    // A context over `target`, whose client point (0, 0) is at `origin` in the target's
    // pixels, and which draws only inside `clip` (target pixels).
    CDC(Image* target, POINT origin, const RECT& clip);
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    const Font* SelectFont(const Font* font);  // the previous font; nullptr selects the default

    void FillRect(const RECT* rect, const CBrush* brush);
    void FillSolidRect(const RECT& rect, COLORREF color);
    void Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
    void SetPixel(int x, int y, COLORREF color);
    void HorizontalLine(int x1, int x2, int y, COLORREF color);  // x1 included, x2 not
    void VerticalLine(int x, int y1, int y2, COLORREF color);

    // Text in code page 1251; y is the top of the text cell, as the classic TextOut.
    BOOL TextOut(int x, int y, LPCTSTR text, int length);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    BOOL GetTextExtentPoint32(LPCTSTR text, int length, SIZE* size) const;
    CSize GetTextExtent(const CString& text) const;

    // Images: drawn with their transparency; `BitBlt`-style copy of a bitmap at its size.
    BOOL DrawImage(int x, int y, const Image* image);
    BOOL DrawIcon(int x, int y, HICON icon) { return DrawImage(x, y, icon); }

    // Narrows the clip to `rect` (client pixels) and returns the previous clip.
    RECT IntersectClip(const RECT& rect);
    void RestoreClip(const RECT& clip) { m_clip = clip; }
    RECT ClipInClient() const;
    Image* Target() const { return m_target; }
    POINT Origin() const { return m_origin; }

protected:
    CDC() = default;
    void Reset(Image* target, POINT origin, const RECT& clip);

private:
    Image* m_target = nullptr;
    POINT m_origin;
    RECT m_clip;  // target pixels
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_backgroundColor = RGB(255, 255, 255);
    int m_backgroundMode = OPAQUE;
    const Font* m_font = nullptr;
};
