// CWinApp, the module state, AfxWinMain and the application's message boxes.
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/CMenu.h"

#include <filesystem>

#include "platform/backend/Backend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/classlib/MessageBoxDialog.h"
#include "platform/classlib/ModuleState.h"
#include "platform/base/ProgrammerError.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/classlib/CWnd.h"

// A function-local static, built on its first call, so constructors of global application objects
// can reach it whatever their order.
AfxModuleState& AfxGetModuleState() {
    // The class library's one piece of process-wide state; see ModuleState.h.
    static AfxModuleState state;
    return state;
}

CWinApp::CWinApp(LPCTSTR appName) {
    AfxModuleState& state = AfxGetModuleState();
    // A second live application object is a programmer error; the destructor clears the slot only
    // while it still names this object.
    Require(state.application == nullptr, "only one CWinApp object may exist at a time");
    state.application = this;
    if (appName != nullptr) {
        m_pszAppName = CString::FromCp1251(appName);
    }
}

CWinApp::~CWinApp() {
    AfxModuleState& state = AfxGetModuleState();
    if (state.application == this) {
        state.application = nullptr;
    }
}

const MessageMap* CWinApp::GetThisMessageMap() {
    static const MessageEntry entries[] = {
        ::OnCommand<&CWinApp::OnHelp>(ID_HELP),
    };
    // ID_HELP reaches OnHelp; everything else falls through to CCmdTarget's map.
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), entries};
    return &map;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    WindowSystem& system = WindowSystem::Current();
    // Without a live main window there is nothing to loop on, so the application exits at once.
    if (m_pMainWnd == nullptr || !window_system::IsAlive(m_pMainWnd->m_hWnd)) {
        return ExitInstance();
    }
    ModalFrame frame;
    frame.window = m_pMainWnd->m_hWnd;
    // The loop ends once the main window is destroyed or m_pMainWnd is cleared; a forced end
    // destroys the main window.
    frame.hasEnded = [this] { return m_pMainWnd == nullptr || !window_system::IsAlive(m_pMainWnd->m_hWnd); };
    frame.forceEnd = [this] { m_pMainWnd->DestroyWindow(); };
    system.RunModalLoop(frame);
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT id) const { return LoadIconResource(id); }

CWinApp* AfxGetApp() { return AfxGetModuleState().application; }

CString AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && !app->m_pszAppName.IsEmpty()) {
        return app->m_pszAppName;
    }
    // Falls back to the executable's name that AfxSetExecutablePath stored.
    return AfxGetModuleState().executableName;
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId) {
    // The class library's default icons: exclamation for OK, question for Yes/No.
    if ((type & MB_ICONMASK) == 0) {
        // Only a type with no icon bits gets one: MB_YESNO becomes MB_YESNO | MB_ICONQUESTION, and
        // every other button set, MB_OKCANCEL included, gets MB_ICONEXCLAMATION.
        type |= (type & MB_TYPEMASK) == MB_YESNO ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    }
    return RunMessageBox(nullptr, CString::FromCp1251(text != nullptr ? text : ""), AfxGetAppName(), type);
}

void AfxEnableControlContainer() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) { return controls != nullptr ? TRUE : FALSE; }

void AfxSetExecutablePath(const char* executablePath) {
    const std::filesystem::path path(executablePath != nullptr ? executablePath : "");
#ifdef _WIN32
    // The application's name is the program's without ".exe", as Windows programs title their boxes.
    const std::string name = path.stem().string();
#else
    // Elsewhere the whole file name is kept, extension included: "game.bin" stays "game.bin".
    const std::string name = path.filename().string();
#endif
    AfxGetModuleState().executableName = CString(name);
}

int AfxWinMain(std::unique_ptr<Backend> backend, const char* executablePath) {
    // The backend is installed before InitInstance, so the windows it creates have a window system
    // to live in.
    AfxSetBackend(std::move(backend));
    AfxSetExecutablePath(executablePath);
    CWinApp* app = AfxGetApp();
    Require(app != nullptr, "AfxWinMain needs the application object");
    // The path is set before this, so an application given no name can take the executable's.
    if (app->m_pszAppName.IsEmpty()) {
        app->m_pszAppName = AfxGetModuleState().executableName;
    }
    // A FALSE InitInstance skips the loop but still runs ExitInstance, whose value becomes the
    // exit code.
    const int exitCode = app->InitInstance() ? app->Run() : app->ExitInstance();
    // Clearing the backend last tears down the window system installed at the start.
    AfxSetBackend(nullptr);
    return exitCode;
}

Backend& AfxGetBackend() { return WindowSystem::Current().GetBackend(); }

void AfxSetBackend(std::unique_ptr<Backend> backend) {
    // Menu wrappers name menus of the old system's windows.
    AfxGetModuleState().menuWrappers.clear();
    WindowSystem::Install(backend != nullptr ? std::make_unique<WindowSystem>(std::move(backend)) : nullptr);
}
