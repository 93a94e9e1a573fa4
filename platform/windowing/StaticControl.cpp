// The static window class: left and centred texts, black frames and pictures.
#include "platform/windowing/ClassProcedures.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/ControlText.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"

namespace {

void PaintText(const Window& window, CDC& dc, const RECT& client) {
    const bool centred = window.StaticType() == SS_CENTER;
    const CString text = (window.style & SS_NOPREFIX) != 0 ? window.text : StripMnemonic(window.text);
    // Centred texts (and those asking for it) break between words; left texts break only
    // where the text has a line end, so that a label never loses its last word to a
    // narrower line than the one it was laid out for. An edit-control text also breaks inside a word
    // that is wider than the line.
    const Wrap wrap = (window.style & SS_EDITCONTROL) != 0 ? Wrap::WordsAndInsideWords
                      : centred                            ? Wrap::Words
                                                           : Wrap::No;
    const int width = client.right - client.left;
    const int lineHeight = Font::Default().Height();
    const classic::Enabled enabled = (window.style & WS_DISABLED) == 0 ? classic::Enabled::Yes : classic::Enabled::No;
    int y = client.top;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(classic::kText);
    for (const CString& line : LayoutLines(dc, text, width, wrap)) {
        int x = client.left;
        if (centred) {
            x += (width - dc.GetTextExtent(line).cx) / 2;
        }
        classic::DrawText(dc, x, y, line, enabled);
        y += lineHeight;
        if (y >= client.bottom) {
            break;
        }
    }
}

void Paint(Window& window, CDC& dc) {
    const RECT client = window_system::ClientRect(window);
    switch (window.StaticType()) {
    case SS_BLACKFRAME:
        // Only the frame: what lies inside shows through.
        classic::DrawThinBorder(dc, client, RGB(0, 0, 0));
        break;
    case SS_BITMAP:
        dc.FillSolidRect(client, classic::kFace);
        if (window.picture.image != nullptr) {
            dc.DrawImage(0, 0, window.picture.image);
        }
        break;
    default:
        dc.FillSolidRect(client, classic::kFace);
        PaintText(window, dc, client);
        break;
    }
}

}  // namespace

LRESULT StaticProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        return PaintControl(window, &Paint);
    case WM_ERASEBKGND:
        return TRUE;
    case WM_ENABLE:
        window_system::Invalidate(&window, nullptr, false);
        return 0;
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(window.picture.image);
    case STM_SETIMAGE: {
        HBITMAP previous = window.picture.image;
        window.picture.image = reinterpret_cast<HBITMAP>(lParam);
        window_system::Invalidate(&window, nullptr, true);
        return reinterpret_cast<LRESULT>(previous);
    }
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}
