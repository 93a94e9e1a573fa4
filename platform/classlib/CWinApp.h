// CWinApp: the application object, message boxes and the start of the program.
#pragma once

#include <memory>

#include "platform/base/CString.h"
#include "platform/classlib/MessageMap.h"
#include "platform/windowing/WinTypes.h"

class Backend;
class CWnd;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    virtual BOOL InitInstance();
    // The application's own loop, for an InitInstance that returns TRUE: it runs until the
    // main window is gone.
    virtual int Run();
    virtual int ExitInstance() { return 0; }
    void OnHelp() {}
    void SetRegistryKey(LPCTSTR key) { m_registryKey = key; }
    HICON LoadIcon(UINT id) const;

    CWnd* m_pMainWnd = nullptr;
    CString m_pszAppName;  // the executable's base name when the application is given none
    CString m_registryKey;
};

CWinApp* AfxGetApp();
// The application's name: what message boxes without a caption show as their title.
CString AfxGetAppName();
// A message box owned by the main window; adds the usual icon where the type gives none:
// exclamation for OK, question for Yes/No.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
inline int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0) {
    return AfxMessageBox(text.GetString(), type, helpId);
}
void AfxEnableControlContainer();

struct INITCOMMONCONTROLSEX {
    DWORD dwSize = 0;
    DWORD dwICC = 0;
};
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);

// Sets the backend and the executable's path (argv[0]), runs InitInstance of the one
// application object and returns the process's exit code.
int AfxWinMain(std::unique_ptr<Backend> backend, const char* executablePath);
// The backend every window, timer and input goes through. Setting a new one (or nullptr)
// destroys every window of the old one.
Backend& AfxGetBackend();
void AfxSetBackend(std::unique_ptr<Backend> backend);
// Names the executable, whose base name is the application's name when it was given none.
void AfxSetExecutablePath(const char* executablePath);
