// WindowSystem: the state of the one thread, the message loop, timers, posted messages and paint.
#include "platform/windowing/WindowSystem.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/base/ProgrammerError.h"
#include "platform/base/Scale.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/MenuBar.h"

WindowSystem::WindowSystem(std::unique_ptr<Backend> backend) : m_backend(std::move(backend)) {
    Require(m_backend != nullptr, "the window system needs a backend");
    // Everything is laid out and drawn at the backend's factor, from the font's size on.
    scale::SetFactor(m_backend->ScaleFactor());
    m_accessible = std::make_unique<WindowAccessibleTree>(*this);
    m_backend->ServeAccessibility(m_accessible.get());
}

WindowSystem::~WindowSystem() {
    // The backend's bridge lets go of the tree before the tree goes.
    m_backend->ServeAccessibility(nullptr);
}

void WindowSystem::DestroyAllWindows() {
    // Owned windows go before their owners, so destroy from the newest.
    while (!m_topLevels.empty()) {
        window_system::DestroyWindowRecord(m_topLevels.back().get());
    }
}

[[gnu::hot]] WindowSystem& WindowSystem::Current() {
    WindowSystem* system = CurrentOrNull();
    Require(system != nullptr, "no backend installed: call AfxWinMain or AfxSetBackend first");
    return *system;
}

namespace {

// The one user-interface thread's window system, as the classic platform keeps one per thread.
std::unique_ptr<WindowSystem>& CurrentSlot() {
    static std::unique_ptr<WindowSystem> current;
    return current;
}

}  // namespace

[[gnu::hot]] WindowSystem* WindowSystem::CurrentOrNull() { return CurrentSlot().get(); }

void WindowSystem::Install(std::unique_ptr<WindowSystem> system) {
    // The old system's windows go while it is still the current one, so that their
    // destruction finds the state it expects.
    std::unique_ptr<WindowSystem>& slot = CurrentSlot();
    if (slot != nullptr) {
        slot->DestroyAllWindows();
    }
    slot = std::move(system);
}

void WindowSystem::AddTopLevel(std::unique_ptr<Window> window) { m_topLevels.push_back(std::move(window)); }

std::unique_ptr<Window> WindowSystem::TakeTopLevel(Window* window) {
    auto found = std::find_if(m_topLevels.begin(), m_topLevels.end(),
                              [window](const std::unique_ptr<Window>& each) { return each.get() == window; });
    if (found == m_topLevels.end()) {
        return nullptr;
    }
    std::unique_ptr<Window> taken = std::move(*found);
    m_topLevels.erase(found);
    return taken;
}

Window* WindowSystem::TopLevelBySurface(int surface) const {
    for (const auto& window : m_topLevels) {
        if (window->top->surface == surface && surface != 0) {
            return window.get();
        }
    }
    return nullptr;
}

void WindowSystem::MarkDead(const Window* window) {
    m_alive.erase(window);
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [window](const Timer& timer) { return timer.window == window; }),
                   m_timers.end());
    if (focus == window) {
        focus = nullptr;
    }
    if (capture == window) {
        capture = nullptr;
    }
    if (active == window) {
        active = nullptr;
    }
    for (const auto& topLevel : m_topLevels) {
        if (topLevel->top->lastFocus == window) {
            topLevel->top->lastFocus = nullptr;
        }
    }
}

void WindowSystem::Activate(Window* topLevel) {
    if (!IsAlive(topLevel)) {
        return;
    }
    Window* previous = active;
    active = topLevel;
    if (previous != topLevel) {
        window_system::NotifyActivationMoved(previous, topLevel);
    }
    Window* remembered = topLevel->top->lastFocus;
    if (IsAlive(remembered) && remembered->Root() == topLevel) {
        window_system::SetFocus(remembered);
    } else if (focus != nullptr && focus->Root() != topLevel) {
        window_system::SetFocus(nullptr);
    }
}

// --- Timers ---------------------------------------------------------------------------------

void WindowSystem::SetTimer(Window* window, UINT_PTR id, UINT periodMilliseconds) {
    const std::uint64_t period = std::max<UINT>(periodMilliseconds, 1);
    const std::uint64_t deadline = m_backend->NowMilliseconds() + period;
    for (Timer& timer : m_timers) {
        if (timer.window == window && timer.id == id) {
            timer.period = period;
            timer.deadline = deadline;
            return;
        }
    }
    m_timers.push_back({window, id, period, deadline});
}

bool WindowSystem::KillTimer(Window* window, UINT_PTR id) {
    const auto before = m_timers.size();
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& timer) { return timer.window == window && timer.id == id; }),
                   m_timers.end());
    return m_timers.size() != before;
}

std::optional<std::uint64_t> WindowSystem::NextTimerDeadline() const {
    std::optional<std::uint64_t> next;
    for (const Timer& timer : m_timers) {
        if (!next || timer.deadline < *next) {
            next = timer.deadline;
        }
    }
    return next;
}

[[gnu::hot]] bool WindowSystem::FireDueTimer() {
    if (m_timers.empty()) {
        return false;
    }
    const std::uint64_t now = m_backend->NowMilliseconds();
    auto due = std::min_element(m_timers.begin(), m_timers.end(),
                                [](const Timer& left, const Timer& right) { return left.deadline < right.deadline; });
    if (due->deadline > now) {
        return false;
    }
    // Deadlines stay on the grid of the first one, so the period never drifts; ticks that a
    // long stall of the real clock skipped are not made up, as with the classic timer.
    due->deadline += due->period;
    if (due->deadline <= now) {
        due->deadline += ((now - due->deadline) / due->period + 1) * due->period;
    }
    MSG message;
    message.hwnd = due->window;
    message.message = WM_TIMER;
    message.wParam = due->id;
    message.pt = cursor;
    DispatchInput(message);
    return true;
}

// --- The loop -------------------------------------------------------------------------------

[[gnu::hot]] bool WindowSystem::DispatchPosted() {
    while (!m_posted.empty()) {
        MSG message = m_posted.front();
        m_posted.pop_front();
        if (message.hwnd != nullptr && IsAlive(message.hwnd)) {
            DispatchInput(message);
            return true;
        }
    }
    return false;
}

[[gnu::hot]] bool WindowSystem::ProcessPending() {
    if (DispatchPosted()) {
        return true;
    }
    if (auto event = m_backend->WaitEvent(m_backend->NowMilliseconds())) {
        HandleEvent(*event);
        return true;
    }
    if (PaintPending()) {
        return true;
    }
    return FireDueTimer();
}

[[gnu::hot]] void WindowSystem::RunModalLoop(ModalFrame& frame) {
    ModalFrameScope scope(*this, frame);
    while (!frame.hasEnded()) {
        if (m_sessionEnding) {
            if (frame.forceEnd) {
                frame.forceEnd();
            }
            break;
        }
        if (ProcessPending()) {
            continue;
        }
        m_backend->OnModalIdle(IsAlive(frame.window) ? frame.window->top->surface : 0);
        if (frame.hasEnded()) {
            break;
        }
        if (ProcessPending()) {
            continue;
        }
        if (auto event = m_backend->WaitEvent(NextTimerDeadline())) {
            HandleEvent(*event);
        }
    }
}

ModalFrameScope::ModalFrameScope(WindowSystem& system, ModalFrame& frame) : m_system(system), m_frame(frame) {
    m_system.m_modalFrames.push_back(&m_frame);
    // A button held down when the modal window opened would otherwise keep the mouse.
    m_system.capture = nullptr;
}

ModalFrameScope::~ModalFrameScope() {
    auto& frames = m_system.m_modalFrames;
    frames.erase(std::remove(frames.begin(), frames.end(), &m_frame), frames.end());
}

// --- Painting -------------------------------------------------------------------------------

[[gnu::hot]] void WindowSystem::PaintTree(Window& window) {
    if ((window.style & WS_VISIBLE) == 0 || !IsAlive(&window)) {
        return;
    }
    if (window.ncInvalid) {
        window.ncInvalid = false;
        window_system::DrawNonClient(window);
    }
    if (!CRect(window.update).IsRectEmpty()) {
        window_system::Send(&window, WM_PAINT);
        if (IsAlive(&window) && !CRect(window.update).IsRectEmpty()) {
            window_system::Validate(&window);  // a handler that drew nothing still counts as painted
        }
    }
    // Only the branches with something to paint: a clock tick repaints one control of dozens.
    if (!IsAlive(&window) || !window.paintBelow) {
        return;
    }
    window.paintBelow = false;
    for (std::size_t index = 0; index < window.children.size(); ++index) {
        Window& child = *window.children[index];
        if (!child.ncInvalid && !child.paintBelow && CRect(child.update).IsRectEmpty()) {
            continue;
        }
        PaintTree(child);
        if (!IsAlive(&window)) {
            return;  // a paint handler closed the window
        }
    }
}

[[gnu::hot]] bool WindowSystem::PaintPending() {
    bool worked = false;
    if (m_paintRequested) {
        m_paintRequested = false;
        // By index, with no copy of the list: a paint handler that opens or closes a window
        // shifts the rest, so the next pass paints whatever this one may have skipped.
        const std::size_t count = m_topLevels.size();
        for (std::size_t index = 0; index < m_topLevels.size(); ++index) {
            PaintTree(*m_topLevels[index]);
        }
        if (m_topLevels.size() != count) {
            m_paintRequested = true;
        }
        worked = true;
    }
    for (const auto& topLevel : m_topLevels) {
        if (!topLevel->top->damage.empty()) {
            worked = true;
        }
    }
    PresentDamage();
    return worked;
}

void WindowSystem::PaintWindowNow(Window* window) {
    if (!IsAlive(window) || !window->IsVisible()) {
        return;
    }
    PaintTree(*window);
    PresentDamage();
}

[[gnu::hot]] void WindowSystem::PresentDamage() {
    for (const auto& topLevel : m_topLevels) {
        TopLevelState& state = *topLevel->top;
        if (state.surface != 0 && (topLevel->style & WS_VISIBLE) != 0) {
            for (const RECT& part : state.damage) {
                m_backend->Present(state.surface, state.framebuffer, part);
            }
        }
        state.damage.clear();  // keeps its room: an idle tick allocates nothing
    }
}
