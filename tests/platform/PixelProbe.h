// Pixel reading for the paint tests: a window's pixels in the screenshot of its top-level window.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/graphics/ClassicLook.h"
#include "platform/base/Image.h"
#include "platform/windowing/Window.h"
#include "platform/classlib/CWnd.h"

inline std::uint32_t Argb(COLORREF color) { return ArgbFromColorref(color); }

// Reads pixels at a window's client coordinates in a screenshot of its top-level window.
class PixelProbe {
public:
    PixelProbe(Image screenshot, CWnd* window)
        : m_image(std::move(screenshot)), m_origin(window_system::ClientOriginInFramebuffer(*window->m_hWnd)) {
        window->GetClientRect(&m_client);
    }
    std::uint32_t At(int x, int y) const { return m_image.Pixel(m_origin.x + x, m_origin.y + y); }
    // How many client pixels of a rectangle have the colour.
    int Count(const RECT& rect, std::uint32_t argb) const {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                count += At(x, y) == argb ? 1 : 0;
            }
        }
        return count;
    }
    int Count(std::uint32_t argb) const { return Count(m_client, argb); }
    const CRect& Client() const { return m_client; }

private:
    Image m_image;
    POINT m_origin;
    CRect m_client;
};
