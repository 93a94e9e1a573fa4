// pyatnashki: opens the display and runs the game in real windows.
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/win/WinApp.h"

int main(int argc, char** argv) {
    std::string error;
    std::unique_ptr<X11Backend> backend = X11Backend::Open(error);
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
