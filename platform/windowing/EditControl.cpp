// The single-line edit window class: typing, caret, selection, clipboard, password masking,
// read-only fields, automatic horizontal scroll and the classic sunken white field.
#include <algorithm>

#include "platform/base/Scale.h"
#include "platform/backend/Backend.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/ClassProcedures.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// Pixels between the field's edge and the text: 2 at factor 1.
int Margin() { return scale::Pixels(2); }

// The caret blinks at the classic rate while the field has the keyboard and comes to rest, shown,
// after ten seconds without input, so that an idle game sleeps instead of waking for it.
constexpr UINT_PTR kCaretBlinkTimer = 0x45444954;  // the window system's own id, never one a program picks
// Each tick of the timer is one half-blink: it flips the caret between shown and hidden, so a full
// blink takes two ticks.
constexpr UINT kCaretBlinkMilliseconds = 530;
// Integer division gives 10000 / 530 = 18 half-blinks. Starting shown, 18 flips bring the caret
// back to shown with none left, and the 19th tick stops the timer, about ten seconds after the
// last input.
constexpr int kHalfBlinksBeforeRest = 10000 / kCaretBlinkMilliseconds;

bool IsPassword(const Window& window) { return (window.style & ES_PASSWORD) != 0; }
bool IsReadOnly(const Window& window) { return (window.style & ES_READONLY) != 0; }
// Caret, anchor and scroll positions index both this length and the bytes of Bytes(), which the
// field treats as one byte per character of the code page.
int Length(const Window& window) { return window.text.GetLength(); }

// What the field shows: the text, or a '*' for each character of a password.
[[gnu::hot]] std::string Shown(const Window& window) {
    if (IsPassword(window)) {
        return std::string(static_cast<std::size_t>(Length(window)), '*');
    }
    return window.text.Bytes();
}

// The pixel width of the first `length` bytes. Measuring a prefix gives the x of the caret
// standing after that many characters.
int WidthOf(const std::string& bytes, int length) {
    return Font::Default().Measure(bytes.c_str(), length).cx;
}

// Centres the text vertically in the client area. A client 20 pixels tall with a 14-pixel font
// gives (20 - 14) / 2 = 3. A field shorter than the font gives 0, so the text starts at the top.
int TextTop(const Window& window) {
    const RECT client = window_system::ClientRect(window);
    return std::max(0, (client.bottom - Font::Default().Height()) / 2);
}

// The client width less the margin on both sides. A 100-pixel client at factor 1 gives 100 - 4 =
// 96.
int VisibleWidth(const Window& window) {
    return window_system::ClientRect(window).right - 2 * Margin();
}

int SelectionStart(const Window& window) { return std::min(window.edit.caret, window.edit.anchor); }
int SelectionEnd(const Window& window) { return std::max(window.edit.caret, window.edit.anchor); }

// Scrolls so that the caret stays inside the field.
void KeepCaretVisible(Window& window) {
    EditState& state = window.edit;
    const std::string shown = Shown(window);
    const int caretX = WidthOf(shown, state.caret);
    // One pixel is held back so that the caret stripe drawn right of caretX still falls inside the
    // field. The floor of 1 keeps a tiny field from getting a zero or negative width.
    const int width = std::max(VisibleWidth(window) - 1, 1);
    // The caret is past the right edge, so the field scrolls just far enough to show it. With
    // width 95, the caret at 150 and scroll 0, scroll becomes 55.
    if (caretX - state.scroll > width) {
        state.scroll = caretX - width;
    }
    if (caretX < state.scroll) {
        state.scroll = caretX;
    }
    // The clamp keeps the end of a short text from leaving empty space at the right. After a
    // deletion leaves the text 60 wide, with scroll 55 and width 95, the clamp gives max(0, 60 -
    // 95) = 0, so the field scrolls back to the start.
    const int textWidth = WidthOf(shown, static_cast<int>(shown.size()));
    state.scroll = std::max(0, std::min(state.scroll, std::max(0, textWidth - width)));
}

// Shows the caret at once and blinks it anew: called on focus and on every change, so that the
// caret never hides while the player types or moves it.
void RestartCaretBlink(Window& window) {
    // Only the focused field blinks. Paint draws no caret in any other field, whatever caretHidden
    // holds.
    if (window_system::GetFocus() != &window) {
        return;
    }
    window.edit.caretHidden = false;
    window.edit.blinksLeft = kHalfBlinksBeforeRest;
    WindowSystem::Current().SetTimer(&window, kCaretBlinkTimer, kCaretBlinkMilliseconds);
}

void BlinkCaret(Window& window) {
    EditState& state = window.edit;
    // The timer stops when focus has left, or when the count is spent and the caret is shown. If
    // the count runs out while the caret is hidden, one more tick shows it first, so the caret
    // always comes to rest visible.
    if (window_system::GetFocus() != &window || (state.blinksLeft <= 0 && !state.caretHidden)) {
        state.caretHidden = false;
        WindowSystem::Current().KillTimer(&window, kCaretBlinkTimer);
        return;
    }
    state.caretHidden = !state.caretHidden;
    --state.blinksLeft;
    window_system::Invalidate(&window, nullptr, false);
}

// The blink restarts before the scroll is recomputed and before the repaint. EN_CHANGE goes to the
// parent only for edits of the text, never for caret or selection moves.
void Changed(Window& window, bool contentChanged) {
    RestartCaretBlink(window);
    KeepCaretVisible(window);
    window_system::Invalidate(&window, nullptr, false);
    if (contentChanged) {
        window_system::NotifyParent(window, EN_CHANGE);
    }
}

// Puts `bytes` in place of the selection; false (and nothing changed) when the text would not
// fit a field that does not scroll.
bool ReplaceSelection(Window& window, const std::string& bytes) {
    AccessibleChangeScope change(window);
    const int start = SelectionStart(window);
    const int end = SelectionEnd(window);
    std::string text = window.text.Bytes();
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), bytes);
    // Without ES_AUTOHSCROLL the whole new text, masked as it would be drawn, must fit the visible
    // width. The refusal returns before the text or the caret is touched.
    if ((window.style & ES_AUTOHSCROLL) == 0) {
        const std::string shown = IsPassword(window) ? std::string(text.size(), '*') : text;
        if (WidthOf(shown, static_cast<int>(shown.size())) > VisibleWidth(window)) {
            return false;
        }
    }
    window.text = CString::FromCp1251(text);
    // The caret lands just after the inserted bytes and the selection collapses. Selecting 2..5
    // and typing one character leaves the caret, and the anchor, at 3.
    window.edit.caret = start + static_cast<int>(bytes.size());
    window.edit.anchor = window.edit.caret;
    Changed(window, true);
    return true;
}

void Copy(Window& window) {
    // A password never leaves its field.
    if (IsPassword(window) || SelectionStart(window) == SelectionEnd(window)) {
        return;
    }
    // Only the selected slice of the code-page text is taken, and the clipboard receives it
    // converted to UTF-8.
    const std::string selected = window.text.Bytes().substr(
        static_cast<std::size_t>(SelectionStart(window)), static_cast<std::size_t>(SelectionEnd(window) - SelectionStart(window)));
    WindowSystem::Current().GetBackend().SetClipboardText(Utf8FromCp1251(selected));
}

// The same refusals as in Copy come first, so Cut never deletes text that it did not copy.
void Cut(Window& window) {
    if (IsPassword(window) || IsReadOnly(window) || SelectionStart(window) == SelectionEnd(window)) {
        return;
    }
    // The copy has to come first, because ReplaceSelection collapses the selection it removes.
    Copy(window);
    ReplaceSelection(window, "");
}

void Paste(Window& window) {
    if (IsReadOnly(window)) {
        return;
    }
    std::string text = WindowSystem::Current().GetBackend().ClipboardText();
    // Only the first line of the clipboard is kept. For "ab\r\ncd" the field gets "ab"; with no
    // line break, npos keeps the whole text.
    text = text.substr(0, text.find_first_of("\r\n"));
    // Text with a character the code page cannot hold is refused whole.
    if (auto converted = Cp1251FromUtf8(text)) {
        ReplaceSelection(window, *converted);
    }
}

// The position is clamped to 0..length. Extending keeps the anchor where it was, so the selection
// spans from the anchor to the new caret.
void MoveCaret(Window& window, int position, bool extend) {
    AccessibleChangeScope change(window);
    window.edit.caret = std::clamp(position, 0, Length(window));
    if (!extend) {
        window.edit.anchor = window.edit.caret;
    }
    Changed(window, false);
}

void DeleteAround(Window& window, int direction) {
    if (IsReadOnly(window)) {
        return;
    }
    // With no selection, the anchor moves one character in the given direction, so
    // ReplaceSelection deletes exactly that character. A backspace with the caret at 3 sets the
    // anchor to 2 and removes byte 2. At either end of the text nothing happens.
    if (SelectionStart(window) == SelectionEnd(window)) {
        const int other = window.edit.caret + direction;
        if (other < 0 || other > Length(window)) {
            return;
        }
        window.edit.anchor = other;
    }
    ReplaceSelection(window, "");
}

void OnKeyDown(Window& window, UINT key) {
    const bool shift = window_system::IsKeyDown(VK_SHIFT);
    const bool control = window_system::IsKeyDown(VK_CONTROL);
    const EditState& state = window.edit;
    const bool hasSelection = state.caret != state.anchor;
    switch (key) {
    case VK_LEFT:
        // Left without Shift, when there is a selection, collapses it to its start instead of
        // stepping. Otherwise the caret steps one back, and MoveCaret clamps it at 0.
        MoveCaret(window, !shift && hasSelection ? SelectionStart(window) : state.caret - 1, shift);
        break;
    case VK_RIGHT:
        MoveCaret(window, !shift && hasSelection ? SelectionEnd(window) : state.caret + 1, shift);
        break;
    case VK_HOME:
        MoveCaret(window, 0, shift);
        break;
    case VK_END:
        MoveCaret(window, Length(window), shift);
        break;
    case VK_BACK:
        DeleteAround(window, -1);
        break;
    case VK_DELETE:
        // Shift+Delete, Ctrl+Insert and Shift+Insert are the classic clipboard keys, kept
        // alongside Ctrl+X, Ctrl+C and Ctrl+V.
        if (shift) {
            Cut(window);
        } else {
            DeleteAround(window, +1);
        }
        break;
    case VK_INSERT:
        if (control) {
            Copy(window);
        } else if (shift) {
            Paste(window);
        }
        break;
    case 'A':
        if (control) {
            // The anchor is set before MoveCaret extends from it, so the whole text ends up
            // selected with the caret at its end.
            window.edit.anchor = 0;
            MoveCaret(window, Length(window), true);
        }
        break;
    case 'C':
        if (control) {
            Copy(window);
        }
        break;
    case 'X':
        if (control) {
            Cut(window);
        }
        break;
    case 'V':
        if (control) {
            Paste(window);
        }
        break;
    default:
        break;
    }
}

int IndexAtX(const Window& window, int clientX) {
    const std::string shown = Shown(window);
    // Turns the client x into a position along the text by removing the margin and adding the
    // scroll.
    const int x = clientX - Margin() + window.edit.scroll;
    // One pass, each character measured once: a pasted text may be tens of thousands long.
    int left = 0;
    for (int index = 0; index < static_cast<int>(shown.size()); ++index) {
        const int right = left + Font::Default().Measure(shown.c_str() + index, 1).cx;
        // A click on the left half of a character puts the caret before it. With characters 8
        // pixels wide and x = 13, the midpoints are 4, 12 and 20, so the result is index 2.
        if (x < (left + right) / 2) {
            return index;
        }
        left = right;
    }
    // A click right of all the text puts the caret at the end.
    return static_cast<int>(shown.size());
}

[[gnu::hot]] void Paint(Window& window, CDC& dc) {
    const RECT client = window_system::ClientRect(window);
    const bool enabled = (window.style & WS_DISABLED) == 0;
    // Read-only and disabled fields stand on the face colour, as the classic dialogs show them.
    dc.FillSolidRect(client, enabled && !IsReadOnly(window) ? classic::kWindow : classic::kFace);
    const std::string shown = Shown(window);
    const int x = Margin() - window.edit.scroll;
    const int y = TextTop(window);
    const bool focused = window_system::GetFocus() == &window;
    // The text, once scrolled past the margin, is cut off one line in from each side of the client
    // area.
    const RECT previous = dc.IntersectClip(RECT{scale::Line(), 0, client.right - scale::Line(), client.bottom});
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(enabled ? classic::kText : classic::kGrayText);
    dc.TextOut(x, y, shown.c_str(), static_cast<int>(shown.size()));
    const int start = SelectionStart(window);
    const int end = SelectionEnd(window);
    if (focused && start != end) {
        // The highlight is painted over the text already drawn, and the selected slice is drawn
        // again at the same x in the selection colour, so only its colours change.
        const int left = x + WidthOf(shown, start);
        const int right = x + WidthOf(shown, end);
        dc.FillSolidRect(RECT{left, y, right, y + Font::Default().Height()}, classic::kSelection);
        dc.SetTextColor(classic::kSelectionText);
        dc.TextOut(left, y, shown.c_str() + start, end - start);
    }
    if (focused && !window.edit.caretHidden) {
        // The caret is a stripe one line wide and as tall as the font, placed at the caret's x. It
        // is left out during the hidden half of a blink.
        const int caretX = x + WidthOf(shown, window.edit.caret);
        dc.FillSolidRect(RECT{caretX, y, caretX + scale::Line(), y + Font::Default().Height()}, classic::kText);
    }
    dc.RestoreClip(previous);
}

}  // namespace

[[gnu::hot]] LRESULT EditProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState& state = window.edit;
    switch (message) {
    case WM_PAINT:
        return PaintControl(window, &Paint);
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so the background is never erased separately.
        return TRUE;
    case WM_CHAR:
        // The byte is a code-page character. Bytes below 0x20 and 0x7F are control characters,
        // which come in as keys instead, and a read-only field takes no characters at all.
        if (wParam >= 0x20 && wParam <= 0xFF && wParam != 0x7F && !IsReadOnly(window)) {
            ReplaceSelection(window, std::string(1, static_cast<char>(wParam)));
        }
        return 0;
    case WM_UNICHAR:
        return 0;  // a character outside the code page has no place in the text
    case WM_KEYDOWN:
        OnKeyDown(window, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        window_system::SetFocus(&window);
        // The cast to short keeps x negative when the mouse is left of the field, which can happen
        // during capture; IndexAtX then gives index 0.
        const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        MoveCaret(window, IndexAtX(window, x), window_system::IsKeyDown(VK_SHIFT));
        state.selecting = true;
        // Capture keeps mouse moves coming while the pointer is outside the field, so dragging
        // there still extends the selection.
        window_system::SetCapture(&window);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state.selecting) {
            const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            MoveCaret(window, IndexAtX(window, x), true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state.selecting) {
            state.selecting = false;
            window_system::ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // When another window takes the capture, the drag selection ends without a button-up.
        state.selecting = false;
        return 0;
    case WM_SETFOCUS:
        RestartCaretBlink(window);
        window_system::Invalidate(&window, nullptr, false);
        return 0;
    case WM_KILLFOCUS:
        // The caret is left marked as shown, so the field draws it at once when focus returns.
        WindowSystem::Current().KillTimer(&window, kCaretBlinkTimer);
        state.caretHidden = false;
        window_system::Invalidate(&window, nullptr, false);
        return 0;
    case WM_ENABLE:
        window_system::Invalidate(&window, nullptr, false);
        return 0;
    case WM_TIMER:
        if (wParam == kCaretBlinkTimer) {
            BlinkCaret(window);
            return 0;
        }
        return DefaultWindowProcedure(window, message, wParam, lParam);
    case EM_SETSEL: {
        AccessibleChangeScope change(window);
        const int length = Length(window);
        const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        const int end = static_cast<int>(lParam);
        // A start of -1 only drops the selection. Otherwise both ends are clamped, and a negative
        // end means the end of the text, so (0, -1) selects everything with the caret at the end.
        if (start == -1) {
            state.anchor = state.caret;  // -1 removes the selection and keeps the caret
        } else {
            state.anchor = std::clamp(start, 0, length);
            state.caret = end < 0 ? length : std::clamp(end, 0, length);
        }
        Changed(window, false);
        return 0;
    }
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(SelectionStart(window));
        const auto end = static_cast<DWORD>(SelectionEnd(window));
        // Both out-pointers are optional; each is written only when it is non-zero.
        if (wParam != 0) {
            *reinterpret_cast<DWORD*>(wParam) = start;
        }
        if (lParam != 0) {
            *reinterpret_cast<DWORD*>(lParam) = end;
        }
        return MAKELPARAM(static_cast<int>(start), static_cast<int>(end));
    }
    case WM_DPICHANGED_BEFOREPARENT:
        // The text is as wide as the new font makes it: the field scrolls to the caret again.
        DefaultWindowProcedure(window, message, wParam, lParam);
        KeepCaretVisible(window);
        return 0;
    case WM_COPY:
        // The clipboard messages go through the same helpers as the keys, so the same password and
        // read-only rules apply to them.
        Copy(window);
        return 0;
    case WM_CUT:
        Cut(window);
        return 0;
    case WM_PASTE:
        Paste(window);
        return 0;
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}
