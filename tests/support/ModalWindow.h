// ModalWindow: the view of a modal window that a WhenModal handler gets (see HeadlessSession.h).
#pragma once

#include <string>
#include <vector>

#include "platform/windowing/Window.h"
#include "platform/classlib/CWnd.h"

class HeadlessSession;

// What a WhenModal handler sees of the modal window that waits for it, and how it acts there.
class ModalWindow {
public:
    ModalWindow(HeadlessSession& session, ::Window* window) : m_session(session), m_window(window) {}

    std::string Title() const;
    // A message box's message; a dialog's static texts, one per line; a popup's items.
    std::string Text() const;
    UINT Icon() const;
    bool IsMessageBox() const;
    bool IsPopupMenu() const;
    std::vector<std::string> Buttons() const;
    CWnd* Wnd() const;  // the modal window itself
    CWnd* Control(int id) const;

    void Press(const std::string& caption);
    void PressId(int id);
    void Choose(const std::string& item);
    void Click(CWnd* control);
    void ClickClient(POINT clientPoint);
    void Type(const std::string& utf8);
    void PressKey(UINT virtualKey, unsigned modifiers = 0);
    void Wait(int milliseconds);
    void Close();

private:
    HeadlessSession& m_session;
    ::Window* m_window;
};
