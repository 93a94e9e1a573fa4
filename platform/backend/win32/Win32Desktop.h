// The Windows side of the backend in standard types only: <windows.h> and base's types share
// names (RECT, POINT, TRUE, RGB, VK_...), so each stays in its own files and this is their bridge.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win32 {

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Rows of 0xAARRGGBB pixels, as the window system's framebuffers hold them.
struct PixelRows {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from one row to the next
};

// What the window procedure learned, in the backend's terms.
struct Event {
    enum class Kind {
        MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Text, Close, FocusIn, FocusOut, SystemCommand, EndSession,
        DensityChanged
    };
    Kind kind = Kind::MouseMove;
    int surface = 0;
    int x = 0;
    int y = 0;
    int button = 1;
    unsigned key = 0;        // a virtual-key code, the command of a SystemCommand, the new DPI of a DensityChanged
    unsigned modifiers = 0;  // 1 Shift, 2 Control, 4 Alt: the backend's own bits
    std::string text;        // UTF-8
    Box place{};             // DensityChanged: the outer rectangle the system suggests
};

struct WindowShape {
    std::string title;  // UTF-8
    int x = 0;          // the client area's top-left on the screen
    int y = 0;
    int width = 0;
    int height = 0;
    bool caption = true;
    bool closeBox = true;
    bool minimizeBox = false;
    bool dialog = false;
    int owner = 0;
    // A window that is neither captioned nor a dialog is a popup menu: it never takes the
    // keyboard from its owner.
    bool IsPopupMenu() const { return !caption && !dialog; }
};

struct MenuEntry {
    unsigned id = 0;
    std::string text;  // UTF-8, & before the mnemonic
    bool separator = false;
    bool grayed = false;
};

class NativeWindow;

// The program's connection to the Windows desktop: its window class, its windows and the queue
// of what they were told.
class Desktop {
public:
    // Makes the process aware of each monitor's density (v2, else v1, else the system's) and
    // registers the window class; nullptr and `error` when that fails.
    static std::unique_ptr<Desktop> Open(const std::string& applicationName, std::string& error);
    // Tells the player why the program could not start, in a message box of the system's own:
    // started from the Start menu it has no console for the line on stderr.
    static void ShowStartFailure(const std::string& applicationName, const std::string& reason);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    std::uint64_t Milliseconds() const;

    // The primary monitor: its size, its work area (the screen less the task bar) and its
    // density in dots per inch; the work area is that of the monitor the first shown window
    // of ours is on, once there is one.
    Box Screen() const;
    Box WorkArea() const;
    int Dpi() const;
    // What the system's frame adds around the main window's client area at `dpi`.
    Box FrameAround(int dpi) const;

    int CreateWindowFor(const WindowShape& shape);
    void DestroyWindowOf(int surface);
    void Show(int surface, bool visible);
    void MoveClientTo(int surface, int x, int y);
    // A client area of the new size, the window's outer top-left kept (the system's suggested
    // place, after a change of density), its frame that of the window's density.
    void ResizeClient(int surface, int width, int height);
    void SetTitle(int surface, const std::string& title);
    // The program's icon from its resources: the big one for Alt+Tab, the small one for the
    // caption and the task bar.
    void SetProgramIcons(int surface);
    void Present(int surface, const PixelRows& framebuffer, const Box& damage);
    Box ClientOnScreen(int surface) const;
    void SetSystemMenu(int surface, const std::vector<MenuEntry>& entries);
    void OpenSystemMenu(int surface);

    // Sleeps until a message comes or `deadline` (Milliseconds) passes; nothing at the deadline.
    std::optional<Event> Wait(std::optional<std::uint64_t> deadline);

    std::string ClipboardText();
    void SetClipboardText(const std::string& utf8);
    bool LogOff();

    // The window procedure's way in: what a window of ours was told.
    void Queue(Event event) { m_events.push_back(std::move(event)); }
    // The system runs loops of its own while the player moves a window by its caption or has
    // its system menu open. The wait goes on meanwhile: a timer of the loop's window brings the
    // window system back at each deadline, so the clock ticks and the windows paint.
    void EnterSystemLoop(void* window);
    void LeaveSystemLoop(void* window);
    void OnSystemLoopTimer(void* window);
    // The session ends (WM_ENDSESSION): the system may end the process as soon as the message is
    // answered, so the window system hears it and saves before the answer. From the pump, the
    // window system runs its end at once, on its own fiber; the program then ends there, and the
    // message may never be answered at all. Nothing of the window that was told may be touched
    // after the call.
    void EndSession();
    static constexpr std::uintptr_t kSystemLoopTimer = 0x7079;
    void DropEventsOf(int surface);
    NativeWindow* Find(int surface) const;
    int SurfaceOfHandle(void* handle) const;

private:
    Desktop() = default;
    void DispatchWaiting();
    // Dispatches what is waiting on the pump's own fiber; comes back when all is dispatched, or
    // from inside a loop of the system's when the window system has work.
    void Pump();
    static void __stdcall PumpMain(void* desktop);
    void ArmSystemLoopTimer(std::optional<std::uint64_t> deadline);

    std::wstring m_className;
    void* m_messageWindow = nullptr;  // owns the clipboard; never shown
    std::map<int, std::unique_ptr<NativeWindow>> m_windows;
    int m_nextSurface = 1;
    std::deque<Event> m_events;
    void* m_mainFiber = nullptr;
    void* m_pumpFiber = nullptr;
    int m_systemLoops = 0;
    bool m_pumpInsideLoop = false;  // the pump last came back from inside a loop of the system's
    bool m_onPumpFiber = false;     // the pump's fiber runs, not the window system's
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    std::uint64_t m_quietAt = kNever;  // the millisecond at which the queue was last found empty
    void* m_systemLoopWindow = nullptr;
};

// UTF-8 and the UTF-16 that the wide-character functions take; unpaired surrogates and broken
// sequences become U+FFFD.
std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const wchar_t* text, std::size_t length);

}  // namespace win32
