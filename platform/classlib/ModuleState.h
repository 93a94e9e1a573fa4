// The class library's module state: the one application object and the running window system.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/base/CString.h"

class CWinApp;
class CMenu;
class Menu;

// The process-wide state that the classic class library design requires: the application
// object registers itself here, and the window system of the running program lives here.
struct AfxModuleState {
    CWinApp* application = nullptr;
    std::map<Menu*, std::unique_ptr<CMenu>> menuWrappers;  // what CMenu::FromHandle gives
    CString executableName;  // argv[0]'s base name, the application's name when none is given
};

AfxModuleState& AfxGetModuleState();
