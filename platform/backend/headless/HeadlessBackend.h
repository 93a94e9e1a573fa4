// HeadlessBackend: a virtual screen, a virtual clock and injected input, for tests and tools.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

class HeadlessBackend : public Backend {
public:
    // The virtual screen at density 1; at another density it holds as many more pixels (the same
    // screen, denser).
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;
    // A fixed calendar second to start from: 1 March 2024, 12:00:00 UTC.
    static constexpr std::time_t kDefaultCalendarTime = 1709294400;

    // `scaleFactor`: what the window system draws at (1 to 4 in steps of 0.25).
    explicit HeadlessBackend(double scaleFactor = 1.0);

    // --- Backend ---------------------------------------------------------------------------
    std::uint64_t NowMilliseconds() override { return m_now; }
    std::time_t CalendarTime() override;
    SIZE ScreenSize() override { return ScaledScreenSize(); }
    double ScaleFactor() override { return m_scaleFactor; }
    double RequestedScaleFactor() override { return m_playerScale.value_or(m_density); }
    void SetScaleFactor(double factor) override { m_scaleFactor = factor; }
    int CreateSurface(const SurfaceDescription& description) override;
    void DestroySurface(int surface) override;
    void ShowSurface(int surface, bool visible) override;
    void MoveSurface(int surface, int x, int y) override;
    // Takes the place suggested with the last density change of the surface, if there was one.
    void ResizeSurface(int surface, int width, int height) override;
    void SetSurfaceTitle(int surface, const std::string& title) override;
    void Present(int surface, const Image& framebuffer, const RECT& damage) override;
    POINT SurfaceOrigin(int surface) override;
    // Never waits in real time: it hands out the next injected event, or nothing at once.
    std::optional<BackendEvent> WaitEvent(std::optional<std::uint64_t> deadline) override;
    void OnModalIdle(int surface) override;
    std::string ClipboardText() override { return m_clipboard; }
    void SetClipboardText(const std::string& utf8) override { m_clipboard = utf8; }
    bool RequestLogOff() override;
    bool HasSystemMenu() override { return m_offersSystemMenus; }
    void SetSystemMenu(int surface, const std::vector<SystemMenuItem>& items) override { m_systemMenus[surface] = items; }
    void OpenSystemMenu(int surface) override { m_systemMenuOpenings.push_back(surface); }

    // --- The screen's density ------------------------------------------------------------
    // The screen under the windows gets density `factor` (as if they went to another monitor):
    // a DensityChanged event for `surface`, with the place the desktop suggests for it, follows.
    void ChangeDensity(double factor, int surface = 0, RECT suggestedPlace = RECT{});
    // The player's `scale` setting, which wins over the screen's density.
    void SetPlayerScale(std::optional<double> factor) { m_playerScale = factor; }

    // --- The clocks ------------------------------------------------------------------------
    void SetNow(std::uint64_t milliseconds) { m_now = milliseconds; }
    void Advance(std::uint64_t milliseconds) { m_now += milliseconds; }
    // The calendar clock runs on with the virtual clock from the second set here.
    void SetCalendarTime(std::time_t seconds);

    // --- Surfaces as the screen shows them -------------------------------------------------
    struct Surface {
        SurfaceDescription description;  // its title and position follow later changes
        bool visible = false;
        Image image;                     // what was presented so far
    };
    const Surface* FindSurface(int surface) const;
    // Visible surfaces from the bottom of the stack to the top.
    std::vector<int> VisibleSurfaces() const;
    // The topmost visible surface holding a screen point; 0 for none.
    int SurfaceAt(POINT screenPoint) const;
    // Every visible surface drawn onto a black screen.
    Image ScreenImage() const;
    bool SaveSurfacePng(int surface, const std::string& path) const;
    // The rectangles presented since recording was last started, in order; nothing is kept
    // while recording is off, so a long run does not pile them up.
    struct PresentedPart {
        int surface = 0;
        RECT rect;
    };
    void RecordPresents() { m_presents.clear(); m_recordingPresents = true; }
    const std::vector<PresentedPart>& Presents() const { return m_presents; }

    // --- Input at screen pixels ------------------------------------------------------------
    void MoveMouse(POINT screenPoint, unsigned modifiers = 0);
    void PressMouse(POINT screenPoint, unsigned modifiers = 0);
    void ReleaseMouse(POINT screenPoint, unsigned modifiers = 0);
    void PressKey(UINT virtualKey, unsigned modifiers = 0);
    void ReleaseKey(UINT virtualKey, unsigned modifiers = 0);
    void TypeText(const std::string& utf8);
    // The window manager's close button of a surface.
    void RequestClose(int surface);
    void Inject(const BackendEvent& event) { m_events.push_back(event); }
    bool HasPendingEvents() const { return !m_events.empty(); }

    // --- The scripted user and the record of log-off requests ------------------------------
    // Called whenever a modal loop is about to wait for input.
    void SetModalIdleHandler(std::function<void(int surface)> handler) {
        m_modalIdleHandler = std::move(handler);
    }
    int LogOffRequests() const { return m_logOffRequests; }

    // --- A desktop whose windows have system menus of their own, as on Windows -------------
    void OfferSystemMenus(bool offer) { m_offersSystemMenus = offer; }
    // What the window system last put into a surface's system menu; empty when nothing.
    std::vector<SystemMenuItem> SystemMenuOf(int surface) const {
        const auto found = m_systemMenus.find(surface);
        return found != m_systemMenus.end() ? found->second : std::vector<SystemMenuItem>{};
    }
    // The surfaces whose system menu the window system asked to open, in order.
    const std::vector<int>& SystemMenuOpenings() const { return m_systemMenuOpenings; }
    void SetLogOffResult(bool accepted) { m_logOffAccepted = accepted; }

    // --- A desktop that draws no title bars ------------------------------------------------
    // With it, the window system draws the caption; the moves and minimisings it asks for are
    // counted per surface.
    void SetDrawnCaption(bool drawn) { m_drawnCaption = drawn; }
    bool NeedsDrawnCaption() override { return m_drawnCaption; }
    void BeginMove(int surface) override { m_moves.push_back(surface); }
    void Minimize(int surface) override { m_minimized.push_back(surface); }
    const std::vector<int>& Moves() const { return m_moves; }
    const std::vector<int>& Minimized() const { return m_minimized; }

private:
    SIZE ScaledScreenSize() const;
    BackendEvent MouseEvent(BackendEvent::Type type, POINT screenPoint, unsigned modifiers);
    // Keys and typed text go to the topmost surface, the one that has the keyboard.
    BackendEvent KeyboardEvent(BackendEvent::Type type, UINT virtualKey, unsigned modifiers) const;
    void Raise(int surface);

    double m_scaleFactor;
    double m_density;  // the screen's; the virtual screen holds as many more pixels
    std::optional<double> m_playerScale;
    std::map<int, RECT> m_suggestedPlaces;
    std::uint64_t m_now = 0;
    std::time_t m_calendarBase = kDefaultCalendarTime;
    std::uint64_t m_calendarSetAt = 0;
    std::map<int, Surface> m_surfaces;
    std::vector<int> m_stack;  // bottom to top
    int m_nextSurface = 1;
    int m_pressedSurface = 0;  // the surface that keeps the mouse while the button is held
    int m_pointerSurface = 0;  // the surface the pointer was last over
    std::deque<BackendEvent> m_events;
    std::string m_clipboard;
    std::function<void(int)> m_modalIdleHandler;
    std::vector<PresentedPart> m_presents;
    bool m_recordingPresents = false;
    int m_logOffRequests = 0;
    bool m_offersSystemMenus = false;
    std::map<int, std::vector<SystemMenuItem>> m_systemMenus;
    std::vector<int> m_systemMenuOpenings;
    bool m_logOffAccepted = true;
    bool m_drawnCaption = false;
    std::vector<int> m_moves;
    std::vector<int> m_minimized;
};
