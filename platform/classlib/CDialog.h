// CDialog: a window made from a dialog template, shown modally or modelessly.
#pragma once

#include "platform/base/Resources.h"
#include "platform/classlib/CWnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // Shows the dialog modally: the owner (the parent given, else the application's main
    // window) is disabled, timers keep firing, and the call returns the code given to EndDialog.
    virtual int DoModal();
    // DoModal in its three steps, so that a test can stand in for the main window's loop:
    // BeginModal creates and shows the window and runs OnInitDialog; RunModalLoop runs until
    // EndDialog; FinishModal destroys the window, enables the owner and returns the code.
    BOOL BeginModal();
    void RunModalLoop();
    int FinishModal();
    bool IsModalEnded() const { return m_modalEnded; }

    // Creates the dialog modelessly.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // The dialog manager's keyboard handling: Enter, Escape and Tab.
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL IsDialogMessage(MSG* message);
    void NextDlgCtrl();
    void PrevDlgCtrl();
    void GotoDlgCtrl(CWnd* control);

    UINT GetTemplateId() const { return m_templateId; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Makes the window and its controls; a dialog laid out at run time (a message box) replaces it.
    virtual BOOL CreateDialogWindow(CWnd* owner);
    // The top-level window of a dialog with a client area of `clientSize` pixels, bound to this
    // object, not yet shown and not yet placed.
    Window* CreateTopLevelWindow(const CString& caption, DWORD style, DWORD exStyle, SIZE clientSize, CWnd* owner,
                                 UINT menuId);
    // Places the window, runs WM_INITDIALOG and gives the first tab stop the focus when asked.
    void InitializeDialog();

private:
    BOOL CreateFromTemplate(CWnd* owner);
    CWnd* FindOwner();
    void MoveFocus(int direction);
    void MoveInRadioGroup(int direction);
    void PressDefaultButton();

    UINT m_templateId;
    CWnd* m_parent;
    bool m_modalEnded = false;
    int m_modalResult = 0;
    HWND m_disabledOwner = nullptr;
};
