// CDialogName: the small borderless navy dialog that asks for the player's name.
#pragma once

#include "platform/classlib/CBitmapButton.h"
#include "platform/base/CString.h"
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CEdit.h"
#include "platform/classlib/CStatic.h"

class CDialogName : public CDialog {
public:
    // The dialog's ground and its prompt's colour; the button pictures share the ground.
    static constexpr COLORREF kBackgroundColor = RGB(18, 35, 64);
    static constexpr COLORREF kPromptColor = RGB(250, 250, 250);

    CDialogName();
    ~CDialogName() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    BOOL OnInitDialog() override;

    CEdit m_editName;
    CString m_strName;
    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;
    CStatic m_staticPrompt;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnPaint();
    void OnDpiChanged();
};
