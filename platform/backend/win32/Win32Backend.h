// The backend for Windows: each surface a real top-level window, real input, real time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

namespace win32 {
class Desktop;
}

class Win32Backend : public Backend {
public:
    // Registers the window class; nullptr and a one-line `error` when the desktop refuses.
    static std::unique_ptr<Win32Backend> Open(const BackendOptions& options, std::string& error);
    // Why the program could not start, in a message box: the player sees no stderr.
    static void ShowStartFailure(const BackendOptions& options, const std::string& reason);
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    // --- Clocks ----------------------------------------------------------------------------
    std::uint64_t NowMilliseconds() override;
    std::time_t CalendarTime() override;

    // --- The screen and its density --------------------------------------------------------
    SIZE ScreenSize() override;
    // The monitor's work area (the primary one until a window is shown) less the task bar.
    RECT WorkArea() override;
    double ScaleFactor() override { return m_scaleFactor; }
    double RequestedScaleFactor() override { return m_requestedScale; }
    void SetScaleFactor(double factor) override { m_scaleFactor = factor; }
    // The system's frame around the main window at the windows' density.
    RECT FrameAllowance() override;

    // --- Surfaces --------------------------------------------------------------------------
    int CreateSurface(const SurfaceDescription& description) override;
    void DestroySurface(int surface) override;
    void ShowSurface(int surface, bool visible) override;
    void MoveSurface(int surface, int x, int y) override;
    void ResizeSurface(int surface, int width, int height) override;
    void SetSurfaceTitle(int surface, const std::string& title) override;
    void Present(int surface, const Image& framebuffer, const RECT& damage) override;
    POINT SurfaceOrigin(int surface) override;
    bool HasSystemMenu() override { return true; }
    void SetSystemMenu(int surface, const std::vector<SystemMenuItem>& items) override;
    void OpenSystemMenu(int surface) override;

    // --- Input, clipboard, session ---------------------------------------------------------
    std::optional<BackendEvent> WaitEvent(std::optional<std::uint64_t> deadline) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& utf8) override;
    bool RequestLogOff() override;

private:
    Win32Backend(std::unique_ptr<win32::Desktop> desktop, std::optional<double> playerScale);

    std::unique_ptr<win32::Desktop> m_desktop;
    std::optional<double> m_playerScale;
    int m_dpi;  // the density the windows are on: the primary monitor's, then the last WM_DPICHANGED's
    double m_requestedScale;
    double m_scaleFactor;
};
