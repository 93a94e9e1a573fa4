// CGameApp: the one application object, and the start-up that runs the main dialog.
#include "app/GameApp.h"

#include "app/GameDlg.h"
#include "res/GameResources.h"

CGameApp theApp;

CGameApp::CGameApp() : CWinApp(nullptr) {}

const MessageMap* CGameApp::GetThisMessageMap() {
    static const MessageEntry entries[] = {
        ::OnCommand<&CWinApp::OnHelp>(ID_HELP),
    };
    static const MessageMap map{CWinApp::GetThisMessageMap(), entries};
    return &map;
}

BOOL CGameApp::InitInstance() {
    AddResourceTable(GameResources());

    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof(controls);
    controls.dwICC = 0xFF;
    InitCommonControlsEx(&controls);

    CWinApp::InitInstance();
    AfxEnableControlContainer();
    // The profile holds nothing of the game; the key only names where it would be.
    SetRegistryKey("Local AppWizard-Generated Applications");

    CGameDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // No message loop of its own: the application ends with the dialog.
    return FALSE;
}
