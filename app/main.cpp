// pyatnashki: opens the display and runs the game in real windows.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Settings.h"
#ifdef _WIN32
#include "platform/backend/win32/Win32Backend.h"
#else
#include "platform/backend/x11/X11Backend.h"
#ifdef PYATNASHKI_WAYLAND_BACKEND
#include "platform/backend/wayland/WaylandBackend.h"
#endif
#endif
#include "platform/base/Png.h"
#include "platform/base/Scale.h"
#include "platform/classlib/CWinApp.h"
#include "platform/windowing/Density.h"
#include "res/EmbeddedResources.h"
#include "res/GameResources.h"
#include "res/resource.h"

namespace {

// The factor the main window fits the work area at (see density::FittingFactor); the other
// windows are smaller and are kept to the work area where they are placed. A later change of
// density fits the factor with the same function.
double FittingScale(Backend& backend) {
    const DialogTemplate* mainDialog = nullptr;
    for (const DialogTemplate& each : GameResources().dialogs) {
        mainDialog = each.id == IDD_GAME_DIALOG ? &each : mainDialog;
    }
    return density::FittingFactor(backend, backend.RequestedScaleFactor(), SIZE{mainDialog->cx, mainDialog->cy},
                                  mainDialog->menuId != 0);
}

#ifndef _WIN32
// The desktop icon in every embedded size, for the window manager's task bar and switcher. Windows
// takes them from the program's icon resource instead, without decoding a picture at start.
std::vector<Image> DesktopIcons() {
    std::vector<Image> icons;
    for (const BinaryResource& resource : EmbeddedDesktopIcons()) {
        Image icon = LoadPng(resource.bytes);
        if (!icon.IsEmpty()) {
            icons.push_back(std::move(icon));
        }
    }
    return icons;
}
#endif

// The one place that names a backend: the program's real windows. On a Wayland desktop its own
// windows; X11 elsewhere, and where the Wayland display cannot be used. PYATNASHKI_BACKEND=x11
// or =wayland chooses one and nothing else.
std::unique_ptr<Backend> OpenBackend(const BackendOptions& options, std::string& error) {
#ifdef _WIN32
    return Win32Backend::Open(options, error);
#else
    const char* forced = std::getenv("PYATNASHKI_BACKEND");
    const std::string choice = forced != nullptr ? forced : "";
    if (!choice.empty() && choice != "x11" && choice != "wayland") {
        error = "PYATNASHKI_BACKEND is \"" + choice + "\"; it may be x11 or wayland";
        return nullptr;
    }
#ifdef PYATNASHKI_WAYLAND_BACKEND
    const bool waylandDesktop = std::getenv("WAYLAND_DISPLAY") != nullptr || std::getenv("WAYLAND_SOCKET") != nullptr;
    if (choice == "wayland" || (choice.empty() && waylandDesktop)) {
        std::unique_ptr<Backend> backend = WaylandBackend::Open(options, error);
        if (backend || choice == "wayland") {
            return backend;
        }
        std::fprintf(stderr, "pyatnashki: %s; trying X11\n", error.c_str());
    }
#else
    if (choice == "wayland") {
        error = "this build has no Wayland backend";
        return nullptr;
    }
#endif
    return X11Backend::Open(options, error);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    BackendOptions options;
    options.applicationName = kApplicationName;
    options.scale = scale::FromSetting(ReadGameSetting("scale"));
    std::string error;
    std::unique_ptr<Backend> backend = OpenBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "pyatnashki: %s\n", error.c_str());
#ifdef _WIN32
        Win32Backend::ShowStartFailure(options, error);
#endif
        return 1;
    }
    backend->SetScaleFactor(FittingScale(*backend));
    // The application object lives in the game library; naming it here links it into the program.
    if (AfxGetApp() != &theApp) {
        std::fprintf(stderr, "pyatnashki: the application object is missing\n");
        return 1;
    }
#ifndef _WIN32
    backend->SetApplicationIcons(DesktopIcons());
#endif
    return AfxWinMain(std::move(backend), argv[0]);
}
