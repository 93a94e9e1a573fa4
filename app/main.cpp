// pyatnashki: opens the display and runs the game in real windows.
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/Settings.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/backend/x11/X11Scale.h"
#include "platform/classlib/CWinApp.h"

int main(int argc, char** argv) {
    X11BackendOptions options;
    options.applicationName = kApplicationName;
    options.scale = ScaleFromSetting(ReadGameSetting("scale"));
    std::string error;
    std::unique_ptr<X11Backend> backend = X11Backend::Open(options, error);
    if (!backend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The application object lives in the game library; naming it here links it into the program.
    if (AfxGetApp() != &theApp) {
        std::fprintf(stderr, "pyatnashki: the application object is missing\n");
        return 1;
    }
    return AfxWinMain(std::move(backend), argv[0]);
}
