// CGameApp: the application object, which runs the main dialog once and ends with it.
#pragma once

#include "platform/classlib/CWinApp.h"

class CGameApp : public CWinApp {
public:
    CGameApp();

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    BOOL InitInstance() override;
};

// The one application object, made at static initialisation as the class library's design has it.
extern CGameApp theApp;
