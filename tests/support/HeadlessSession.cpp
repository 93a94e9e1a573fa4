// HeadlessSession: the headless backend, private folders, input as a player gives it and the
// scripted user that answers modal windows.
#include "HeadlessSession.h"

#include "HarnessText.h"
#include "PrivateFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/ControlText.h"
#include "platform/classlib/CMenu.h"
#include "platform/windowing/MenuBar.h"
#include "platform/base/Png.h"
#include "platform/windowing/Window.h"
#include "platform/classlib/System.h"

namespace {

// A loop that never becomes idle is a fault of its own; this many steps is far beyond any test.
constexpr int kPumpLimit = 1000000;

// An empty path stands for failure. The failure is reported here, and the destructor then skips
// the removal.
std::filesystem::path MakePrivateRoot() {
    std::filesystem::path made = MakePrivateFolder("pyatnashki-test");
    if (made.empty()) {
        ADD_FAILURE() << "cannot make a private folder for the test under " << std::filesystem::temp_directory_path();
    }
    return made;
}

POINT CentreOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// Returns null, after a failure, for a null or dead window, so that each caller skips its action.
Window* RecordOf(CWnd* window) {
    if (window == nullptr || !window_system::IsAlive(window->m_hWnd)) {
        ADD_FAILURE() << "the harness was given a CWnd without a window";
        return nullptr;
    }
    return window->m_hWnd;
}

}  // namespace

// --- The session ----------------------------------------------------------------------------

HeadlessSession::HeadlessSession(SessionOptions options) : m_options(std::move(options)) {
    // The raw pointer stays valid after ownership passes to `AfxSetBackend`, until the destructor
    // uninstalls the backend.
    auto backend = std::make_unique<HeadlessBackend>(m_options.scaleFactor);
    m_backend = backend.get();
    AfxSetBackend(std::move(backend));
    AfxSetExecutablePath(m_options.executablePath.c_str());
    m_backend->SetCalendarTime(m_options.calendarTime);
    // An application object is made only when none exists. Only this session's own object is
    // released at its end.
    if (AfxGetApp() == nullptr) {
        m_ownApplication = std::make_unique<CWinApp>();
    }
    for (const ResourceTable* table : m_options.resources) {
        AddResourceTable(*table);
    }

    m_root = MakePrivateRoot();
    m_home = m_root / "home";
#ifdef _WIN32
    // Windows keeps settings and records in one folder, the roaming application data.
    m_dataHome = m_root / "roaming";
    // On Windows settings and data share one folder.
    m_configHome = m_dataHome;
    for (const auto& folder : {m_home, m_dataHome, m_root / "local"}) {
        std::filesystem::create_directories(folder);
    }
    RedirectApplicationDataFolders(m_dataHome, m_root / "local");
#else
    m_dataHome = m_root / "data";
    m_configHome = m_root / "config";
    for (const auto& folder : {m_home, m_dataHome, m_configHome}) {
        std::filesystem::create_directories(folder);
    }
    // The old values are saved before they are overwritten, so that the destructor can restore
    // each variable or unset the ones that had no value.
    const std::pair<const char*, std::filesystem::path> variables[] = {
        {"HOME", m_home}, {"XDG_DATA_HOME", m_dataHome}, {"XDG_CONFIG_HOME", m_configHome}};
    for (const auto& [name, value] : variables) {
        SavedVariable saved{name, false, ""};
        if (const char* old = std::getenv(name)) {
            saved.wasSet = true;
            saved.value = old;
        }
        m_savedEnvironment.push_back(saved);
        setenv(name, value.c_str(), 1);
    }
#endif

    WindowSystem& system = WindowSystem::Current();
    // Every message box is recorded, whether or not a handler answers it.
    system.messageBoxObserver = [this](const MessageBoxRecord& record) { m_messageBoxes.push_back(record); };
    // The backend calls this whenever a modal loop goes idle, and that is where the scripted user
    // acts.
    m_backend->SetModalIdleHandler([this](int) { OnModalIdle(); });
}

// Unused handlers are reported first. The idle handler is detached before the backend goes, and
// the private tree is removed last, ignoring errors.
HeadlessSession::~HeadlessSession() {
    if (!m_handlers.empty()) {
        ADD_FAILURE() << m_handlers.size() << " WhenModal handler(s) were never used: no modal window opened for them";
    }
    m_backend->SetModalIdleHandler(nullptr);
    AfxSetBackend(nullptr);
    for (const ResourceTable* table : m_options.resources) {
        RemoveResourceTable(*table);
    }
    m_ownApplication.reset();
#ifdef _WIN32
    RedirectApplicationDataFolders({}, {});
#else
    for (const SavedVariable& saved : m_savedEnvironment) {
        if (saved.wasSet) {
            setenv(saved.name.c_str(), saved.value.c_str(), 1);
        } else {
            unsetenv(saved.name.c_str());
        }
    }
#endif
    if (!m_root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
}

// Handles pending work until `ProcessPending` reports none. The limit turns a loop that never goes
// idle into a failure instead of a hang.
void HeadlessSession::Pump() {
    WindowSystem& system = WindowSystem::Current();
    for (int step = 0; step < kPumpLimit; ++step) {
        if (!system.ProcessPending()) {
            return;
        }
    }
    ADD_FAILURE() << "the message loop never became idle";
}

void HeadlessSession::Wait(int milliseconds) {
    WindowSystem& system = WindowSystem::Current();
    // A negative time counts as zero, which only pumps.
    const std::uint64_t end = m_backend->NowMilliseconds() + static_cast<std::uint64_t>(std::max(milliseconds, 0));
    Pump();
    // Step from one timer deadline to the next so that every tick fires at its own time.
    for (;;) {
        const std::optional<std::uint64_t> next = system.NextTimerDeadline();
        if (!next || *next > end) {
            break;
        }
        // `max` keeps the clock from moving backwards when a deadline is already past. For
        // example, with a timer due every 250 ms, `Wait(700)` from 0 sets the clock to 250 and
        // then 500, and ends at 700.
        m_backend->SetNow(std::max(*next, m_backend->NowMilliseconds()));
        Pump();
    }
    m_backend->SetNow(end);
    Pump();
}

// --- Input ----------------------------------------------------------------------------------

void HeadlessSession::Click(CWnd* window) {
    if (Window* record = RecordOf(window)) {
        ClickAt(CentreOf(window_system::WindowRectOnScreen(*record)));
    }
}

// Move, press and release all happen at one point, and the pump runs after all three.
void HeadlessSession::ClickAt(POINT screenPoint) {
    m_backend->MoveMouse(screenPoint);
    m_backend->PressMouse(screenPoint);
    m_backend->ReleaseMouse(screenPoint);
    Pump();
}

// The client point is converted to screen coordinates before the click.
void HeadlessSession::ClickClient(CWnd* window, POINT clientPoint) {
    if (RecordOf(window) != nullptr) {
        window->ClientToScreen(&clientPoint);
        ClickAt(clientPoint);
    }
}

void HeadlessSession::MoveMouseTo(POINT screenPoint) {
    m_backend->MoveMouse(screenPoint);
    Pump();
}

void HeadlessSession::PressKey(UINT virtualKey, unsigned modifiers) {
    m_backend->PressKey(virtualKey, modifiers);
    m_backend->ReleaseKey(virtualKey, modifiers);
    Pump();
}

void HeadlessSession::Type(const std::string& utf8) {
    m_backend->TypeText(utf8);
    Pump();
}

void HeadlessSession::CloseWindow(CWnd* window) {
    if (Window* record = RecordOf(window)) {
        // Sent to the surface of the window's top-level window.
        m_backend->RequestClose(record->Root()->top->surface);
        Pump();
    }
}

void HeadlessSession::ClickBarItem(Window& topLevel, int index) {
    // The item rectangle is relative to the top-level window's framebuffer, so the framebuffer's
    // screen origin is added.
    const RECT item = menu_bar::ItemRect(topLevel, index);
    const POINT origin = window_system::FramebufferOriginOnScreen(topLevel);
    const POINT centre = CentreOf(item);
    ClickAt(POINT{origin.x + centre.x, origin.y + centre.y});
}

int HeadlessSession::FindBarItem(CWnd* window, const std::string& barItem) {
    Window* record = RecordOf(window);
    if (record == nullptr) {
        return -2;
    }
    Window& topLevel = *record->Root();
    const Menu* bar = topLevel.top->menuBar.get();
    if (bar == nullptr) {
        ADD_FAILURE() << "window \"" << topLevel.text.ToUtf8() << "\" has no menu bar";
        return -2;
    }
    const auto& items = bar->items;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (MenuTextMatches(items[index].text, barItem)) {
            return static_cast<int>(index);
        }
    }
    ADD_FAILURE() << "the menu bar has no item \"" << barItem << "\"";
    return -2;
}

// Pushed to the front so that the popup opening from this click takes this handler ahead of any
// already queued.
void HeadlessSession::ChooseMenu(CWnd* window, const std::string& barItem, const std::string& item) {
    const int index = FindBarItem(window, barItem);
    if (index >= 0) {
        m_handlers.push_front([item](ModalWindow& popup) { popup.Choose(item); });
        ClickBarItem(*window->m_hWnd->Root(), index);
    }
}

// No handler is queued, so the popup takes the next one the test queued.
void HeadlessSession::OpenMenu(CWnd* window, const std::string& barItem) {
    const int index = FindBarItem(window, barItem);
    if (index >= 0) {
        ClickBarItem(*window->m_hWnd->Root(), index);
    }
}

void HeadlessSession::ChooseSystemMenu(CWnd* window, const std::string& item) {
    Window* record = RecordOf(window);
    if (record == nullptr) {
        return;
    }
    m_handlers.push_front([item](ModalWindow& popup) { popup.Choose(item); });
    ClickBarItem(*record->Root(), menu_bar::kSystemItem);
}

// --- The scripted user ----------------------------------------------------------------------

void HeadlessSession::WhenModal(std::function<void(ModalWindow&)> handler) { m_handlers.push_back(std::move(handler)); }

// Acts on the innermost modal window only. A window whose serial is already listed was served once
// and is still waiting, so the handler did not close it. That is a failure, and the window is
// force-ended, as is one that opens with no handler left.
void HeadlessSession::OnModalIdle() {
    WindowSystem& system = WindowSystem::Current();
    ModalFrame* frame = system.InnermostModal();
    if (frame == nullptr || !system.IsAlive(frame->window)) {
        return;
    }
    Window* window = frame->window;
    const std::string description = window_system::Describe(*window);
    const bool served = std::find(m_servedWindows.begin(), m_servedWindows.end(), window->serial) != m_servedWindows.end();
    if (served) {
        ADD_FAILURE() << "modal window \"" << description << "\" still waits for input after its WhenModal handler";
        frame->forceEnd();
        return;
    }
    m_servedWindows.push_back(window->serial);
    if (m_handlers.empty()) {
        ADD_FAILURE() << "modal window \"" << description << "\" waits for input the test never gives";
        frame->forceEnd();
        return;
    }
    // Handlers are taken in the order they were queued, apart from those pushed to the front by
    // the menu calls.
    std::function<void(ModalWindow&)> handler = std::move(m_handlers.front());
    m_handlers.pop_front();
    ModalWindow view(*this, window);
    handler(view);
}

// --- Pixels ---------------------------------------------------------------------------------

Image HeadlessSession::Screenshot(CWnd* window) {
    // Pumps first so that pending painting reaches the image. A visible surface's image is
    // preferred, and otherwise the top-level window's framebuffer is used.
    Pump();
    Window* record = RecordOf(window);
    if (record == nullptr) {
        return Image();
    }
    Window& topLevel = *record->Root();
    if (const HeadlessBackend::Surface* surface = m_backend->FindSurface(topLevel.top->surface);
        surface != nullptr && surface->visible) {
        return surface->image;
    }
    return topLevel.top->framebuffer;
}

bool HeadlessSession::SavePng(CWnd* window, const std::string& path) { return ::SavePng(Screenshot(window), path); }
