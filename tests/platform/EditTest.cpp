// The single-line edit: typing in code page 1251, editing keys, selection, the clipboard,
// password masking, read-only fields and horizontal scrolling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PixelProbe.h"
#include "TestWindow.h"
#include "platform/classlib/CEdit.h"
#include "platform/graphics/Font.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// Short names for the modifier flags that PressKey takes as its second argument.
constexpr unsigned kShift = BackendEvent::Shift;
constexpr unsigned kControl = BackendEvent::Control;

// Puts the focus into an edit with `text` and the caret at its end.
CEdit* StartEditing(TestWindow& window, int id, const char* text) {
    auto* edit = static_cast<CEdit*>(window.Item(id));
    edit->SetWindowText(CString(text));
    edit->SetFocus();
    // The second SetSel leaves an empty selection at the text length, so typed text is appended.
    edit->SetSel(-1, -1);
    edit->SetSel(edit->GetWindowTextLength(), edit->GetWindowTextLength());
    return edit;
}

}  // namespace

// Each Cyrillic letter is held as one byte: the ten characters give a length of 10.
TEST(Edit, TypedCyrillicIsKeptInCodePage1251) {
    TestWindow window;
    window.session.Click(window.Item(IDC_TEST_NAME));
    window.session.Type("Привет, Ёж");
    const CString text = window.Item(IDC_TEST_NAME)->GetWindowText();
    EXPECT_EQ(text, CString("Привет, Ёж"));
    ASSERT_EQ(text.GetLength(), 10);
    EXPECT_EQ(static_cast<unsigned char>(text.GetAt(0)), 0xCF);  // П
    EXPECT_EQ(static_cast<unsigned char>(text.GetAt(8)), 0xA8);  // Ё
}

// Characters outside the code page are dropped one by one as they are typed; 中 and the emoji are
// lost, while B, C and € stay.
TEST(Edit, ACharacterTheCodePageCannotHoldIsRefused) {
    TestWindow window;
    window.session.Click(window.Item(IDC_TEST_NAME));
    window.session.Type("A中B😀C€");
    EXPECT_EQ(window.Item(IDC_TEST_NAME)->GetWindowText(), CString("ABC€"));
    // A paste holding such a character is refused whole.
    window.session.Backend().SetClipboardText("да中");
    window.session.PressKey('V', kControl);
    EXPECT_EQ(window.Item(IDC_TEST_NAME)->GetWindowText(), CString("ABC€"));
}

TEST(Edit, EditingKeysChangeTextAndSelection) {
    // One key press with its modifier flags.
    struct Key {
        UINT key;
        unsigned modifiers;
    };
    // Start text, the keys pressed, text typed after them and the text expected.
    struct Case {
        const char* start;
        std::vector<Key> keys;
        const char* typed;
        const char* expected;
    };
    // Example, third case: Home and Right put the caret after а, two Shift+Rights select бв, and
    // typing Ж replaces them, giving аЖг; in the sixth case Left collapses the select-all to its
    // start, so ж goes in front.
    const Case cases[] = {
        {"абвг", {{VK_BACK, 0}}, "", "абв"},
        {"абвг", {{VK_HOME, 0}, {VK_DELETE, 0}}, "", "бвг"},
        {"абвг", {{VK_HOME, 0}, {VK_RIGHT, 0}, {VK_RIGHT, kShift}, {VK_RIGHT, kShift}}, "Ж", "аЖг"},
        {"абвг", {{VK_HOME, kShift}, {VK_DELETE, 0}}, "", ""},
        {"абвг", {{'A', kControl}}, "д", "д"},
        {"абвг", {{VK_HOME, 0}, {VK_END, kShift}, {VK_LEFT, 0}}, "ж", "жабвг"},
        {"абвг", {{VK_LEFT, 0}, {VK_LEFT, 0}, {VK_BACK, 0}}, "", "авг"},
        {"", {{VK_BACK, 0}, {VK_DELETE, 0}, {VK_LEFT, 0}}, "я", "я"},
    };
    for (const Case& each : cases) {
        // Each case gets a fresh window, so no focus, selection or text carries over from the case
        // before.
        TestWindow window;
        CEdit* edit = StartEditing(window, IDC_TEST_NAME, each.start);
        for (const Key& key : each.keys) {
            window.session.PressKey(key.key, key.modifiers);
        }
        window.session.Type(each.typed);
        EXPECT_EQ(edit->GetWindowText(), CString(each.expected)) << each.start << " -> " << each.expected;
    }
}

TEST(Edit, CopyCutAndPasteGoThroughTheClipboard) {
    TestWindow window;
    CEdit* edit = StartEditing(window, IDC_TEST_NAME, "Привет");
    // Ctrl+A then Ctrl+C copies the whole text; Ctrl+X then empties the field.
    window.session.PressKey('A', kControl);
    window.session.PressKey('C', kControl);
    EXPECT_EQ(window.session.Backend().ClipboardText(), "Привет");
    window.session.PressKey('X', kControl);
    EXPECT_EQ(edit->GetWindowText(), CString(""));
    window.session.PressKey('V', kControl);
    // Ctrl+V and Shift+Insert both paste, so the text appears twice.
    window.session.PressKey(VK_INSERT, kShift);
    EXPECT_EQ(edit->GetWindowText(), CString("ПриветПривет"));
    // Only the first line of a pasted text enters a single-line field.
    window.session.Backend().SetClipboardText("раз\nдва");
    // Only раз, the text before the newline, is added.
    window.session.PressKey('V', kControl);
    EXPECT_EQ(edit->GetWindowText(), CString("ПриветПриветраз"));
}

TEST(Edit, APasswordShowsStarsAndNeverLeavesItsField) {
    TestWindow window;
    // Every copy and cut key (Ctrl+C, Ctrl+X, Shift+Delete, Ctrl+Insert) leaves both the clipboard
    // and the password unchanged.
    window.session.Click(window.Item(IDC_TEST_PASSWORD));
    window.session.Type("тайна");
    window.session.Backend().SetClipboardText("прежнее");
    window.session.PressKey('A', kControl);
    window.session.PressKey('C', kControl);
    window.session.PressKey('X', kControl);
    window.session.PressKey(VK_DELETE, kShift);
    window.session.PressKey(VK_INSERT, kControl);
    EXPECT_EQ(window.session.Backend().ClipboardText(), "прежнее");
    EXPECT_EQ(window.Item(IDC_TEST_PASSWORD)->GetWindowText(), CString("тайна"));

    // Unfocused, the field looks exactly like a plain field holding five stars.
    window.Item(IDC_TEST_NAME)->SetWindowText(CString("*****"));
    window.Item(IDOK)->SetFocus();
    const Image screen = window.session.Screenshot(&window.dialog);
    CRect password;
    CRect plain;
    window.Item(IDC_TEST_PASSWORD)->GetWindowRect(&password);
    window.Item(IDC_TEST_NAME)->GetWindowRect(&plain);
    // Subtracting the framebuffer origin turns screen rectangles into screenshot coordinates.
    const POINT origin = window_system::FramebufferOriginOnScreen(*window.dialog.m_hWnd);
    ASSERT_EQ(password.Width(), plain.Width());
    ASSERT_EQ(password.Height(), plain.Height());
    int differing = 0;
    // Every pixel of the two fields is compared at the same offset from each field's corner.
    for (int y = 0; y < plain.Height(); ++y) {
        for (int x = 0; x < plain.Width(); ++x) {
            differing += screen.Pixel(plain.left - origin.x + x, plain.top - origin.y + y) !=
                         screen.Pixel(password.left - origin.x + x, password.top - origin.y + y);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(Edit, AReadOnlyFieldCopiesButTakesNoText) {
    TestWindow window;
    // Typing, Backspace, paste and cut all leave the read-only text as it was, while Ctrl+A and
    // Ctrl+C still copy it.
    window.session.Click(window.Item(IDC_TEST_READONLY));
    window.session.Type("x");
    window.session.PressKey(VK_BACK);
    window.session.Backend().SetClipboardText("вставка");
    window.session.PressKey('V', kControl);
    window.session.PressKey('X', kControl);
    EXPECT_EQ(window.Item(IDC_TEST_READONLY)->GetWindowText(), CString("только чтение"));
    window.session.PressKey('A', kControl);
    window.session.PressKey('C', kControl);
    EXPECT_EQ(window.session.Backend().ClipboardText(), "только чтение");
}

TEST(Edit, LongTextScrollsOnlyWhereTheFieldAllows) {
    TestWindow window;
    CEdit* scrolling = StartEditing(window, IDC_TEST_NAME, "");
    // Sixty W's are wider than the field, so it scrolls to keep the caret in view; Home brings the
    // scroll back to 0.
    const std::string longText(60, 'W');
    window.session.Type(longText);
    EXPECT_EQ(scrolling->GetWindowTextLength(), 60);
    EXPECT_GT(scrolling->m_hWnd->edit.scroll, 0);
    window.session.PressKey(VK_HOME);
    EXPECT_EQ(scrolling->m_hWnd->edit.scroll, 0);

    // Without automatic scrolling the field takes only what fits.
    CEdit fixed;
    // No ES_AUTOHSCROLL is among the styles and the field is 100 pixels wide, so typing stops once
    // the field is full.
    fixed.CreateControl("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT{10, 200, 110, 222},
                        &window.dialog, 900);
    fixed.SetFocus();
    window.session.Type(longText);
    EXPECT_GT(fixed.GetWindowTextLength(), 3);
    EXPECT_LT(fixed.GetWindowTextLength(), 20);
}

TEST(Edit, TheCaretBlinksWhileFocusedAndComesToRestShownWhenLeftAlone) {
    TestWindow window;
    CEdit* edit = StartEditing(window, IDC_TEST_NAME, "");
    // The field is empty: any pixel in the text colour is the caret.
    const auto caretShows = [&] {
        return PixelProbe(window.session.Screenshot(&window.dialog), edit).Count(Argb(classic::kText)) > 0;
    };
    const auto blinking = [] { return WindowSystem::Current().NextTimerDeadline().has_value(); };
    EXPECT_TRUE(caretShows());
    // Each 530 ms wait in this test flips the caret between shown and hidden.
    window.session.Wait(530);
    EXPECT_FALSE(caretShows());
    window.session.PressKey(VK_END);
    // A key press shows the caret at once and starts the blinking over.
    EXPECT_TRUE(caretShows()) << "a key shows the caret at once";
    window.session.Wait(530);
    EXPECT_FALSE(caretShows());
    window.session.Wait(530);
    EXPECT_TRUE(caretShows());

    // After ten idle seconds the caret stays shown and no timer is left pending.
    window.session.Wait(10000);
    EXPECT_TRUE(caretShows());
    EXPECT_FALSE(blinking()) << "a field left alone must not keep the program awake";

    // A key restarts the blinking; taking the focus away hides the caret and stops the timer.
    window.session.PressKey(VK_HOME);
    EXPECT_TRUE(blinking());
    window.Item(IDOK)->SetFocus();
    EXPECT_FALSE(caretShows());
    EXPECT_FALSE(blinking());
}

TEST(Edit, AClickInALongScrolledTextPutsTheCaretUnderThePointer) {
    TestWindow window;
    std::string text;
    // 40000 characters alternating W and i.
    for (int pair = 0; pair < 20000; ++pair) {
        text += "Wi";  // two widths, so that a wrong sum shows
    }
    // With the caret at the end, the field shows the tail of the text; the clicks fall at a
    // quarter and three quarters of its width.
    CEdit* edit = StartEditing(window, IDC_TEST_NAME, text.c_str());
    CRect client;
    edit->GetClientRect(&client);
    const int y = client.Height() / 2;
    const int left = client.Width() / 4;
    const int distance = client.Width() / 2;
    window.session.ClickClient(edit, POINT{left, y});
    const int first = edit->m_hWnd->edit.caret;
    window.session.ClickClient(edit, POINT{left + distance, y});
    const int second = edit->m_hWnd->edit.caret;
    // The field shows the end of the text; between the two carets lies as much text as between the clicks.
    EXPECT_GT(first, 39000);
    ASSERT_GT(second, first);
    // The text between the carets must be as wide as the distance between the clicks, give or take
    // one W.
    const int between = Font::Default().Measure(text.c_str() + first, second - first).cx;
    EXPECT_LE(std::abs(between - distance), Font::Default().Measure("W", 1).cx);
}
