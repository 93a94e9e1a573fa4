// ModalWindow: what the scripted user sees of a modal window, and its hands inside it.
#include "ModalWindow.h"

#include <gtest/gtest.h>

#include "HarnessText.h"
#include "HeadlessSession.h"
#include "platform/windowing/Menu.h"
#include "platform/classlib/MessageBoxDialog.h"
#include "platform/windowing/PopupMenu.h"

// --- The modal window's view ----------------------------------------------------------------

std::string ModalWindow::Title() const { return window_system::IsAlive(m_window) ? m_window->text.ToUtf8() : ""; }

// A message box is known by the object attached to the window, not by the window's kind.
bool ModalWindow::IsMessageBox() const {
    return window_system::IsAlive(m_window) && dynamic_cast<MessageBoxDialog*>(m_window->attached) != nullptr;
}

bool ModalWindow::IsPopupMenu() const { return window_system::IsAlive(m_window) && m_window->kind == WindowKind::PopupMenu; }

// A message box gives its message; a popup menu its item texts without mnemonics, one per line;
// any other window its non-empty static children's texts, one per line. Items "&New" and "&Open"
// give "New\nOpen".
std::string ModalWindow::Text() const {
    if (!window_system::IsAlive(m_window)) {
        return "";
    }
    if (auto* box = dynamic_cast<MessageBoxDialog*>(m_window->attached)) {
        return box->Text().ToUtf8();
    }
    std::string text;
    if (m_window->kind == WindowKind::PopupMenu) {
        for (const MenuItem& item : m_window->popup.menu->items) {
            text += (text.empty() ? "" : "\n") + StripMnemonic(item.text).ToUtf8();
        }
        return text;
    }
    for (const auto& child : m_window->children) {
        if (child->kind == WindowKind::Static && !child->text.IsEmpty()) {
            text += (text.empty() ? "" : "\n") + child->text.ToUtf8();
        }
    }
    return text;
}

UINT ModalWindow::Icon() const {
    // Zero for anything but a live message box.
    if (auto* box = window_system::IsAlive(m_window) ? dynamic_cast<MessageBoxDialog*>(m_window->attached) : nullptr) {
        return box->Icon();
    }
    return 0;
}

std::vector<std::string> ModalWindow::Buttons() const {
    std::vector<std::string> captions;
    if (!window_system::IsAlive(m_window)) {
        return captions;
    }
    if (m_window->kind == WindowKind::PopupMenu) {
        for (const MenuItem& item : m_window->popup.menu->items) {
            // Separators are left out here, though Text lists every item.
            if ((item.flags & MF_SEPARATOR) == 0) {
                captions.push_back(StripMnemonic(item.text).ToUtf8());
            }
        }
        return captions;
    }
    // For other windows only push-button-like children count, in child order.
    for (const auto& child : m_window->children) {
        if (child->IsPushButtonLike()) {
            captions.push_back(ButtonCaption(*child));
        }
    }
    return captions;
}

CWnd* ModalWindow::Wnd() const { return CWnd::FromHandle(m_window); }

// Null once the window is gone, so PressId can report the missing control.
CWnd* ModalWindow::Control(int id) const {
    return window_system::IsAlive(m_window) ? CWnd::FromHandle(window_system::FindChild(*m_window, id)) : nullptr;
}

void ModalWindow::Press(const std::string& caption) {
    // An earlier action may already have closed the modal window; pressing then records a failure
    // instead of acting.
    if (!window_system::IsAlive(m_window)) {
        ADD_FAILURE() << "Press(\"" << caption << "\"): the modal window is gone";
        return;
    }
    std::string available;
    for (const auto& child : m_window->children) {
        // The first button whose caption matches exactly is clicked; the captions of the others
        // are gathered for the failure message, as in: it has "OK" "Cancel".
        if (child->IsPushButtonLike() && ButtonCaption(*child) == caption) {
            m_session.Click(CWnd::FromHandle(child.get()));
            return;
        }
        if (child->IsPushButtonLike()) {
            available += " \"" + ButtonCaption(*child) + "\"";
        }
    }
    // A nonfatal failure: the handler goes on after it.
    ADD_FAILURE() << "modal window \"" << Title() << "\" has no button \"" << caption << "\"; it has" << available;
}

void ModalWindow::PressId(int id) {
    CWnd* control = Control(id);
    if (control == nullptr) {
        ADD_FAILURE() << "modal window \"" << Title() << "\" has no control " << id;
        return;
    }
    m_session.Click(control);
}

void ModalWindow::Choose(const std::string& item) {
    if (!IsPopupMenu()) {
        ADD_FAILURE() << "Choose(\"" << item << "\") needs a popup menu, not \"" << Title() << "\"";
        return;
    }
    // The index passed to PopupItemCentre counts separators too, as items does.
    const auto& items = m_window->popup.menu->items;
    const RECT popup = window_system::WindowRectOnScreen(*m_window);
    for (std::size_t index = 0; index < items.size(); ++index) {
        if ((items[index].flags & MF_SEPARATOR) == 0 && MenuTextMatches(items[index].text, item)) {
            const POINT point = PopupItemCentre(*m_window, static_cast<int>(index));
            // The centre lies in popup coordinates and the popup's screen rectangle moves it:
            // popup at (100, 200), centre at (40, 30), click at (140, 230).
            m_session.ClickAt(POINT{popup.left + point.x, popup.top + point.y});
            return;
        }
    }
    // The failure lists every item through Text.
    ADD_FAILURE() << "the popup menu has no item \"" << item << "\"; it has:\n" << Text();
}

// The remaining actions go straight to the session; ClickClient and Close aim at this modal
// window.
void ModalWindow::Click(CWnd* control) { m_session.Click(control); }

void ModalWindow::ClickClient(POINT clientPoint) { m_session.ClickClient(Wnd(), clientPoint); }

void ModalWindow::Type(const std::string& utf8) { m_session.Type(utf8); }

void ModalWindow::PressKey(UINT virtualKey, unsigned modifiers) { m_session.PressKey(virtualKey, modifiers); }

void ModalWindow::Wait(int milliseconds) { m_session.Wait(milliseconds); }

void ModalWindow::Close() { m_session.CloseWindow(Wnd()); }
