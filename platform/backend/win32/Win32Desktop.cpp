// The process's side of the Windows desktop: density awareness, the window class, the message
// pump and the wait for the next message or deadline, the monitor, the clipboard and log-off.
#include "platform/backend/win32/Win32Desktop.h"

#include <algorithm>
#include <climits>
#include <cwchar>

#include "platform/backend/win32/Win32Window.h"
#include "platform/base/TextEncoding.h"

namespace win32 {

namespace {

template <typename Function>
Function Lookup(const wchar_t* module, const char* name) {
    HMODULE library = GetModuleHandleW(module);
    if (library == nullptr) {
        library = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    if (library == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The manifest asks for per-monitor awareness v2, then v1; this is the same for a program
// started without it, down to the system's density where nothing finer exists. A process
// whose awareness was already set is refused with ERROR_ACCESS_DENIED, which is as good.
void BecomeDensityAware() {
    using ContextFunction = BOOL(WINAPI*)(HANDLE);
    if (const auto setContext = Lookup<ContextFunction>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
        for (const auto context : {reinterpret_cast<HANDLE>(-4), reinterpret_cast<HANDLE>(-3)}) {  // v2, v1
            if (setContext(context) || GetLastError() == ERROR_ACCESS_DENIED) {
                return;
            }
        }
    }
    using AwarenessFunction = HRESULT(WINAPI*)(int);
    if (const auto setAwareness = Lookup<AwarenessFunction>(L"shcore.dll", "SetProcessDpiAwareness")) {
        const HRESULT result = setAwareness(2);  // per monitor
        if (SUCCEEDED(result) || result == E_ACCESSDENIED) {
            return;
        }
    }
    SetProcessDPIAware();
}

HMONITOR PrimaryMonitor() { return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY); }

MONITORINFO PrimaryMonitorInfo() {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(PrimaryMonitor(), &info)) {
        info.rcMonitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        info.rcWork = info.rcMonitor;
    }
    return info;
}

// The style of the main window, whose frame the fitting of the first factor allows for.
constexpr DWORD kMainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

void Desktop::ShowStartFailure(const std::string& applicationName, const std::string& reason) {
    MessageBoxW(nullptr, WideFromUtf8(reason).c_str(), WideFromUtf8(applicationName).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

std::unique_ptr<Desktop> Desktop::Open(const std::string& applicationName, std::string& error) {
    BecomeDensityAware();
    std::unique_ptr<Desktop> desktop(new Desktop());
    desktop->m_className = WideFromUtf8(applicationName.empty() ? std::string("pyatnashki") : applicationName);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Its own device context per window: a present gets it without allocating one.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = NativeWindow::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = desktop->m_className.c_str();
    if (RegisterClassExW(&windowClass) == 0) {
        error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    desktop->m_messageWindow = CreateWindowExW(0, desktop->m_className.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                               nullptr, GetModuleHandleW(nullptr), nullptr);
    return desktop;
}

Desktop::~Desktop() {
    m_windows.clear();
    if (m_pumpFiber != nullptr) {
        DeleteFiber(m_pumpFiber);
    }
    if (m_messageWindow != nullptr) {
        DestroyWindow(static_cast<HWND>(m_messageWindow));
    }
    UnregisterClassW(m_className.c_str(), GetModuleHandleW(nullptr));
}

std::uint64_t Desktop::Milliseconds() const { return GetTickCount64(); }

Box Desktop::Screen() const {
    const RECT screen = PrimaryMonitorInfo().rcMonitor;
    return Box{screen.left, screen.top, screen.right, screen.bottom};
}

Box Desktop::WorkArea() const {
    // Where the game's windows are: after a move to another monitor, that monitor's.
    MONITORINFO info = PrimaryMonitorInfo();
    for (const auto& [surface, window] : m_windows) {
        if (window->Handle() != nullptr && IsWindowVisible(window->Handle()) && !window->IsPopupMenu()) {
            MONITORINFO shown{};
            shown.cbSize = sizeof(shown);
            if (GetMonitorInfoW(MonitorFromWindow(window->Handle(), MONITOR_DEFAULTTOPRIMARY), &shown)) {
                info = shown;
            }
            break;
        }
    }
    const RECT work = info.rcWork;
    return Box{work.left, work.top, work.right, work.bottom};
}

int Desktop::Dpi() const {
    // The primary monitor's density where the system tells it per monitor, else the system's.
    using MonitorDpiFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto monitorDpi = Lookup<MonitorDpiFunction>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0;
    UINT y = 0;
    if (monitorDpi != nullptr && SUCCEEDED(monitorDpi(PrimaryMonitor(), 0, &x, &y)) && x != 0) {
        return static_cast<int>(x);
    }
    return static_cast<int>(SystemDpi());
}

Box Desktop::FrameAround(int dpi) const {
    const RECT client{0, 0, 100, 100};
    const RECT outer = AdjustForDpi(client, kMainWindowStyle, 0, static_cast<UINT>(dpi));
    return Box{client.left - outer.left, client.top - outer.top, outer.right - client.right,
               outer.bottom - client.bottom};
}

int Desktop::CreateWindowFor(const WindowShape& shape) {
    NativeWindow* owner = Find(shape.owner);
    const int surface = m_nextSurface++;
    auto window = std::make_unique<NativeWindow>(*this, surface, shape, owner != nullptr ? owner->Handle() : nullptr,
                                                 m_className);
    m_windows.emplace(surface, std::move(window));
    return surface;
}

void Desktop::DestroyWindowOf(int surface) {
    m_windows.erase(surface);
    DropEventsOf(surface);
}

void Desktop::DropEventsOf(int surface) {
    std::erase_if(m_events, [surface](const Event& event) { return event.surface == surface; });
}

void Desktop::Show(int surface, bool visible) {
    if (NativeWindow* window = Find(surface)) {
        window->Show(visible);
    }
}

void Desktop::MoveClientTo(int surface, int x, int y) {
    if (NativeWindow* window = Find(surface)) {
        window->MoveClientTo(x, y);
    }
}

void Desktop::ResizeClient(int surface, int width, int height) {
    if (NativeWindow* window = Find(surface)) {
        window->ResizeClient(width, height);
    }
}

void Desktop::SetTitle(int surface, const std::string& title) {
    if (NativeWindow* window = Find(surface)) {
        window->SetTitle(title);
    }
}

void Desktop::SetProgramIcons(int surface) {
    if (NativeWindow* window = Find(surface)) {
        window->SetProgramIcons(WindowDpi(window->Handle()));
    }
}

void Desktop::Present(int surface, const PixelRows& framebuffer, const Box& damage) {
    if (NativeWindow* window = Find(surface)) {
        window->Present(framebuffer, damage);
    }
}

Box Desktop::ClientOnScreen(int surface) const {
    if (NativeWindow* window = Find(surface)) {
        return window->ClientOnScreen();
    }
    return Box{};
}

void Desktop::SetSystemMenu(int surface, const std::vector<MenuEntry>& entries) {
    if (NativeWindow* window = Find(surface)) {
        window->SetSystemMenu(entries);
    }
}

void Desktop::OpenSystemMenu(int surface) {
    // Posted, so that the system's menu loop runs from the wait, not inside the window system.
    if (NativeWindow* window = Find(surface); window != nullptr && window->Handle() != nullptr) {
        PostMessageW(window->Handle(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
    }
}

NativeWindow* Desktop::Find(int surface) const {
    const auto found = m_windows.find(surface);
    return found != m_windows.end() ? found->second.get() : nullptr;
}

int Desktop::SurfaceOfHandle(void* handle) const {
    for (const auto& [surface, window] : m_windows) {
        if (window->Handle() == handle) {
            return surface;
        }
    }
    return 0;
}

void Desktop::DispatchWaiting() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::optional<Event> Desktop::Wait(std::optional<std::uint64_t> deadline) {
    // The window system looks several times without waiting between two sleeps; each look at the
    // queue is a call into the system (a round trip to the server under wine). Within the
    // millisecond of a look that found nothing, another finds nothing new that the next sleep
    // would not wake for at once.
    if (deadline && m_systemLoops == 0 && m_events.empty() && Milliseconds() >= *deadline &&
        m_quietAt == Milliseconds()) {
        return std::nullopt;
    }
    for (;;) {
        if (m_systemLoops > 0) {
            ArmSystemLoopTimer(deadline);
        }
        Pump();
        m_quietAt = m_events.empty() ? Milliseconds() : kNever;
        if (!m_events.empty()) {
            Event next = std::move(m_events.front());
            m_events.pop_front();
            return next;
        }
        DWORD timeout = INFINITE;
        if (deadline) {
            const std::uint64_t now = Milliseconds();
            if (now >= *deadline) {
                return std::nullopt;
            }
            timeout = static_cast<DWORD>(std::min<std::uint64_t>(*deadline - now, INFINITE - 1));
        }
        if (m_pumpInsideLoop) {
            continue;  // the system's loop sleeps for us, until its timer
        }
        m_systemLoops = 0;  // a loop whose window went without saying it left
        // Sleeps until a message is there, the one that came since the last look included.
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void Desktop::Pump() {
    if (m_pumpFiber == nullptr) {
        m_mainFiber = ConvertThreadToFiberEx(nullptr, FIBER_FLAG_FLOAT_SWITCH);
        if (m_mainFiber != nullptr) {
            m_pumpFiber = CreateFiberEx(64 * 1024, 1024 * 1024, FIBER_FLAG_FLOAT_SWITCH, PumpMain, this);
        }
    }
    m_pumpInsideLoop = false;
    if (m_pumpFiber == nullptr) {
        DispatchWaiting();  // without fibers the clock stands still in the system's loops
        return;
    }
    m_onPumpFiber = true;
    SwitchToFiber(m_pumpFiber);
    m_onPumpFiber = false;
}

void __stdcall Desktop::PumpMain(void* desktop) {
    auto* self = static_cast<Desktop*>(desktop);
    for (;;) {
        self->DispatchWaiting();
        self->m_pumpInsideLoop = false;
        SwitchToFiber(self->m_mainFiber);
    }
}

void Desktop::EnterSystemLoop(void* window) {
    ++m_systemLoops;
    m_systemLoopWindow = window;
    // At once, so that the window system sets the timer to its next deadline.
    SetTimer(static_cast<HWND>(window), kSystemLoopTimer, USER_TIMER_MINIMUM, nullptr);
}

void Desktop::LeaveSystemLoop(void* window) {
    KillTimer(static_cast<HWND>(window), kSystemLoopTimer);
    m_systemLoops = std::max(0, m_systemLoops - 1);
    if (m_systemLoops == 0) {
        m_systemLoopWindow = nullptr;
    }
}

void Desktop::OnSystemLoopTimer(void* window) {
    KillTimer(static_cast<HWND>(window), kSystemLoopTimer);
    // Only from the pump, inside the system's loop: the window system runs its due timers and
    // paints, and its next wait comes back here.
    if (m_systemLoops > 0 && m_pumpFiber != nullptr && m_onPumpFiber) {
        m_pumpInsideLoop = true;
        SwitchToFiber(m_mainFiber);
    }
}

void Desktop::EndSession() {
    Event ending;
    ending.kind = Event::Kind::EndSession;
    m_events.push_back(std::move(ending));
    // Outside the pump (a message sent while the window system called the system), the event
    // waits for the next look at the queue: nothing here can run the window system safely.
    if (m_pumpFiber != nullptr && m_onPumpFiber) {
        SwitchToFiber(m_mainFiber);
    }
}

void Desktop::ArmSystemLoopTimer(std::optional<std::uint64_t> deadline) {
    // Input that a loop lets through waits no longer than a tenth of a second.
    std::uint64_t delay = 100;
    if (deadline) {
        const std::uint64_t now = Milliseconds();
        delay = std::min<std::uint64_t>(delay, *deadline > now ? *deadline - now : 0);
    }
    SetTimer(static_cast<HWND>(m_systemLoopWindow), kSystemLoopTimer,
             static_cast<UINT>(std::max<std::uint64_t>(delay, USER_TIMER_MINIMUM)), nullptr);
}

std::string Desktop::ClipboardText() {
    if (!OpenClipboard(static_cast<HWND>(m_messageWindow))) {
        return {};
    }
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // What another program put there need not end where it says it does.
            const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
            text = Utf8FromWide(units, wcsnlen(units, capacity));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void Desktop::SetClipboardText(const std::string& utf8) {
    const std::wstring text = WideFromUtf8(utf8);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory == nullptr) {
        return;
    }
    if (auto* units = static_cast<wchar_t*>(GlobalLock(memory))) {
        std::copy(text.begin(), text.end(), units);
        units[text.size()] = L'\0';
        GlobalUnlock(memory);
    }
    if (!OpenClipboard(static_cast<HWND>(m_messageWindow))) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        GlobalFree(memory);  // still ours when the system did not take it
    }
    CloseClipboard();
}

bool Desktop::LogOff() {
    // A polite request: the system asks every program first, and nothing is forced.
    return ExitWindowsEx(EWX_LOGOFF, 0) != FALSE;
}

std::wstring WideFromUtf8(const std::string& utf8) {
    std::wstring wide;
    wide.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        char32_t codePoint = NextCodePoint(utf8, position);
        if (codePoint == kInvalidCodePoint || codePoint > 0x10FFFF) {
            codePoint = 0xFFFD;
        }
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            wide.push_back(static_cast<wchar_t>(0xD800 + (codePoint >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            wide.push_back(static_cast<wchar_t>(codePoint));
        }
    }
    return wide;
}

std::string Utf8FromWide(const wchar_t* text, std::size_t length) {
    std::string utf8;
    utf8.reserve(length);
    for (std::size_t index = 0; index < length; ++index) {
        char32_t unit = static_cast<char16_t>(text[index]);
        if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < length && text[index + 1] >= 0xDC00 &&
            text[index + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char16_t>(text[index + 1]) - 0xDC00);
            ++index;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = 0xFFFD;
        }
        AppendUtf8(utf8, unit);
    }
    return utf8;
}

}  // namespace win32
