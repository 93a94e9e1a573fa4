// A surface as a real top-level window: the system's frame and system menu around a client area
// that shows the window system's framebuffer one pixel for one.
#include "platform/backend/win32/Win32Window.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace win32 {

namespace {

// What the backend's events call Shift, Control and Alt.
constexpr unsigned kShift = 1;
constexpr unsigned kControl = 2;
constexpr unsigned kAlt = 4;

// The classic button face, shown until the first picture comes.
constexpr COLORREF kFace = 0x00C8D0D4;

// The standard commands of a system menu; everything else in it was added by the application.
bool IsSystemCommand(unsigned id) { return id >= 0xF000; }

Event EventOf(Event::Kind kind, int surface, int x = 0, int y = 0, int button = 1) {
    Event event;
    event.kind = kind;
    event.surface = surface;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

unsigned HeldModifiers() {
    unsigned modifiers = 0;
    modifiers |= (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? kShift : 0;
    modifiers |= (GetKeyState(VK_CONTROL) & 0x8000) != 0 ? kControl : 0;
    modifiers |= (GetKeyState(VK_MENU) & 0x8000) != 0 ? kAlt : 0;
    return modifiers;
}

template <typename Function>
Function Lookup(const wchar_t* module, const char* name) {
    HMODULE library = GetModuleHandleW(module);
    if (library == nullptr) {
        return nullptr;
    }
    // Through the one function type GCC accepts as a go-between of unrelated function types.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The program's icon in its resources (res/windows), which holds every size from 16 to 256 pixels.
constexpr WORD kProgramIcon = 1;

HICON ProgramIcon(int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

UINT WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = Lookup<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0) {
            return dpi;
        }
    }
    return SystemDpi();
}

UINT SystemDpi() {
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    static const auto getDpiForSystem = Lookup<GetDpiForSystemFunction>(L"user32.dll", "GetDpiForSystem");
    if (getDpiForSystem != nullptr) {
        return getDpiForSystem();
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

RECT AdjustForDpi(const RECT& client, DWORD style, DWORD exStyle, UINT dpi) {
    using AdjustFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = Lookup<AdjustFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    RECT outer = client;
    if (adjustForDpi == nullptr || !adjustForDpi(&outer, style, FALSE, exStyle, dpi)) {
        outer = client;
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    }
    return outer;
}

int SystemMetricForDpi(int index, UINT dpi) {
    using MetricFunction = int(WINAPI*)(int, UINT);
    static const auto metricForDpi = Lookup<MetricFunction>(L"user32.dll", "GetSystemMetricsForDpi");
    return metricForDpi != nullptr ? metricForDpi(index, dpi) : GetSystemMetrics(index);
}

NativeWindow::NativeWindow(Desktop& desktop, int surface, const WindowShape& shape, HWND owner,
                           const std::wstring& className)
    : m_desktop(desktop),
      m_surface(surface),
      m_popupMenu(shape.IsPopupMenu()),
      m_minimizeBox(shape.minimizeBox),
      m_width(std::max(shape.width, 1)),
      m_height(std::max(shape.height, 1)) {
    if (shape.caption) {
        // A fixed size: no thick frame and no maximise box, so the system offers neither.
        m_style = (shape.dialog ? WS_POPUP : WS_OVERLAPPED) | WS_CAPTION | WS_CLIPSIBLINGS;
        m_style |= shape.closeBox ? WS_SYSMENU : 0;
        m_style |= shape.minimizeBox ? WS_MINIMIZEBOX : 0;
        m_exStyle = shape.dialog ? WS_EX_DLGMODALFRAME : 0;
    } else {
        // The window system draws a caption-less window's edges into the framebuffer itself.
        m_style = WS_POPUP | WS_CLIPSIBLINGS;
        m_exStyle = m_popupMenu ? WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE : 0;
    }
    const RECT client{shape.x, shape.y, shape.x + m_width, shape.y + m_height};
    const RECT outer = OuterFor(client, SystemDpi());
    const std::wstring title = WideFromUtf8(shape.title);
    CreateWindowExW(m_exStyle, className.c_str(), title.c_str(), m_style, outer.left, outer.top,
                    outer.right - outer.left, outer.bottom - outer.top, owner, nullptr, GetModuleHandleW(nullptr),
                    this);
    if (m_window == nullptr) {
        return;
    }
    FitClientToFramebuffer();
    if ((m_style & WS_SYSMENU) != 0) {
        SetSystemMenu({});
    }
}

NativeWindow::~NativeWindow() {
    if (m_window != nullptr) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    DestroyIcons();
}

RECT NativeWindow::OuterFor(const RECT& client, UINT dpi) const {
    return AdjustForDpi(client, m_style, m_exStyle, dpi);
}

void NativeWindow::Show(bool visible) {
    if (m_window == nullptr) {
        return;
    }
    if (!visible) {
        ShowWindow(m_window, SW_HIDE);
        return;
    }
    if (m_popupMenu) {
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
    } else if (!m_shownBefore && GetWindow(m_window, GW_OWNER) == nullptr && (m_style & WS_POPUP) == 0) {
        // The main window's first show follows how the program was started (a shortcut set
        // to start minimised, say).
        ShowWindow(m_window, SW_SHOWDEFAULT);
    } else {
        ShowWindow(m_window, SW_SHOW);
    }
    m_shownBefore = true;
}

void NativeWindow::MoveClientTo(int x, int y) {
    if (m_window == nullptr) {
        return;
    }
    const RECT outer = OuterFor(RECT{x, y, x + m_width, y + m_height}, WindowDpi(m_window));
    SetWindowPos(m_window, nullptr, outer.left, outer.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeWindow::SetTitle(const std::string& title) {
    if (m_window != nullptr) {
        SetWindowTextW(m_window, WideFromUtf8(title).c_str());
    }
}

void NativeWindow::SetProgramIcons(UINT dpi) {
    if (m_window == nullptr) {
        return;
    }
    // The system draws each from the size nearest in the resource, as it does for any program.
    HICON bigIcon = ProgramIcon(SystemMetricForDpi(SM_CXICON, dpi));
    HICON smallIcon = ProgramIcon(SystemMetricForDpi(SM_CXSMICON, dpi));
    if (bigIcon == nullptr || smallIcon == nullptr) {
        if (bigIcon != nullptr) {
            DestroyIcon(bigIcon);
        }
        if (smallIcon != nullptr) {
            DestroyIcon(smallIcon);
        }
        return;
    }
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    DestroyIcons();
    m_bigIcon = bigIcon;
    m_smallIcon = smallIcon;
}

void NativeWindow::DestroyIcons() {
    if (m_bigIcon != nullptr) {
        DestroyIcon(m_bigIcon);
    }
    if (m_smallIcon != nullptr) {
        DestroyIcon(m_smallIcon);
    }
    m_bigIcon = nullptr;
    m_smallIcon = nullptr;
}

void NativeWindow::Present(const PixelRows& framebuffer, const Box& damage) {
    m_shown = framebuffer;
    if (m_window == nullptr) {
        return;
    }
    // The class's own device context (CS_OWNDC): getting it costs nothing and allocates nothing.
    HDC context = GetDC(m_window);
    Blit(context, damage);
    ReleaseDC(m_window, context);
}

void NativeWindow::Blit(HDC context, const Box& part) const {
    const int width = std::min(m_width, m_shown.width);
    const int height = std::min(m_height, m_shown.height);
    const int left = std::clamp(part.left, 0, width);
    const int top = std::clamp(part.top, 0, height);
    const int right = std::clamp(part.right, left, width);
    const int bottom = std::clamp(part.bottom, top, height);
    if (right <= left || bottom <= top || m_shown.pixels == nullptr) {
        return;
    }
    // The rows of the part as a top-down picture of their own, so that no source offset has to
    // be told in the bottom-up terms the function was first made for.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = m_shown.stride;
    info.bmiHeader.biHeight = -(bottom - top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const std::uint32_t* rows = m_shown.pixels + static_cast<std::size_t>(top) * m_shown.stride;
    SetDIBitsToDevice(context, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top), left, 0,
                      0, static_cast<UINT>(bottom - top), rows, &info, DIB_RGB_COLORS);
}

void NativeWindow::Paint() {
    PAINTSTRUCT paint{};
    HDC context = BeginPaint(m_window, &paint);
    if (m_shown.pixels != nullptr) {
        Blit(context, Box{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom});
    } else {
        HBRUSH face = CreateSolidBrush(kFace);
        FillRect(context, &paint.rcPaint, face);
        DeleteObject(face);
    }
    EndPaint(m_window, &paint);
}

Box NativeWindow::ClientOnScreen() const {
    POINT origin{0, 0};
    if (m_window != nullptr) {
        ClientToScreen(m_window, &origin);
    }
    return Box{origin.x, origin.y, origin.x + m_width, origin.y + m_height};
}

void NativeWindow::SetSystemMenu(const std::vector<MenuEntry>& entries) {
    if (m_window == nullptr || (m_style & WS_SYSMENU) == 0) {
        return;
    }
    // From the system's own menu each time, then tailored: a fixed size has no Size or
    // Maximize, a window without a minimise box no Minimize or Restore.
    GetSystemMenu(m_window, TRUE);
    HMENU menu = GetSystemMenu(m_window, FALSE);
    if (menu == nullptr) {
        return;
    }
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    if (!m_minimizeBox) {
        DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    }
    // The application's items follow the system's; a separator goes in only before one of them.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const MenuEntry& entry = entries[index];
        if (entry.separator) {
            const auto next = std::find_if(entries.begin() + static_cast<std::ptrdiff_t>(index) + 1, entries.end(),
                                           [](const MenuEntry& each) { return !each.separator; });
            if (next != entries.end() && !IsSystemCommand(next->id)) {
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            }
        } else if (entry.id == SC_CLOSE) {
            EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (entry.grayed ? MF_GRAYED : MF_ENABLED));
        } else if (!IsSystemCommand(entry.id)) {
            AppendMenuW(menu, MF_STRING | (entry.grayed ? MF_GRAYED : 0), entry.id, WideFromUtf8(entry.text).c_str());
        }
    }
}

LRESULT CALLBACK NativeWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<NativeWindow*>(created->lpCreateParams);
        if (self != nullptr) {
            self->m_window = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The system destroys owned windows with their owner; ours must not use the handle after.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT NativeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (TranslateInput(message, wParam, lParam)) {
        return 0;
    }
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_CLOSE:
        m_desktop.Queue(EventOf(Event::Kind::Close, m_surface));
        return 0;
    case WM_SYSCOMMAND:
        if (!IsSystemCommand(static_cast<unsigned>(wParam & 0xFFF0))) {
            Event chosen = EventOf(Event::Kind::SystemCommand, m_surface);
            chosen.key = static_cast<unsigned>(wParam);
            m_desktop.Queue(std::move(chosen));
            return 0;
        }
        break;
    case WM_SETFOCUS:
        m_desktop.Queue(EventOf(Event::Kind::FocusIn, m_surface));
        return 0;
    case WM_KILLFOCUS:
        m_desktop.Queue(EventOf(Event::Kind::FocusOut, m_surface));
        return 0;
    case WM_ACTIVATEAPP:
        // Another program took the keyboard: an open menu of ours closes, as the system's do.
        if (m_popupMenu && wParam == FALSE) {
            m_desktop.Queue(EventOf(Event::Kind::FocusOut, m_surface));
        }
        break;
    case WM_MOUSEACTIVATE:
        if (m_popupMenu) {
            return MA_NOACTIVATE;  // a menu never takes the keyboard from its owner
        }
        break;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
        m_desktop.EnterSystemLoop(m_window);
        break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
        m_desktop.LeaveSystemLoop(m_window);
        break;
    case WM_TIMER:
        if (wParam == Desktop::kSystemLoopTimer) {
            // Nothing of this window may be touched after the call: the window system may have
            // destroyed it before the loop goes on.
            m_desktop.OnSystemLoopTimer(m_window);
            return 0;
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE;  // the game never holds a log-off or a shutdown up: it saves on the way out
    case WM_ENDSESSION:
        if (wParam != FALSE) {
            m_desktop.EndSession();  // this window may be gone when the call comes back
        }
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void NativeWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
    // Until the window system has laid the windows out again, the framebuffer keeps its pixels
    // one for one: the window goes where the system suggests, with the frame of the new density
    // around the same client size, never stretched. The window system then hands over a
    // framebuffer of the new size (ResizeClient), the outer top-left staying at the suggestion.
    const RECT outer = OuterFor(RECT{0, 0, m_width, m_height}, dpi);
    SetWindowPos(m_window, nullptr, suggested.left, suggested.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    Event event = EventOf(Event::Kind::DensityChanged, m_surface);
    event.key = dpi;
    event.place = Box{suggested.left, suggested.top, suggested.right, suggested.bottom};
    if (m_bigIcon != nullptr) {
        // The caption and the task bar ask for icons of the new density's sizes: drawn from the
        // resource's nearest picture, not stretched from the old ones.
        SetProgramIcons(dpi);
    }
    m_desktop.Queue(std::move(event));
}

void NativeWindow::FitClientToFramebuffer() {
    // The frame the system drew may differ from what it said it would (another density, a
    // theme): the client area is made the framebuffer's size whatever the frame came to be.
    RECT actual{};
    GetClientRect(m_window, &actual);
    if (actual.right != m_width || actual.bottom != m_height) {
        RECT window{};
        GetWindowRect(m_window, &window);
        SetWindowPos(m_window, nullptr, 0, 0, (window.right - window.left) + (m_width - actual.right),
                     (window.bottom - window.top) + (m_height - actual.bottom),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void NativeWindow::ResizeClient(int width, int height) {
    if (m_window == nullptr) {
        return;
    }
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    // The framebuffer shown so far is the window system's old one; the next present brings the new.
    m_shown = PixelRows{};
    const RECT outer = OuterFor(RECT{0, 0, m_width, m_height}, WindowDpi(m_window));
    SetWindowPos(m_window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FitClientToFramebuffer();
}

bool NativeWindow::TranslateInput(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The window keeps the mouse while a button is held, as a press on X keeps it.
        SetCapture(m_window);
        QueueMouse(Event::Kind::MouseDown, message == WM_LBUTTONDOWN ? 1 : message == WM_MBUTTONDOWN ? 2 : 3, lParam);
        return true;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        QueueMouse(Event::Kind::MouseUp, message == WM_LBUTTONUP ? 1 : message == WM_MBUTTONUP ? 2 : 3, lParam);
        if ((wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) == 0 && GetCapture() == m_window) {
            ReleaseCapture();
        }
        return true;
    case WM_MOUSEMOVE:
        if (!m_trackingLeave) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_window, 0};
            m_trackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        QueueMouse(Event::Kind::MouseMove, 1, lParam);
        return true;
    case WM_MOUSELEAVE: {
        // The cursor has gone: a move to a point outside tells the window system so.
        m_trackingLeave = false;
        Event gone = EventOf(Event::Kind::MouseMove, m_surface, -1, -1);
        gone.modifiers = HeldModifiers();
        m_desktop.Queue(std::move(gone));
        return true;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN) != 0) {
            m_desktop.Queue(EventOf(Event::Kind::Close, m_surface));
            return true;
        }
        QueueKey(Event::Kind::KeyDown, wParam);
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Not to the system: its own Alt and F10 handling would open the system menu behind
        // the window system's back.
        QueueKey(Event::Kind::KeyUp, wParam);
        return true;
    case WM_CHAR:
        QueueCharacter(static_cast<wchar_t>(wParam));
        return true;
    case WM_SYSCHAR:
        return true;  // Alt with a letter is a key for the window system, not text
    default:
        return false;
    }
}

void NativeWindow::QueueMouse(Event::Kind kind, int button, LPARAM lParam) {
    Event event = EventOf(kind, m_surface, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), button);
    event.modifiers = HeldModifiers();
    m_desktop.Queue(std::move(event));
}

void NativeWindow::QueueKey(Event::Kind kind, WPARAM key) {
    Event event = EventOf(kind, m_surface);
    event.key = static_cast<unsigned>(key);
    event.modifiers = HeldModifiers();
    m_desktop.Queue(std::move(event));
}

void NativeWindow::QueueCharacter(wchar_t unit) {
    // A character beyond the first plane comes as two messages, one for each half of its pair.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        m_highSurrogate = unit;
        return;
    }
    wchar_t units[2] = {unit, 0};
    std::size_t length = 1;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (m_highSurrogate == 0) {
            return;
        }
        units[0] = m_highSurrogate;
        units[1] = unit;
        length = 2;
    }
    m_highSurrogate = 0;
    // Control characters (Enter, Tab, Backspace, Ctrl with a letter) arrive as keys.
    if (length == 1 && (unit < 0x20 || unit == 0x7F)) {
        return;
    }
    const unsigned modifiers = HeldModifiers();
    // Ctrl with a key types nothing; AltGr, which the system reports as Ctrl and Alt, types.
    if ((modifiers & kControl) != 0 && (modifiers & kAlt) == 0) {
        return;
    }
    Event typed = EventOf(Event::Kind::Text, m_surface);
    typed.text = Utf8FromWide(units, length);
    typed.modifiers = modifiers & kShift;
    m_desktop.Queue(std::move(typed));
}

}  // namespace win32
