// CDC: fills, frames, text and images drawn into a framebuffer, offset and clipped to one window.
#include "platform/graphics/DC.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/Font.h"

namespace {

// Clamps the result so that rectangles which do not overlap give an empty rectangle rather than
// negative sizes. For example, {0,0,10,10} and {20,0,30,10} give left 20 and right 10, so right
// becomes 20 and the width is 0, which every caller tests for.
[[gnu::hot]] RECT Intersect(const RECT& first, const RECT& second) {
    RECT result{std::max(first.left, second.left), std::max(first.top, second.top),
                std::min(first.right, second.right), std::min(first.bottom, second.bottom)};
    if (result.right < result.left) {
        result.right = result.left;
    }
    if (result.bottom < result.top) {
        result.bottom = result.top;
    }
    return result;
}

// Source-over blending by the source's alpha, done for the three colour channels at shifts 0, 8
// and 16. Adding 127 before dividing by 255 rounds to the nearest value: at alpha 128, a source
// channel of 255 over a target of 0 gives (32640 + 127) / 255 = 128. The result is always fully
// opaque.
std::uint32_t Blend(std::uint32_t source, std::uint32_t target) {
    const std::uint32_t alpha = source >> 24;
    const std::uint32_t inverse = 255 - alpha;
    std::uint32_t result = 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t channel =
            (((source >> shift) & 0xFF) * alpha + ((target >> shift) & 0xFF) * inverse + 127) / 255;
        result |= channel << shift;
    }
    return result;
}

}  // namespace

// The constructor goes through Reset, which a subclass built with the protected default
// constructor also calls once it knows its target.
[[gnu::hot]] CDC::CDC(Image* target, POINT origin, const RECT& clip) {
    Reset(target, origin, clip);
}

// Narrows the clip to the target's bounds once, here, so that FillSolidRect, SetPixel and
// DrawImage can write rows without checking bounds again. With a null target the bounds are
// {0,0,0,0}, so the clip comes out empty.
void CDC::Reset(Image* target, POINT origin, const RECT& clip) {
    m_target = target;
    m_origin = origin;
    const RECT bounds{0, 0, target != nullptr ? target->Width() : 0, target != nullptr ? target->Height() : 0};
    m_clip = Intersect(clip, bounds);
}

// Each setter returns the old value, so a control can restore the context after drawing.
[[gnu::hot]] COLORREF CDC::SetTextColor(COLORREF color) {
    const COLORREF previous = m_textColor;
    m_textColor = color;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    const COLORREF previous = m_backgroundColor;
    m_backgroundColor = color;
    return previous;
}

[[gnu::hot]] int CDC::SetBkMode(int mode) {
    const int previous = m_backgroundMode;
    m_backgroundMode = mode;
    return previous;
}

// Reports the default font when none is selected, never nullptr. Passing the result back therefore
// selects the default explicitly, and the restore still draws the same.
const Font* CDC::SelectFont(const Font* font) {
    const Font* previous = m_font != nullptr ? m_font : &Font::Default();
    m_font = font;
    return previous;
}

// Does nothing for a null rectangle, a null brush or a brush that was never created.
void CDC::FillRect(const RECT* rect, const CBrush* brush) {
    if (rect == nullptr || brush == nullptr || !brush->IsCreated()) {
        return;
    }
    FillSolidRect(*rect, brush->Color());
}

// The rectangle is in client pixels: it is shifted by the origin into target pixels and cut to the
// clip.
[[gnu::hot]] void CDC::FillSolidRect(const RECT& rect, COLORREF color) {
    if (m_target == nullptr) {
        return;
    }
    const RECT area = Intersect(RECT{rect.left + m_origin.x, rect.top + m_origin.y, rect.right + m_origin.x,
                                     rect.bottom + m_origin.y},
                                m_clip);
    const int width = area.right - area.left;
    if (width <= 0 || area.bottom <= area.top) {
        return;
    }
    const std::uint32_t argb = ArgbFromColorref(color);
    // One row pixel by pixel, the others copied from it: memcpy moves many pixels a step.
    std::uint32_t* const first = m_target->Row(area.top) + area.left;
    std::fill_n(first, width, argb);
    for (int row = area.top + 1; row < area.bottom; ++row) {
        std::memcpy(m_target->Row(row) + area.left, first, static_cast<std::size_t>(width) * sizeof(argb));
    }
}

// For {0,0,4,4}, the top line covers x 0–2 and the left line covers y 0–2. The corners (3,0) and
// (0,3) therefore get the bottom-right colour.
void CDC::Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    // The top and left lines stop one short of the far corners, which belong to the bottom-right colour.
    FillSolidRect(RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    FillSolidRect(RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    FillSolidRect(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    FillSolidRect(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

// The clip already lies inside the target, so this one test is the only bounds check needed.
void CDC::SetPixel(int x, int y, COLORREF color) {
    if (m_target == nullptr) {
        return;
    }
    const int targetX = x + m_origin.x;
    const int targetY = y + m_origin.y;
    if (targetX >= m_clip.left && targetX < m_clip.right && targetY >= m_clip.top && targetY < m_clip.bottom) {
        m_target->SetPixel(targetX, targetY, ArgbFromColorref(color));
    }
}

// Either end may come first; the min and max order them, and the larger end is excluded.
void CDC::HorizontalLine(int x1, int x2, int y, COLORREF color) {
    FillSolidRect(RECT{std::min(x1, x2), y, std::max(x1, x2), y + 1}, color);
}

void CDC::VerticalLine(int x, int y1, int y2, COLORREF color) {
    FillSolidRect(RECT{x, std::min(y1, y2), x + 1, std::max(y1, y2)}, color);
}

// A negative length means the text ends at its NUL. In OPAQUE mode the measured cell is filled
// with the background colour first, then the glyphs are drawn over it, clipped to m_clip.
[[gnu::hot]] BOOL CDC::TextOut(int x, int y, LPCTSTR text, int length) {
    if (m_target == nullptr || text == nullptr) {
        return FALSE;
    }
    if (length < 0) {
        length = static_cast<int>(std::strlen(text));
    }
    const Font& font = m_font != nullptr ? *m_font : Font::Default();
    if (m_backgroundMode == OPAQUE) {
        const SIZE size = font.Measure(text, length);
        FillSolidRect(RECT{x, y, x + size.cx, y + size.cy}, m_backgroundColor);
    }
    font.Draw(*m_target, x + m_origin.x, y + m_origin.y, text, length, ArgbFromColorref(m_textColor), m_clip);
    return TRUE;
}

// Needs no target, so text can be measured with a null target; it uses the selected font or the
// default.
BOOL CDC::GetTextExtentPoint32(LPCTSTR text, int length, SIZE* size) const {
    if (text == nullptr || size == nullptr) {
        return FALSE;
    }
    if (length < 0) {
        length = static_cast<int>(std::strlen(text));
    }
    const Font& font = m_font != nullptr ? *m_font : Font::Default();
    *size = font.Measure(text, length);
    return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const {
    SIZE size;
    GetTextExtentPoint32(text.GetString(), text.GetLength(), &size);
    return CSize(size);
}

// Pixels with alpha 255 are copied, pixels with alpha 0 are skipped, and the rest are blended.
// Returns TRUE even when the clip hides the whole image.
BOOL CDC::DrawImage(int x, int y, const Image* image) {
    if (m_target == nullptr || image == nullptr || image->IsEmpty()) {
        return FALSE;
    }
    const int left = x + m_origin.x;
    const int top = y + m_origin.y;
    const RECT area = Intersect(RECT{left, top, left + image->Width(), top + image->Height()}, m_clip);
    const int width = area.right - area.left;
    if (width <= 0) {
        return TRUE;
    }
    for (int row = area.top; row < area.bottom; ++row) {
        // row - top and area.left - left map back into the image. An image at x = -3 clipped at 0
        // starts at its column 3.
        const std::uint32_t* source = image->Row(row - top) + (area.left - left);
        std::uint32_t* target = m_target->Row(row) + area.left;
        for (int column = 0; column < width; ++column) {
            const std::uint32_t pixel = source[column];
            const std::uint32_t alpha = pixel >> 24;
            if (alpha == 0xFF) {
                target[column] = pixel;
            } else if (alpha != 0) {
                target[column] = Blend(pixel, target[column]);
            }
        }
    }
    return TRUE;
}

// The clip can only shrink. The previous clip is returned in target pixels, ready for RestoreClip.
[[gnu::hot]] RECT CDC::IntersectClip(const RECT& rect) {
    const RECT previous = m_clip;
    m_clip = Intersect(m_clip, RECT{rect.left + m_origin.x, rect.top + m_origin.y, rect.right + m_origin.x,
                                    rect.bottom + m_origin.y});
    return previous;
}

// Turns the target-pixel clip back into client pixels by removing the origin.
RECT CDC::ClipInClient() const {
    return RECT{m_clip.left - m_origin.x, m_clip.top - m_origin.y, m_clip.right - m_origin.x,
                m_clip.bottom - m_origin.y};
}
