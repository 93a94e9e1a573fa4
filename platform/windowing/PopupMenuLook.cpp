// The look of popup menus: a raised frame, items with their key names right-aligned, separators,
// the highlighted item in the selection colour and greyed items embossed.
#include "platform/windowing/PopupMenuLook.h"

#include <algorithm>

#include "platform/windowing/ClassProcedures.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/ControlText.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"
#include "platform/windowing/PopupMenu.h"

namespace {


constexpr int kFrame = 3;
constexpr int kTextLeft = 17;
constexpr int kShortcutGap = 16;
constexpr int kRightMargin = 17;
constexpr int kSeparatorHeight = 9;

struct ItemTexts {
    CString label;
    CString shortcut;  // what follows a tab, shown right-aligned
};

ItemTexts SplitItem(const MenuItem& item) {
    const std::string& bytes = item.text.Bytes();
    const std::size_t tab = bytes.find('\t');
    if (tab == std::string::npos) {
        return {StripMnemonic(item.text), CString()};
    }
    return {StripMnemonic(CString::FromCp1251(bytes.substr(0, tab))), CString::FromCp1251(bytes.substr(tab + 1))};
}

int Width(const CString& text) { return Font::Default().Measure(text.GetString(), text.GetLength()).cx; }

int ItemHeight() { return std::max(17, Font::Default().Height() + 4); }


}  // namespace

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
    const int width = 2 * kFrame + kTextLeft + labelWidth + (shortcutWidth > 0 ? kShortcutGap + shortcutWidth : 0) +
                      kRightMargin;
    PopupLayout layout;
    int y = kFrame;
    for (const MenuItem& item : menu.items) {
        const int height = IsSeparator(item) ? kSeparatorHeight : ItemHeight();
        layout.items.push_back(RECT{kFrame, y, width - kFrame, y + height});
        y += height;
    }
    layout.size = SIZE{width, y + kFrame};
    return layout;
}

namespace {

void PaintItem(CDC& dc, const MenuItem& item, const RECT& rect, bool highlighted) {
    if (IsSeparator(item)) {
        const int y = (rect.top + rect.bottom) / 2 - 1;
        dc.HorizontalLine(rect.left + 1, rect.right - 1, y, classic::kShadow);
        dc.HorizontalLine(rect.left + 1, rect.right - 1, y + 1, classic::kHighlight);
        return;
    }
    if (highlighted) {
        dc.FillSolidRect(rect, classic::kSelection);
    }
    const ItemTexts texts = SplitItem(item);
    const int y = rect.top + (rect.bottom - rect.top - Font::Default().Height()) / 2;
    const int labelX = rect.left + kTextLeft;
    const int shortcutX = rect.right - kRightMargin - Width(texts.shortcut);
    const bool grayed = (item.flags & MF_GRAYED) != 0;
    dc.SetBkMode(TRANSPARENT);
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

POINT PopupItemCentre(const Window& popup, int index) {
    const PopupLayout layout = LayoutPopup(*popup.popup.menu);
    const RECT& item = layout.items.at(static_cast<std::size_t>(index));
    return POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
}
