// Win32Backend: the backend's interface in base's words, handed to the desktop's side in plain ones.
#include "platform/backend/win32/Win32Backend.h"

#include <ctime>

#include "platform/backend/win32/Win32Desktop.h"
#include "platform/base/Scale.h"

namespace {

// An empty image gives an empty PixelRows, so Row(0) is never asked of an image that has no rows.
win32::PixelRows RowsOf(const Image& image) {
    if (image.IsEmpty()) {
        return {};
    }
    return win32::PixelRows{image.Row(0), image.Width(), image.Height(), image.Width()};
}

// Each listed kind maps to the type of the same name; a value outside the switch falls through to
// Expose.
BackendEvent::Type TypeOf(win32::Event::Kind kind) {
    using Kind = win32::Event::Kind;
    using Type = BackendEvent::Type;
    switch (kind) {
    case Kind::MouseMove: return Type::MouseMove;
    case Kind::MouseDown: return Type::MouseDown;
    case Kind::MouseUp: return Type::MouseUp;
    case Kind::KeyDown: return Type::KeyDown;
    case Kind::KeyUp: return Type::KeyUp;
    case Kind::Text: return Type::Text;
    case Kind::Close: return Type::Close;
    case Kind::FocusIn: return Type::FocusIn;
    case Kind::FocusOut: return Type::FocusOut;
    case Kind::SystemCommand: return Type::SystemCommand;
    case Kind::EndSession: return Type::EndSession;
    case Kind::DensityChanged: return Type::DensityChanged;
    }
    return Type::Expose;
}

}  // namespace

// The desktop opens first; when it fails, `error` holds its message and no backend is made.
std::unique_ptr<Win32Backend> Win32Backend::Open(const BackendOptions& options, std::string& error) {
    std::unique_ptr<win32::Desktop> desktop = win32::Desktop::Open(options.applicationName, error);
    if (!desktop) {
        return nullptr;
    }
    return std::unique_ptr<Win32Backend>(new Win32Backend(std::move(desktop), options.scale));
}

// Static, so it can report a failure before any desktop or backend exists.
void Win32Backend::ShowStartFailure(const BackendOptions& options, const std::string& reason) {
    win32::Desktop::ShowStartFailure(options.applicationName, reason);
}

// The player's factor wins; otherwise the monitor's density, 96 dots per inch being 1.
Win32Backend::Win32Backend(std::unique_ptr<win32::Desktop> desktop, std::optional<double> playerScale)
    : m_desktop(std::move(desktop)),
      m_playerScale(playerScale),
      m_dpi(m_desktop->Dpi()),
      m_requestedScale(playerScale.value_or(scale::FromDpi(m_dpi))),
      m_scaleFactor(m_requestedScale) {}

Win32Backend::~Win32Backend() = default;

// Milliseconds from the desktop's GetTickCount64, so the clock only moves forward and does not
// follow changes to the wall clock.
[[gnu::hot]] std::uint64_t Win32Backend::NowMilliseconds() { return m_desktop->Milliseconds(); }

// Wall-clock time in seconds from std::time, kept apart from the tick clock above.
std::time_t Win32Backend::CalendarTime() { return std::time(nullptr); }

// The primary monitor's size from its box, e.g. {0, 0, 1920, 1080} gives 1920 by 1080.
SIZE Win32Backend::ScreenSize() {
    const win32::Box screen = m_desktop->Screen();
    return {screen.right - screen.left, screen.bottom - screen.top};
}

// The desktop picks the monitor of the first visible window that is not a popup menu, or the
// primary monitor when there is none.
RECT Win32Backend::WorkArea() {
    const win32::Box work = m_desktop->WorkArea();
    return RECT{work.left, work.top, work.right, work.bottom};
}

// The frame's thickness on each side, measured at m_dpi, so after a WM_DPICHANGED it follows the
// new monitor's density.
RECT Win32Backend::FrameAllowance() {
    const win32::Box frame = m_desktop->FrameAround(m_dpi);
    return RECT{frame.left, frame.top, frame.right, frame.bottom};
}

// The description's fields are copied one for one, except the minimise box, which is widened
// below.
int Win32Backend::CreateSurface(const SurfaceDescription& description) {
    win32::WindowShape shape;
    shape.title = description.title;
    shape.x = description.x;
    shape.y = description.y;
    shape.width = description.width;
    shape.height = description.height;
    shape.caption = description.decorated;
    shape.closeBox = description.closeBox;
    // The application's main window has a task bar button, and on Windows such a window can be
    // minimised from its caption too, whatever its template says.
    shape.minimizeBox = description.minimizeBox || (description.decorated && !description.dialog);
    shape.dialog = description.dialog;
    shape.owner = description.owner;
    // Surface ids come from the desktop's own counter, so they are never reused within a run.
    const int surface = m_desktop->CreateWindowFor(shape);
    // The game gives its icon to the main window alone; on Windows that window shows the program's
    // icon from its resources, the same picture in every size the system asks for.
    if (description.icon != nullptr && !description.icon->IsEmpty()) {
        // Only the presence of an icon counts here; its pixels are never passed on.
        m_desktop->SetProgramIcons(surface);
    }
    return surface;
}

// Events already queued for this surface are dropped with it, so none arrive for an id that no
// longer exists.
void Win32Backend::DestroySurface(int surface) { m_desktop->DestroyWindowOf(surface); }

// Unknown ids are ignored by the desktop, here and in the calls below.
void Win32Backend::ShowSurface(int surface, bool visible) { m_desktop->Show(surface, visible); }

void Win32Backend::MoveSurface(int surface, int x, int y) { m_desktop->MoveClientTo(surface, x, y); }

void Win32Backend::ResizeSurface(int surface, int width, int height) {
    m_desktop->ResizeClient(surface, width, height);
}

void Win32Backend::SetSurfaceTitle(int surface, const std::string& title) { m_desktop->SetTitle(surface, title); }

[[gnu::hot]] void Win32Backend::Present(int surface, const Image& framebuffer, const RECT& damage) {
    m_desktop->Present(surface, RowsOf(framebuffer), win32::Box{damage.left, damage.top, damage.right, damage.bottom});
}

// The client area's top-left in screen pixels; an unknown surface gets an empty Box, so 0,0.
POINT Win32Backend::SurfaceOrigin(int surface) {
    const win32::Box client = m_desktop->ClientOnScreen(surface);
    return {client.left, client.top};
}

// Menu items are turned into entries one by one, in the same order.
void Win32Backend::SetSystemMenu(int surface, const std::vector<SystemMenuItem>& items) {
    std::vector<win32::MenuEntry> entries;
    entries.reserve(items.size());
    for (const SystemMenuItem& item : items) {
        entries.push_back(win32::MenuEntry{item.id, item.text, item.separator, item.grayed});
    }
    m_desktop->SetSystemMenu(surface, entries);
}

// The desktop posts a keyboard-menu command rather than opening the menu at once, so the system's
// menu loop runs from the next Wait.
void Win32Backend::OpenSystemMenu(int surface) { m_desktop->OpenSystemMenu(surface); }

// Returns nullopt only when the deadline passes with nothing queued; without a deadline it waits
// for the next event.
[[gnu::hot]] std::optional<BackendEvent> Win32Backend::WaitEvent(std::optional<std::uint64_t> deadline) {
    std::optional<win32::Event> next = m_desktop->Wait(deadline);
    if (!next) {
        return std::nullopt;
    }
    BackendEvent event;
    event.type = TypeOf(next->kind);
    event.surface = next->surface;
    event.x = next->x;
    event.y = next->y;
    event.button = next->button;
    event.modifiers = next->modifiers;
    event.text = std::move(next->text);
    if (event.type == BackendEvent::Type::SystemCommand) {
        // The desktop's `key` field carries the command id here, the new density for
        // DensityChanged, and the key code otherwise.
        event.command = next->key;
    } else if (event.type == BackendEvent::Type::DensityChanged) {
        // WM_DPICHANGED: the window went to a monitor of another density.
        m_dpi = static_cast<int>(next->key);
        event.scale = scale::FromDpi(m_dpi);
        // A player's factor still wins over the density; m_scaleFactor itself changes only through
        // SetScaleFactor.
        m_requestedScale = m_playerScale.value_or(event.scale);
        // The rectangle the system suggests for the window at its new density.
        event.place = RECT{next->place.left, next->place.top, next->place.right, next->place.bottom};
    } else {
        event.key = next->key;
    }
    return event;
}

// Empty when the clipboard cannot be opened or holds no text.
std::string Win32Backend::ClipboardText() { return m_desktop->ClipboardText(); }

// If the memory cannot be allocated or the clipboard cannot be opened, nothing is set and nothing
// is reported.
void Win32Backend::SetClipboardText(const std::string& utf8) { m_desktop->SetClipboardText(utf8); }

// True only when the system accepts the request; each program is still asked first.
bool Win32Backend::RequestLogOff() { return m_desktop->LogOff(); }
