// WindowSystem: the state of the one user-interface thread (windows, focus, timers, queue)
// and the message loop that turns the backend's events into messages.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/windowing/Window.h"
#include "platform/windowing/WinTypes.h"

class Backend;
struct BackendEvent;
class AcceleratorTable;
class Menu;
class WindowAccessibleTree;

// A modal loop in progress: a dialog, a message box or a popup menu.
struct ModalFrame {
    Window* window = nullptr;
    std::function<bool()> hasEnded;
    // Ends the loop from outside, as a test harness does with a window nobody answers.
    std::function<void()> forceEnd;
    // Popup menus see every input event first; TRUE when they took it.
    std::function<bool(const BackendEvent&)> inputFilter;
};

// What a message box showed, for whoever watches (the test harness).
struct MessageBoxRecord {
    std::string title;  // UTF-8
    std::string text;
    UINT icon = 0;      // MB_ICON... bits
    std::vector<std::string> buttons;
};

class WindowSystem {
public:
    explicit WindowSystem(std::unique_ptr<Backend> backend);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The window system of the running program; asserts when no backend was installed.
    static WindowSystem& Current();
    static WindowSystem* CurrentOrNull();
    static void Install(std::unique_ptr<WindowSystem> system);

    Backend& GetBackend() { return *m_backend; }
    // The windows as screen readers see them; the backend is handed it at start.
    WindowAccessibleTree& Accessible() { return *m_accessible; }

    // Windows.
    void DestroyAllWindows();
    void AddTopLevel(std::unique_ptr<Window> window);
    std::unique_ptr<Window> TakeTopLevel(Window* window);
    const std::vector<std::unique_ptr<Window>>& TopLevels() const { return m_topLevels; }
    Window* TopLevelBySurface(int surface) const;
    void MarkAlive(const Window* window) { m_alive.insert(window); }
    void MarkDead(const Window* window);
    bool IsAlive(const Window* window) const { return window != nullptr && m_alive.count(window) != 0; }
    std::uint64_t NextSerial() { return ++m_lastSerial; }

    // Focus, activation, capture and the last input.
    Window* focus = nullptr;
    Window* capture = nullptr;
    Window* active = nullptr;
    POINT cursor;               // screen pixels of the last mouse event the loop handled
    unsigned modifiers = 0;     // BackendEvent::Modifier bits of the last input
    void Activate(Window* topLevel);
    // The top-level window that takes keys: the innermost modal window, else the active one.
    Window* KeyboardTopLevel() const;
    // The innermost modal window that `topLevel` owns, directly or through other windows;
    // `topLevel` itself when none is open.
    Window* LastActivePopup(Window* topLevel) const;

    // Timers.
    void SetTimer(Window* window, UINT_PTR id, UINT periodMilliseconds);
    bool KillTimer(Window* window, UINT_PTR id);
    std::optional<std::uint64_t> NextTimerDeadline() const;

    // Posted messages.
    void Post(const MSG& message) { m_posted.push_back(message); }

    // The loop. ProcessPending does one piece of waiting work (a posted message, an input event
    // that is already there, due timers, painting) and returns false when there was none.
    bool ProcessPending();
    // Runs until the frame ends; timers fire and paint happens as in every loop.
    void RunModalLoop(ModalFrame& frame);
    const std::vector<ModalFrame*>& ModalFrames() const { return m_modalFrames; }
    ModalFrame* InnermostModal() const { return m_modalFrames.empty() ? nullptr : m_modalFrames.back(); }
    void HandleEvent(const BackendEvent& event);
    // The session ends (BackendEvent::Type::EndSession): WM_ENDSESSION to every top-level window,
    // then every modal loop ends, and from then on each new one ends at once.
    void EndSession();
    bool SessionEnding() const { return m_sessionEnding; }
    // The density under the windows changed (BackendEvent::Type::DensityChanged): the factor is
    // fitted again; when it is another, open popup menus close, the bitmaps are taken from the
    // new density's set, and every window is laid out (WM_DPICHANGED_BEFOREPARENT to the
    // children, WM_DPICHANGED to each top-level window) and drawn again in a framebuffer of its
    // new size. Nothing of the game's state changes.
    void ChangeDensity(const BackendEvent& event);
    // Runs a message through the PreTranslateMessage chain and then to its window.
    void DispatchInput(MSG message);

    // Painting.
    void RequestPaint() { m_paintRequested = true; }
    bool PaintPending();
    void PaintWindowNow(Window* window);  // UpdateWindow
    void PresentDamage();

    // Accelerator tables made from their templates, kept for the run.
    const AcceleratorTable* Accelerators(UINT id);

    std::function<void(const MessageBoxRecord&)> messageBoxObserver;

private:
    bool DispatchPosted();
    bool FireDueTimer();
    void HandleMouse(const BackendEvent& event);
    void HandleKey(const BackendEvent& event);
    void HandleText(const BackendEvent& event);
    void HandleClose(const BackendEvent& event);
    Window* KeyboardTarget() const;
    void PaintTree(Window& window);

    std::unique_ptr<Backend> m_backend;
    std::vector<std::unique_ptr<Window>> m_topLevels;
    std::unordered_set<const Window*> m_alive;
    std::deque<MSG> m_posted;
    struct Timer {
        Window* window = nullptr;
        UINT_PTR id = 0;
        std::uint64_t period = 0;
        std::uint64_t deadline = 0;
    };
    std::vector<Timer> m_timers;
    std::vector<ModalFrame*> m_modalFrames;
    bool m_paintRequested = false;
    bool m_sessionEnding = false;
    std::uint64_t m_lastSerial = 0;
    std::map<UINT, std::unique_ptr<AcceleratorTable>> m_accelerators;
    std::unique_ptr<WindowAccessibleTree> m_accessible;

    friend class ModalFrameScope;
};

// Pushes a frame for the time of a modal loop.
class ModalFrameScope {
public:
    ModalFrameScope(WindowSystem& system, ModalFrame& frame);
    ~ModalFrameScope();
    ModalFrameScope(const ModalFrameScope&) = delete;
    ModalFrameScope& operator=(const ModalFrameScope&) = delete;

private:
    WindowSystem& m_system;
    ModalFrame& m_frame;
};
