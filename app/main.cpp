// pyatnashki: opens the display and runs the game in real windows.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Settings.h"
#ifdef _WIN32
#include "platform/backend/win32/Win32Backend.h"
#else
#include "platform/backend/x11/X11Backend.h"
#endif
#include "platform/base/Png.h"
#include "platform/base/Scale.h"
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CWinApp.h"
#include "res/EmbeddedResources.h"
#include "res/GameResources.h"
#include "res/resource.h"

namespace {

// The largest factor, from the one asked for down in steps, at which the main window with the
// window manager's frame fits the work area; never below 1. The other windows are smaller and
// are kept to the work area where they are placed.
double FittingScale(Backend& backend) {
    const DialogTemplate* mainDialog = nullptr;
    for (const DialogTemplate& each : GameResources().dialogs) {
        mainDialog = each.id == IDD_GAME_DIALOG ? &each : mainDialog;
    }
    const RECT work = backend.WorkArea();
    const RECT frame = backend.FrameAllowance();
    return scale::LargestFitting(backend.RequestedScaleFactor(), [&](double factor) {
        scale::SetFactor(factor);
        const SIZE size = CDialog::TemplateWindowSize(*mainDialog);
        return size.cx + frame.left + frame.right <= work.right - work.left &&
               size.cy + frame.top + frame.bottom <= work.bottom - work.top;
    });
}

// The desktop icon in every embedded size, for the window manager's task bar and switcher.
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

// The one place that names a backend: the program's real windows.
std::unique_ptr<Backend> OpenBackend(const BackendOptions& options, std::string& error) {
#ifdef _WIN32
    return Win32Backend::Open(options, error);
#else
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
        return 1;
    }
    backend->SetScaleFactor(FittingScale(*backend));
    // The application object lives in the game library; naming it here links it into the program.
    if (AfxGetApp() != &theApp) {
        std::fprintf(stderr, "pyatnashki: the application object is missing\n");
        return 1;
    }
    backend->SetApplicationIcons(DesktopIcons());
    return AfxWinMain(std::move(backend), argv[0]);
}
