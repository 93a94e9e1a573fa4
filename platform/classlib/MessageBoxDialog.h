// MessageBoxDialog: the message box, a dialog laid out at run time around its text.
#pragma once

#include <vector>

#include "platform/classlib/CDialog.h"

class MessageBoxDialog : public CDialog {
public:
    MessageBoxDialog(CWnd* owner, const CString& text, const CString& title, UINT type);

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    const CString& Text() const { return m_text; }
    const CString& Title() const { return m_title; }
    UINT Icon() const { return m_type & MB_ICONMASK; }
    bool HasYesNo() const { return (m_type & MB_TYPEMASK) == MB_YESNO; }
    // The captions of its buttons, left to right.
    std::vector<CString> ButtonCaptions() const;

protected:
    BOOL CreateDialogWindow(CWnd* owner) override;
    void OnCancel() override;
    void OnPaint();
    void OnDpiChanged();
    void OnYes();
    void OnNo();

private:
    // Where the box's text and buttons go at the current factor, in client pixels.
    struct Layout {
        SIZE client{};
        RECT text{};
        std::vector<RECT> buttons;
    };
    Layout LayOut() const;

    CString m_text;
    CString m_title;
    UINT m_type;
};

// Shows a message box owned by `owner` (or by the main window when nullptr) and returns the
// id of the button that closed it.
int RunMessageBox(Window* owner, const CString& text, const CString& title, UINT type);
