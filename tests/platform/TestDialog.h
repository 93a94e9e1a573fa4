// CTestDialog: the window-system tests' dialog, which records what reaches its handlers.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/CButton.h"
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CEdit.h"
#include "platform/windowing/Menu.h"
#include "platform/classlib/CProgressCtrl.h"

// A progress bar whose paint message reaches the member's map first, and then the control's own.
class CRecordingProgress : public CProgressCtrl {
public:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnPaint();
    int m_nPaints = 0;
};

class CTestDialog : public CDialog {
public:
    // How the dialog treats keys: through the dialog manager, or only the accelerator table
    // (as the game's main window does).
    enum class Keys { DialogManager, AcceleratorsOnly };

    explicit CTestDialog(Keys keys = Keys::DialogManager);

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    BOOL PreTranslateMessage(MSG* message) override;

    std::vector<std::string> m_log;  // handlers in the order they ran
    POINT m_clickCursor{-1, -1};     // GetCursorPos while the tile's click was handled
    CString m_strName;
    CString m_strPassword;
    int m_nChoice = 1;
    CEdit m_editName;
    CButton m_btnTile;
    CRecordingProgress m_progress;
    HACCEL m_hAccel = nullptr;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnStart();
    void OnStop();
    void OnKeyStart();
    void OnKeySave();
    void OnTileClicked();
    void OnPictureClicked();
    void OnRadioClicked(UINT id);
    void OnTimer(UINT_PTR id);
    void OnEndSession(BOOL ending);
    void OnSysCommand(UINT id, LPARAM lParam);

private:
    Keys m_keys;
};
