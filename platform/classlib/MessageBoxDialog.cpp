// The message box: icon, text and OK or Yes/No buttons laid out as the classic box does.
#include "platform/classlib/MessageBoxDialog.h"

#include <algorithm>

#include "platform/base/Scale.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/ControlText.h"
#include "platform/classlib/CPaintDC.h"
#include "platform/graphics/Font.h"
#include "platform/classlib/CMenu.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// The box's measures at factor 1; each is taken in proportion at the current factor.
int Margin() { return scale::Pixels(11); }
int IconGap() { return scale::Pixels(12); }
int TextWidthLimit() { return scale::Pixels(400); }
int ButtonWidth() { return scale::Pixels(75); }
int ButtonHeight() { return scale::Pixels(23); }
int ButtonGap() { return scale::Pixels(6); }
int ButtonsAbove() { return scale::Pixels(14); }
// Room the frame and the caption take around the client area, with some to spare.
int FrameWidth() { return scale::Pixels(16); }
int FrameHeight() { return scale::Pixels(48); }

classic::MessageIcon IconKind(UINT icon) {
    switch (icon) {
    case MB_ICONERROR:
        return classic::MessageIcon::Error;
    case MB_ICONQUESTION:
        return classic::MessageIcon::Question;
    case MB_ICONEXCLAMATION:
        return classic::MessageIcon::Exclamation;
    case MB_ICONINFORMATION:
        return classic::MessageIcon::Information;
    default:
        return classic::MessageIcon::None;
    }
}

struct ButtonSpec {
    int id;
    const char* caption;
};

std::vector<ButtonSpec> ButtonsOf(bool yesNo) {
    if (yesNo) {
        return {{IDYES, "Да"}, {IDNO, "Нет"}};
    }
    return {{IDOK, "OK"}};
}

}  // namespace

MessageBoxDialog::MessageBoxDialog(CWnd* owner, const CString& text, const CString& title, UINT type)
    : CDialog(0, owner), m_text(text), m_title(title), m_type(type) {}

const MessageMap* MessageBoxDialog::GetThisMessageMap() {
    static const MessageEntry entries[] = {
        OnMessage<&MessageBoxDialog::OnPaint>(WM_PAINT),
        OnMessage<&MessageBoxDialog::OnDpiChanged>(WM_DPICHANGED),
        ::OnCommand<&MessageBoxDialog::OnYes>(IDYES),
        ::OnCommand<&MessageBoxDialog::OnNo>(IDNO),
    };
    static const MessageMap map{CDialog::GetThisMessageMap(), entries};
    return &map;
}

std::vector<CString> MessageBoxDialog::ButtonCaptions() const {
    std::vector<CString> captions;
    for (const ButtonSpec& button : ButtonsOf(HasYesNo())) {
        captions.emplace_back(button.caption);
    }
    return captions;
}

MessageBoxDialog::Layout MessageBoxDialog::LayOut() const {
    const bool hasIcon = IconKind(Icon()) != classic::MessageIcon::None;
    const int iconSize = hasIcon ? scale::Pixels(classic::kMessageIconSize) : 0;
    const int textLeft = Margin() + (hasIcon ? iconSize + IconGap() : 0);
    // Measure the text as the static will draw it, wrapped to the widest line a box allows and
    // that the screen holds; a text taller than the screen shows as much of itself as fits.
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int widthLimit = std::clamp(screen.cx - textLeft - Margin() - FrameWidth(), 1, TextWidthLimit());
    const int lineHeight = Font::Default().Height();
    const int linesLimit = std::max(
        1, (screen.cy - FrameHeight() - Margin() - ButtonsAbove() - ButtonHeight() - Margin()) / lineHeight);
    Image scratch(1, 1);
    CDC measure(&scratch, POINT{0, 0}, RECT{0, 0, 1, 1});
    std::vector<CString> lines = LayoutLines(measure, m_text, widthLimit, Wrap::WordsAndInsideWords);
    if (static_cast<int>(lines.size()) > linesLimit) {
        lines.resize(static_cast<std::size_t>(linesLimit));
    }
    int textWidth = 0;
    for (const CString& line : lines) {
        textWidth = std::max(textWidth, measure.GetTextExtent(line).cx);
    }
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    const int textTop = Margin() + std::max(0, (iconSize - textHeight) / 2);
    const int buttonCount = static_cast<int>(ButtonsOf(HasYesNo()).size());
    const int buttonsWidth = buttonCount * (ButtonWidth() + ButtonGap()) - ButtonGap();
    Layout layout;
    layout.client.cx = std::max(textLeft + textWidth + Margin(), buttonsWidth + 2 * Margin());
    const int buttonsTop = std::max(Margin() + iconSize, textTop + textHeight) + ButtonsAbove();
    layout.client.cy = buttonsTop + ButtonHeight() + Margin();
    layout.text = RECT{textLeft, textTop, textLeft + textWidth + 1, textTop + textHeight};
    int x = (layout.client.cx - buttonsWidth) / 2;
    for (int index = 0; index < buttonCount; ++index) {
        layout.buttons.push_back(RECT{x, buttonsTop, x + ButtonWidth(), buttonsTop + ButtonHeight()});
        x += ButtonWidth() + ButtonGap();
    }
    return layout;
}

void MessageBoxDialog::OnDpiChanged() {
    // Made in code, not from a template: the box is measured again at the new factor.
    const Layout layout = LayOut();
    window_system::SetClientSize(*m_hWnd, layout.client);
    std::size_t button = 0;
    for (const auto& child : m_hWnd->children) {
        if (child->kind == WindowKind::Static) {
            window_system::Move(*child, layout.text, false);
        } else if (button < layout.buttons.size()) {
            window_system::Move(*child, layout.buttons[button++], false);
        }
    }
}

BOOL MessageBoxDialog::CreateDialogWindow(CWnd* owner) {
    const Layout layout = LayOut();
    const std::vector<ButtonSpec> buttons = ButtonsOf(HasYesNo());
    Window* window = CreateTopLevelWindow(m_title, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                          WS_EX_DLGMODALFRAME, layout.client, owner, 0);
    // A screen reader reads a message box out as an alert: its title, then its text.
    window_system::SetAccessibleRole(*window, AccessibleRole::Alert);
    window_system::CreateWindowRecord(WindowKind::Static, m_text,
                                      WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0,
                                      layout.text, window, nullptr, -1);
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const DWORD type = index == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        window_system::CreateWindowRecord(WindowKind::Button, CString(buttons[index].caption),
                                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, 0,
                                          layout.buttons[index], window, nullptr, buttons[index].id);
    }
    if (HasYesNo()) {
        // A question must be answered: its box cannot simply be closed.
        GetSystemMenu(FALSE)->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
    if (WindowSystem& system = WindowSystem::Current(); system.messageBoxObserver) {
        MessageBoxRecord record;
        record.title = m_title.ToUtf8();
        record.text = m_text.ToUtf8();
        record.icon = Icon();
        for (const CString& caption : ButtonCaptions()) {
            record.buttons.push_back(caption.ToUtf8());
        }
        system.messageBoxObserver(record);
    }
    InitializeDialog();
    return TRUE;
}

void MessageBoxDialog::OnPaint() {
    CPaintDC dc(this);
    classic::DrawMessageIcon(dc, Margin(), Margin(), IconKind(Icon()));
}

void MessageBoxDialog::OnYes() { EndDialog(IDYES); }

void MessageBoxDialog::OnNo() { EndDialog(IDNO); }

void MessageBoxDialog::OnCancel() {
    // Escape and closing answer a box with OK alone; a Yes/No question waits for its answer.
    if (!HasYesNo()) {
        EndDialog(IDOK);
    }
}

int RunMessageBox(Window* owner, const CString& text, const CString& title, UINT type) {
    MessageBoxDialog box(owner != nullptr ? CWnd::FromHandle(owner) : nullptr, text, title, type);
    return box.DoModal();
}
