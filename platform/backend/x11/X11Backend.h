// The backend for real windows: Xlib top-level windows, real input, real time.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

// Xlib's own types, named without its header, which must stay out of the files that include this one.
struct _XDisplay;
union _XEvent;

class DesktopServices;
class X11Clipboard;
class X11InputMethod;
class X11InputTranslator;
class X11Surface;
struct X11Atoms;

class X11Backend : public Backend {
public:
    // Connects to $DISPLAY; nullptr and a one-line `error` ("cannot open display :5") when it cannot.
    static std::unique_ptr<X11Backend> Open(const BackendOptions& options, std::string& error);
    ~X11Backend() override;
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    std::uint64_t NowMilliseconds() override;
    std::time_t CalendarTime() override;
    SIZE ScreenSize() override;

    int CreateSurface(const SurfaceDescription& description) override;
    void DestroySurface(int surface) override;
    void ShowSurface(int surface, bool visible) override;
    void MoveSurface(int surface, int x, int y) override;
    void ResizeSurface(int surface, int width, int height) override;
    void SetSurfaceTitle(int surface, const std::string& title) override;
    void Present(int surface, const Image& framebuffer, const RECT& damage) override;
    POINT SurfaceOrigin(int surface) override;

    std::optional<BackendEvent> WaitEvent(std::optional<std::uint64_t> deadline) override;
    // How often the connection has been read without waiting: each read is a system call, and an
    // idle tick should cost as few as a bare Xlib program's.
    std::uint64_t ConnectionReads() const { return m_connectionReads; }

    std::string ClipboardText() override;
    void SetClipboardText(const std::string& utf8) override;
    bool RequestLogOff() override;
    void ServeAccessibility(AccessibleTree* tree) override;

    double RequestedScaleFactor() override { return m_requestedScale; }
    double ScaleFactor() override { return m_scaleFactor; }
    void SetScaleFactor(double factor) override { m_scaleFactor = factor; }
    // _NET_WORKAREA of the current desktop where the window manager gives it, else the screen.
    RECT WorkArea() override;
    // What a window manager's frame adds around a decorated window, as far as it can be told
    // before any window is shown: nothing without a window manager.
    RECT FrameAllowance() override;
    // Every window created afterwards with an icon of its own offers these sizes beside it.
    void SetApplicationIcons(std::vector<Image> icons) override { m_applicationIcons = std::move(icons); }

private:
    X11Backend(_XDisplay* display, std::string applicationName, double scale);
    // Moves what the server has sent into m_pending, reading the connection only when something
    // may have come since it was last found empty.
    void TakeDeliveredEvents();
    void Translate(_XEvent& event);
    // Window state from the server: exposure, place, mapping.
    void TranslateWindowEvent(const _XEvent& event, int surface, X11Surface& window);
    void UpdateOrigin(const _XEvent& event, X11Surface& window);
    void OnMapped(int surface, X11Surface& window);
    void OpenInputMethod();
    // The desktop's resources changed: a new Xft.dpi is a new density for the windows.
    void OnResourcesChanged();
    bool AnySurfacePainted() const;
    void FocusAnotherSurface(int leaving);
    int SurfaceOf(unsigned long window) const;
    X11Surface* Find(int surface);
    bool WindowManagerRunning();
    // Starts the screen readers' bridge once, when the first window has been painted.
    bool StartAccessibilityOnce();

    _XDisplay* m_display;
    std::unique_ptr<X11Atoms> m_atoms;
    std::string m_applicationName;
    double m_requestedScale;
    double m_scaleFactor;
    std::optional<double> m_playerScale;
    double m_density = 1.0;  // Xft.dpi's factor, read at the start and whenever the resources change
    // The log-off request, the screen readers' bridge and the end signals, waited on beside the connection.
    std::unique_ptr<DesktopServices> m_services;
    // Set by Xlib's I/O error exit handler: the server is gone, every later request does nothing,
    // and WaitEvent tells the window system that the session has ended.
    bool m_connectionLost = false;
    static void OnConnectionLost(_XDisplay* display, void* backend);
    std::unique_ptr<X11InputTranslator> m_input;
    std::unique_ptr<X11InputMethod> m_inputMethod;  // opened once the first window shows
    std::unique_ptr<X11Clipboard> m_clipboard;
    std::map<int, std::unique_ptr<X11Surface>> m_surfaces;
    int m_nextSurface = 1;
    int m_focusedSurface = 0;
    std::deque<BackendEvent> m_pending;
    // The request number at which the connection was last read and found empty; while no request
    // has gone out since, nothing can have arrived that the next poll() would not wake for.
    std::optional<unsigned long> m_quietAtRequest;
    std::uint64_t m_connectionReads = 0;
    std::vector<Image> m_applicationIcons;
};
