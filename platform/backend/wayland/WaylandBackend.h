// The backend for native Wayland windows: xdg-shell surfaces, wl_shm buffers, xkbcommon keys.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

class DesktopServices;
class WaylandClipboard;
class WaylandKeyboard;
class WaylandPointer;
class WaylandSurface;
struct WaylandContext;
struct WaylandGlobalListeners;
struct pollfd;

class WaylandBackend : public Backend {
public:
    // Connects to the compositor ($WAYLAND_DISPLAY); nullptr and a one-line `error` when there is
    // none, or when it lacks what the game needs (shared memory buffers, xdg-shell).
    static std::unique_ptr<WaylandBackend> Open(const BackendOptions& options, std::string& error);
    ~WaylandBackend() override;
    WaylandBackend(const WaylandBackend&) = delete;
    WaylandBackend& operator=(const WaylandBackend&) = delete;

    std::uint64_t NowMilliseconds() override;
    std::time_t CalendarTime() override;
    // The first output's size in its own pixels.
    SIZE ScreenSize() override;
    // The space the compositor says a window may have, else the output's.
    RECT WorkArea() override;
    RECT FrameAllowance() override;
    // The player's factor, else what the outputs under the windows ask for.
    double RequestedScaleFactor() override;
    double ScaleFactor() override { return m_scaleFactor; }
    void SetScaleFactor(double factor) override { m_scaleFactor = factor; }

    // Without server-side frames (GNOME's compositor offers none) the window system draws the caption.
    bool NeedsDrawnCaption() override;
    void BeginMove(int surface) override;
    void Minimize(int surface) override;

    int CreateSurface(const SurfaceDescription& description) override;
    void DestroySurface(int surface) override;
    void ShowSurface(int surface, bool visible) override;
    void MoveSurface(int surface, int x, int y) override;
    void ResizeSurface(int surface, int width, int height) override;
    void SetSurfaceTitle(int surface, const std::string& title) override;
    void Present(int surface, const Image& framebuffer, const RECT& damage) override;
    POINT SurfaceOrigin(int surface) override;

    std::optional<BackendEvent> WaitEvent(std::optional<std::uint64_t> deadline) override;

    std::string ClipboardText() override;
    void SetClipboardText(const std::string& utf8) override;
    bool RequestLogOff() override;
    void ServeAccessibility(AccessibleTree* tree) override;

private:
    explicit WaylandBackend(std::unique_ptr<WaylandContext> context);
    friend struct WaylandGlobalListeners;
    void OnSeatCapabilities(std::uint32_t capabilities);
    WaylandSurface* Find(int surface);
    void CommitSurfaces();
    // Reads what the compositor has sent, sleeping until `timeout` (milliseconds, -1 for ever)
    // when nothing has come, or until one of `others` (the desktop's services: the log-off
    // request, the screen readers' bus, the end signals) is ready; false when the connection is lost.
    bool ReadConnection(int timeout, std::span<pollfd, 3> others);
    // Until the deadline or the next key repeat, whichever comes first; -1 for neither.
    int Timeout(std::optional<std::uint64_t> deadline);
    // Starts the screen readers' bridge once something is shown; true when it did just now.
    bool StartAccessibilityOnce();

    std::unique_ptr<WaylandContext> m_context;
    std::optional<double> m_playerScale;
    double m_scaleFactor = 1.0;
    std::unique_ptr<WaylandKeyboard> m_keyboard;
    std::unique_ptr<WaylandPointer> m_pointer;
    std::unique_ptr<WaylandClipboard> m_clipboard;
    // The log-off request, the screen readers' bridge and the end signals, waited on beside the socket.
    std::unique_ptr<DesktopServices> m_services;
    // The compositor went away: the session is over, and every later wait says so at once.
    bool m_connectionLost = false;
    std::map<int, std::unique_ptr<WaylandSurface>> m_surfaces;
    int m_nextSurface = 1;
};
