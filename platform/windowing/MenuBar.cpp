// The menu bar: drawn above the client area inside the framebuffer, with the window's small
// icon at its left end, which opens the system menu.
#include "platform/windowing/MenuBar.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/base/Scale.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/ControlText.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/PopupMenu.h"
#include "platform/windowing/WindowSystem.h"

namespace menu_bar {

namespace {

// Sizes at scale factor 1. IconSize and ItemPadding pass them through scale::Pixels, while
// GenericIcon draws at this unscaled size and leaves the resizing to Shrink.
constexpr int kIconSizeAtOne = 16;
constexpr int kItemPaddingAtOne = 6;

int IconSize() { return scale::Pixels(kIconSizeAtOne); }
int ItemPadding() { return scale::Pixels(kItemPaddingAtOne); }

// Returns null for a child window, a window without a top record or one without a menu bar, and
// every function below reads null as "no bar".
[[gnu::hot]] Menu* BarMenu(const Window& topLevel) {
    if (!topLevel.IsTopLevel() || topLevel.top == nullptr || topLevel.top->menuBar == nullptr) {
        return nullptr;
    }
    return topLevel.top->menuBar.get();
}

bool HasSystemIcon(const Window& topLevel) { return window_system::DrawsSystemMenu(topLevel); }

// Gives the bar in framebuffer pixels, between the left and right insets and BarHeight tall from
// the top inset. For example, a 200-pixel-wide window with 4-pixel side insets and a 23-pixel top
// inset gets {4, 23, 196, 42} at factor 1. It is computed even for windows without a menu, so
// callers check Height first.
RECT BarRect(const Window& topLevel) {
    const RECT insets = window_system::EdgeInsets(topLevel);
    const int width = topLevel.rect.right - topLevel.rect.left;
    return RECT{insets.left, insets.top, width - insets.right, insets.top + BarHeight()};
}

// Measures the text without its mnemonic marker in the default font, the same text and font that
// Draw writes, so the item rects fit the drawn labels.
int TextWidth(const CString& text) {
    const CString shown = StripMnemonic(text);
    return Font::Default().Measure(shown.GetString(), shown.GetLength()).cx;
}

// Halves an icon with a box filter that weighs each colour by its alpha.
Image Shrink(const Image& source, int size) {
    // Each output pixel averages the source block from x*W/size up to (x+1)*W/size, and the block
    // is never less than one pixel wide. A 32-pixel source at size 16 takes 2×2 blocks, and a
    // 16-pixel source at size 32 repeats each pixel. Cells skipped below keep the zero fill, which
    // is fully transparent.
    Image result(size, size, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int left = x * source.Width() / size;
            const int right = std::max(left + 1, (x + 1) * source.Width() / size);
            const int top = y * source.Height() / size;
            const int bottom = std::max(top + 1, (y + 1) * source.Height() / size);
            // 64-bit sums hold alpha-weighted channel totals, so a transparent pixel adds nothing
            // to the colour.
            std::uint64_t alpha = 0;
            std::uint64_t red = 0;
            std::uint64_t green = 0;
            std::uint64_t blue = 0;
            int count = 0;
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const std::uint32_t pixel = source.Pixel(sx, sy);
                    const std::uint32_t a = pixel >> 24;
                    alpha += a;
                    red += a * ((pixel >> 16) & 0xFF);
                    green += a * ((pixel >> 8) & 0xFF);
                    blue += a * (pixel & 0xFF);
                    ++count;
                }
            }
            // A fully transparent block stays transparent, which also keeps the divisions by alpha
            // below away from zero.
            if (alpha == 0) {
                continue;
            }
            const auto averageAlpha = static_cast<std::uint32_t>(alpha / static_cast<std::uint64_t>(count));
            // Keep edges crisp: a pixel is either shown or transparent, as classic icons are.
            if (averageAlpha < 128) {
                continue;
            }
            // Each channel is sum(a·c)/sum(a), written fully opaque. Take three opaque red pixels
            // and one transparent pixel: alpha sums to 765 with an average of 191, and red is
            // 765·255/765 = 255. With two opaque pixels and two transparent ones the average is
            // 127, so the pixel is dropped.
            result.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(red / alpha) << 16 |
                                      static_cast<std::uint32_t>(green / alpha) << 8 |
                                      static_cast<std::uint32_t>(blue / alpha));
        }
    }
    return result;
}

// A small window with a blue title bar, for windows that were given no icon.
Image GenericIcon() {
    // Draws on a transparent 16×16 canvas, covering x 1–14 and y 2–13: a one-pixel outer frame,
    // rows 3–5 as the title and white inside.
    Image icon(kIconSizeAtOne, kIconSizeAtOne, 0);
    for (int y = 2; y < 14; ++y) {
        for (int x = 1; x < 15; ++x) {
            const bool border = x == 1 || x == 14 || y == 2 || y == 13;
            const bool title = y >= 3 && y <= 5;
            icon.SetPixel(x, y, border ? 0xFF000000u : title ? 0xFF0A246Au : 0xFFFFFFFFu);
        }
    }
    return icon;
}

// The result is cached in the window's top record and rebuilt only while that image is empty. The
// small icon is preferred to the big one, and the generic icon is used when neither is present or
// non-empty. The function expects topLevel.top to be set.
const Image& MenuIcon(Window& topLevel) {
    Image& icon = topLevel.top->menuIcon;
    if (icon.IsEmpty()) {
        const Image* source = topLevel.top->smallIcon != nullptr ? topLevel.top->smallIcon : topLevel.top->bigIcon;
        icon = source != nullptr && !source->IsEmpty() ? Shrink(*source, IconSize()) : Shrink(GenericIcon(), IconSize());
    }
    return icon;
}

}  // namespace

int BarHeight() { return scale::Pixels(19); }

// Returns the same cached image the bar draws, so both show the same pixels.
const Image& SmallIcon(Window& topLevel) { return MenuIcon(topLevel); }

// Callers use a nonzero height as the test for whether the window has a bar.
[[gnu::hot]] int Height(const Window& topLevel) { return BarMenu(topLevel) != nullptr ? BarHeight() : 0; }

// Without a system icon this returns a zero-width rect at the bar's left edge, so the items start
// 2 pixels into the bar. With one, the icon sits 2 pixels in, centred vertically: (19 − 16) / 2 =
// 1 pixel down at factor 1.
RECT IconRect(const Window& topLevel) {
    const RECT bar = BarRect(topLevel);
    if (!HasSystemIcon(topLevel)) {
        return RECT{bar.left, bar.top, bar.left, bar.bottom};
    }
    const int top = bar.top + (BarHeight() - IconSize()) / 2;
    const int left = bar.left + scale::Pixels(2);
    return RECT{left, top, left + IconSize(), top + IconSize()};
}

int ItemCount(const Window& topLevel) {
    const Menu* menu = BarMenu(topLevel);
    return menu != nullptr ? static_cast<int>(menu->items.size()) : 0;
}

// Lays items out left to right, starting 2 pixels past the icon's right edge. Each item is its
// text width plus two paddings wide and is inset one line at top and bottom. A 20-pixel label is
// therefore 32 pixels wide at factor 1. Every call re-measures all the items before the index, and
// an index past the end, or a negative one other than kSystemItem, gives an empty RECT.
RECT ItemRect(const Window& topLevel, int index) {
    if (index == kSystemItem) {
        return IconRect(topLevel);
    }
    const Menu* menu = BarMenu(topLevel);
    const RECT bar = BarRect(topLevel);
    int x = IconRect(topLevel).right + scale::Pixels(2);
    for (int each = 0; menu != nullptr && each < static_cast<int>(menu->items.size()); ++each) {
        const int width = TextWidth(menu->items[static_cast<std::size_t>(each)].text) + 2 * ItemPadding();
        if (each == index) {
            return RECT{x, bar.top + scale::Line(), x + width, bar.bottom - scale::Line()};
        }
        x += width;
    }
    return RECT{};
}

// Once the point is known to lie on the bar, only x is compared. A point in the gap before the
// first item or past the last returns false and leaves *index untouched.
bool ItemAt(const Window& topLevel, POINT framebufferPoint, int* index) {
    if (Height(topLevel) == 0 || !CRect(BarRect(topLevel)).PtInRect(framebufferPoint)) {
        return false;
    }
    if (HasSystemIcon(topLevel) && CRect(IconRect(topLevel)).PtInRect(framebufferPoint)) {
        *index = kSystemItem;
        return true;
    }
    for (int each = 0; each < ItemCount(topLevel); ++each) {
        const RECT item = ItemRect(topLevel, each);
        if (framebufferPoint.x >= item.left && framebufferPoint.x < item.right) {
            *index = each;
            return true;
        }
    }
    return false;
}

// Draws into the window's own framebuffer, clipped to the bar: the face colour, then the icon,
// then the labels. The open item is drawn sunken, with its text moved one line. The bar is then
// marked as damaged so it reaches the screen.
void Draw(Window& topLevel) {
    const Menu* menu = BarMenu(topLevel);
    if (menu == nullptr) {
        return;
    }
    const RECT bar = BarRect(topLevel);
    CDC dc(&topLevel.top->framebuffer, POINT{0, 0}, bar);
    dc.FillSolidRect(bar, classic::kFace);
    if (HasSystemIcon(topLevel)) {
        const RECT icon = IconRect(topLevel);
        dc.DrawImage(icon.left, icon.top, &MenuIcon(topLevel));
    }
    dc.SetBkMode(TRANSPARENT);
    const int textTop = bar.top + (BarHeight() - Font::Default().Height()) / 2;
    for (int index = 0; index < static_cast<int>(menu->items.size()); ++index) {
        const MenuItem& item = menu->items[static_cast<std::size_t>(index)];
        const RECT rect = ItemRect(topLevel, index);
        // The index here is never negative, so an open system menu (kSystemItem) leaves every
        // label flat.
        const int shift = topLevel.top->openMenuItem == index ? scale::Line() : 0;
        if (shift != 0) {
            dc.Draw3dRect(rect, classic::kShadow, classic::kHighlight);
        }
        const classic::Enabled enabled = (item.flags & MF_GRAYED) != 0 ? classic::Enabled::No : classic::Enabled::Yes;
        classic::DrawText(dc, rect.left + ItemPadding() + shift, textTop + shift, StripMnemonic(item.text), enabled);
    }
    window_system::AddDamage(topLevel, bar);
}

// Any press on the bar is taken, even one in a gap that opens nothing. Because OpenMenuBarItem
// runs a modal loop, this returns only after the menu has closed.
bool HandlePress(Window& topLevel, POINT framebufferPoint) {
    if (Height(topLevel) == 0 || !CRect(BarRect(topLevel)).PtInRect(framebufferPoint)) {
        return false;
    }
    int index = 0;
    if (ItemAt(topLevel, framebufferPoint, &index)) {
        OpenMenuBarItem(topLevel, index);
    }
    return true;
}

// Tries three routes in order: the backend's own system menu (which does nothing while the window
// has no surface), the bar's icon, or a plain popup at the client's corner.
void OpenSystemMenu(Window& topLevel) {
    Backend& backend = WindowSystem::Current().GetBackend();
    if (backend.HasSystemMenu()) {
        if (topLevel.top->surface != 0) {
            backend.OpenSystemMenu(topLevel.top->surface);
        }
        return;
    }
    if (Height(topLevel) != 0) {
        OpenMenuBarItem(topLevel, kSystemItem);
        return;
    }
    Menu* systemMenu = window_system::SystemMenu(topLevel);
    if (systemMenu == nullptr) {
        return;
    }
    const UINT command = TrackPopup(*systemMenu, window_system::ClientOriginOnScreen(topLevel), &topLevel);
    // The window may be destroyed while the popup's loop runs, so the command is posted only to a
    // window that still lives.
    if (command != 0 && window_system::IsAlive(&topLevel)) {
        window_system::Post(&topLevel, WM_SYSCOMMAND, command, 0);
    }
}

}  // namespace menu_bar
