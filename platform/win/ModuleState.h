// The class library's module state: the one application object and the running window system.
#pragma once

#include <memory>
#include <string>

#include "platform/win/CString.h"

class CWinApp;
class WindowSystem;

// The process-wide state that the classic class library design requires: the application
// object registers itself here, and the window system of the running program lives here.
struct AfxModuleState {
    CWinApp* application = nullptr;
    std::unique_ptr<WindowSystem> windowSystem;
    CString executableName;  // argv[0]'s base name, the application's name when none is given
};

AfxModuleState& AfxGetModuleState();
