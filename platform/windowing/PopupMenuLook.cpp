// The look of popup menus: a raised frame, items with their key names right-aligned, separators,
// the highlighted item in the selection colour and greyed items embossed.
#include "platform/windowing/PopupMenuLook.h"

#include <algorithm>

#include "platform/base/Scale.h"
#include "platform/windowing/ClassProcedures.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/ControlText.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"
#include "platform/windowing/PopupMenu.h"

namespace {

// The popup's measures at factor 1; each is taken in proportion at the current factor.
int Frame() { return scale::Pixels(3); }
int TextLeft() { return scale::Pixels(17); }
// The gap is added to the width only when some item has a shortcut.
int ShortcutGap() { return scale::Pixels(16); }
int RightMargin() { return scale::Pixels(17); }
int SeparatorHeight() { return scale::Pixels(9); }

struct ItemTexts {
    CString label;
    CString shortcut;  // what follows a tab, shown right-aligned
};

// Splits at the first tab. Only the label loses its mnemonic marker; the shortcut keeps its bytes
// as they are.
ItemTexts SplitItem(const MenuItem& item) {
    const std::string& bytes = item.text.Bytes();
    const std::size_t tab = bytes.find('\t');
    if (tab == std::string::npos) {
        return {StripMnemonic(item.text), CString()};
    }
    return {StripMnemonic(CString::FromCp1251(bytes.substr(0, tab))), CString::FromCp1251(bytes.substr(tab + 1))};
}

int Width(const CString& text) { return Font::Default().Measure(text.GetString(), text.GetLength()).cx; }

// At least 17 pixels at factor 1, or the font height plus 4 when that is taller.
int ItemHeight() { return std::max(scale::Pixels(17), Font::Default().Height() + scale::Pixels(4)); }


}  // namespace

// The first pass takes the widest label and the widest shortcut, skipping separators. Width = 2·3
// + 17 + label + (16 + shortcut) + 17, so a 60-pixel label and a 40-pixel shortcut give 156 at
// factor 1. The second pass stacks rects from the top frame down, each spanning the frame-to-frame
// width. An empty menu is 40 × 6.
PopupLayout LayoutPopup(const Menu& menu) {
    int labelWidth = 0;
    int shortcutWidth = 0;
    for (const MenuItem& item : menu.items) {
        if (!IsSeparator(item)) {
            const ItemTexts texts = SplitItem(item);
            labelWidth = std::max(labelWidth, Width(texts.label));
            shortcutWidth = std::max(shortcutWidth, Width(texts.shortcut));
        }
    }
    const int width = 2 * Frame() + TextLeft() + labelWidth + (shortcutWidth > 0 ? ShortcutGap() + shortcutWidth : 0) +
                      RightMargin();
    PopupLayout layout;
    int y = Frame();
    for (const MenuItem& item : menu.items) {
        const int height = IsSeparator(item) ? SeparatorHeight() : ItemHeight();
        layout.items.push_back(RECT{Frame(), y, width - Frame(), y + height});
        y += height;
    }
    layout.size = SIZE{width, y + Frame()};
    return layout;
}

namespace {

// A separator is a shadow line above a highlight line, each scale::Line thick, centred. A 9-pixel
// rect at top 10 gives y = (10 + 19) / 2 − 1 = 13: shadow on 13, highlight on 14.
void PaintItem(CDC& dc, const MenuItem& item, const RECT& rect, bool highlighted) {
    if (IsSeparator(item)) {
        const int line = scale::Line();
        const int y = (rect.top + rect.bottom) / 2 - line;
        for (int each = 0; each < line; ++each) {
            dc.HorizontalLine(rect.left + line, rect.right - line, y + each, classic::kShadow);
            dc.HorizontalLine(rect.left + line, rect.right - line, y + line + each, classic::kHighlight);
        }
        return;
    }
    if (highlighted) {
        dc.FillSolidRect(rect, classic::kSelection);
    }
    const ItemTexts texts = SplitItem(item);
    const int y = rect.top + (rect.bottom - rect.top - Font::Default().Height()) / 2;
    const int labelX = rect.left + TextLeft();
    // Right-aligns the shortcut so that it ends RightMargin before the item's right edge.
    const int shortcutX = rect.right - RightMargin() - Width(texts.shortcut);
    const bool grayed = (item.flags & MF_GRAYED) != 0;
    dc.SetBkMode(TRANSPARENT);
    // A greyed item is embossed only when not highlighted; when highlighted it is drawn in flat
    // grey on the selection colour.
    if (grayed && !highlighted) {
        classic::DrawText(dc, labelX, y, texts.label, classic::Enabled::No);
        classic::DrawText(dc, shortcutX, y, texts.shortcut, classic::Enabled::No);
        return;
    }
    dc.SetTextColor(grayed ? classic::kGrayText : highlighted ? classic::kSelectionText : classic::kText);
    dc.TextOut(labelX, y, texts.label);
    dc.TextOut(shortcutX, y, texts.shortcut);
}

// One open popup and its loop. It ends with a choice, with nothing, or with a move to a
// neighbouring item of the menu bar it came from.

}  // namespace

// Repaints the whole client area: face, raised edge, then each item, highlighting the index
// PopupSession stores in window.popup.highlight. Erasing is skipped because painting covers
// everything.
LRESULT PopupMenuProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        const window_system::DrawTarget target = window_system::BeginPaint(&window);
        if (window.popup.menu != nullptr) {
            CDC dc(target.framebuffer, target.origin, target.clip);
            const RECT client = window_system::ClientRect(window);
            dc.FillSolidRect(client, classic::kFace);
            classic::DrawRaisedEdge(dc, client);
            const PopupLayout layout = LayoutPopup(*window.popup.menu);
            for (std::size_t index = 0; index < layout.items.size(); ++index) {
                PaintItem(dc, window.popup.menu->items[index], layout.items[index],
                          static_cast<int>(index) == window.popup.highlight);
            }
        }
        window_system::EndPaint(&window);
        return 0;
    }
    case WM_ERASEBKGND:
        return TRUE;
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

// Recomputes the layout, so it needs popup.menu set. The at() call throws for an index out of
// range.
POINT PopupItemCentre(const Window& popup, int index) {
    const PopupLayout layout = LayoutPopup(*popup.popup.menu);
    const RECT& item = layout.items.at(static_cast<std::size_t>(index));
    return POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
}
