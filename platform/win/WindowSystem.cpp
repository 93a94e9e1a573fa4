// WindowSystem: the message loop, timers, posted messages and the routing of input to windows.
#include "platform/win/WindowSystem.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/win/Menu.h"
#include "platform/win/MenuBar.h"
#include "platform/win/ModuleState.h"
#include "platform/win/ProgrammerError.h"
#include "platform/win/Wnd.h"

// The constructor refuses a null backend, because the methods below call m_backend without
// checking it.
WindowSystem::WindowSystem(std::unique_ptr<Backend> backend) : m_backend(std::move(backend)) {
    Require(m_backend != nullptr, "the window system needs a backend");
}

WindowSystem::~WindowSystem() = default;

void WindowSystem::DestroyAllWindows() {
    // Owned windows go before their owners, so destroy from the newest.
    while (!m_topLevels.empty()) {
        window_system::DestroyWindowRecord(m_topLevels.back().get());
    }
}

// Current fails loudly when nothing is installed, while CurrentOrNull lets callers that can run
// without a window system test for it.
WindowSystem& WindowSystem::Current() {
    WindowSystem* system = CurrentOrNull();
    Require(system != nullptr, "no backend installed: call AfxWinMain or AfxSetBackend first");
    return *system;
}

WindowSystem* WindowSystem::CurrentOrNull() { return AfxGetModuleState().windowSystem.get(); }

void WindowSystem::Install(std::unique_ptr<WindowSystem> system) {
    // The old system's windows go while it is still the current one, so that their
    // destruction finds the state it expects.
    std::unique_ptr<WindowSystem>& slot = AfxGetModuleState().windowSystem;
    if (slot != nullptr) {
        slot->DestroyAllWindows();
    }
    // Assigning to the slot destroys the old system only after its windows are gone; installing
    // null leaves no current system, so Current then fails.
    slot = std::move(system);
}

// m_topLevels stays in creation order, which DestroyAllWindows, KeyboardTopLevel and
// TopLevelBySurface all rely on.
void WindowSystem::AddTopLevel(std::unique_ptr<Window> window) { m_topLevels.push_back(std::move(window)); }

// Hands ownership back to the caller and returns null when the window is not one of this system's
// top-levels; erasing keeps the remaining windows in order.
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
        // A surface of 0 never matches, so top-levels without a surface cannot be found; if two
        // windows share a surface, the oldest one wins.
        if (window->top->surface == surface && surface != 0) {
            return window.get();
        }
    }
    return nullptr;
}

// Clears every reference the system holds to the window: the alive set, its timers, focus,
// capture, active and any top-level's remembered focus. Posted messages are left in the queue, and
// DispatchPosted skips them through IsAlive.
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
    active = topLevel;
    // The remembered focus is restored only if it is still alive and still inside this top-level.
    // Otherwise focus is cleared only when it lies in another top-level, so focus already inside
    // this one is kept.
    Window* remembered = topLevel->top->lastFocus;
    if (IsAlive(remembered) && remembered->Root() == topLevel) {
        window_system::SetFocus(remembered);
    } else if (focus != nullptr && focus->Root() != topLevel) {
        window_system::SetFocus(nullptr);
    }
}

Window* WindowSystem::KeyboardTopLevel() const {
    // The innermost live modal window that is not a popup menu takes the keyboard first. After
    // that comes the active window if it is visible, and then the newest visible top-level that is
    // not a popup menu.
    for (auto frame = m_modalFrames.rbegin(); frame != m_modalFrames.rend(); ++frame) {
        Window* window = (*frame)->window;
        if (IsAlive(window) && window->kind != WindowKind::PopupMenu) {
            return window;
        }
    }
    if (IsAlive(active) && (active->style & WS_VISIBLE) != 0) {
        return active;
    }
    for (auto window = m_topLevels.rbegin(); window != m_topLevels.rend(); ++window) {
        if (((*window)->style & WS_VISIBLE) != 0 && (*window)->kind != WindowKind::PopupMenu) {
            return window->get();
        }
    }
    return nullptr;
}

Window* WindowSystem::LastActivePopup(Window* topLevel) const {
    // Searches modal frames from the innermost for an enabled, live window that is not a menu and
    // whose owner chain (itself included) reaches topLevel; with none, topLevel is its own answer.
    for (auto frame = m_modalFrames.rbegin(); frame != m_modalFrames.rend(); ++frame) {
        Window* window = (*frame)->window;
        if (!IsAlive(window) || window->kind == WindowKind::PopupMenu || !window->IsEnabled()) {
            continue;
        }
        for (Window* owner = window; owner != nullptr; owner = owner->owner) {
            if (owner == topLevel) {
                return window;
            }
        }
    }
    return topLevel;
}

Window* WindowSystem::KeyboardTarget() const {
    Window* topLevel = KeyboardTopLevel();
    if (topLevel == nullptr) {
        return nullptr;
    }
    // Focus counts only inside the keyboard top-level; otherwise keys go to the top-level itself.
    if (IsAlive(focus) && focus->Root() == topLevel) {
        return focus;
    }
    return topLevel;
}

// --- Timers ---------------------------------------------------------------------------------

void WindowSystem::SetTimer(Window* window, UINT_PTR id, UINT periodMilliseconds) {
    // A period of 0 is raised to 1, because FireDueTimer divides by the period in its catch-up
    // step.
    const std::uint64_t period = std::max<UINT>(periodMilliseconds, 1);
    const std::uint64_t deadline = m_backend->NowMilliseconds() + period;
    // Setting an existing window and id pair resets its period and deadline instead of adding a
    // second entry, so each pair appears at most once.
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
    // True only when a matching timer was removed.
    return m_timers.size() != before;
}

// Returns the earliest deadline, or nothing when there are no timers. RunModalLoop passes this as
// its wait limit.
std::optional<std::uint64_t> WindowSystem::NextTimerDeadline() const {
    std::optional<std::uint64_t> next;
    for (const Timer& timer : m_timers) {
        if (!next || timer.deadline < *next) {
            next = timer.deadline;
        }
    }
    return next;
}

bool WindowSystem::FireDueTimer() {
    if (m_timers.empty()) {
        return false;
    }
    const std::uint64_t now = m_backend->NowMilliseconds();
    // Only the earliest timer is considered, and at most one timer fires per call.
    auto due = std::min_element(m_timers.begin(), m_timers.end(),
                                [](const Timer& left, const Timer& right) { return left.deadline < right.deadline; });
    if (due->deadline > now) {
        return false;
    }
    // Deadlines stay on the grid of the first one, so the period never drifts; ticks that a
    // long stall of the real clock skipped are not made up, as with the classic timer.
    due->deadline += due->period;
    if (due->deadline <= now) {
        // Example: deadline 1000, period 100, now 1350. The first step gives 1100, which is still
        // not after 1350. Then (1350-1100)/100+1 = 3 periods are added, giving 1400, and the ticks
        // at 1100 to 1300 are dropped.
        due->deadline += ((now - due->deadline) / due->period + 1) * due->period;
    }
    // The message is filled in from due before dispatch, and due is not touched afterwards,
    // because the handler may kill or reset timers and reshape m_timers.
    MSG message;
    message.hwnd = due->window;
    message.message = WM_TIMER;
    message.wParam = due->id;
    message.pt = cursor;
    DispatchInput(message);
    return true;
}

// --- The loop -------------------------------------------------------------------------------

bool WindowSystem::DispatchPosted() {
    // Messages for null or dead windows are dropped and the search goes on. At most one live
    // message is dispatched per call, so ProcessPending can interleave other work between
    // messages.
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

bool WindowSystem::ProcessPending() {
    // Order of work: posted messages, then one backend event polled with the current time as
    // deadline, then painting, then a due timer. True means something was done and the caller
    // should loop again.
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

void WindowSystem::RunModalLoop(ModalFrame& frame) {
    // The scope keeps the frame on m_modalFrames for the whole loop. When nothing is pending, the
    // backend's idle hook is given the modal window's surface and description, or 0 and an empty
    // string once it is dead.
    ModalFrameScope scope(*this, frame);
    while (!frame.hasEnded()) {
        if (ProcessPending()) {
            continue;
        }
        const int surface = IsAlive(frame.window) ? frame.window->top->surface : 0;
        const std::string description = IsAlive(frame.window) ? window_system::Describe(*frame.window) : "";
        m_backend->OnModalIdle(surface, description);
        // The idle hook may end the frame itself.
        if (frame.hasEnded()) {
            break;
        }
        // The idle hook may also have queued work, so that is checked before waiting up to the
        // next timer deadline.
        if (ProcessPending()) {
            continue;
        }
        if (auto event = m_backend->WaitEvent(NextTimerDeadline())) {
            HandleEvent(*event);
        }
    }
}

ModalFrameScope::ModalFrameScope(WindowSystem& system, ModalFrame& frame) : m_system(system), m_frame(frame) {
    // Registering the frame puts its window in front for KeyboardTopLevel and LastActivePopup.
    m_system.m_modalFrames.push_back(&m_frame);
    // A button held down when the modal window opened would otherwise keep the mouse.
    m_system.capture = nullptr;
}

ModalFrameScope::~ModalFrameScope() {
    auto& frames = m_system.m_modalFrames;
    // The frame is removed by pointer rather than popped, so the right entry is removed even when
    // nested frames end out of order.
    frames.erase(std::remove(frames.begin(), frames.end(), &m_frame), frames.end());
}

void WindowSystem::DispatchInput(MSG message) {
    if (!IsAlive(message.hwnd)) {
        return;
    }
    // The classic pre-translation: each window from the target up to its top-level may take
    // the message first (accelerators, the dialog manager's keys).
    for (Window* window = message.hwnd; window != nullptr; window = window->parent) {
        // A pre-translate handler may destroy windows, so each step checks liveness and drops the
        // message once any ancestor has died.
        if (!IsAlive(window)) {
            return;
        }
        if (window->attached != nullptr && window->attached->PreTranslateMessage(&message)) {
            return;
        }
    }
    // Checked again because a handler that declined the message may still have destroyed the
    // target.
    if (IsAlive(message.hwnd)) {
        window_system::Send(message.hwnd, message.message, message.wParam, message.lParam);
    }
}

// --- Input ----------------------------------------------------------------------------------

void WindowSystem::HandleEvent(const BackendEvent& event) {
    using Type = BackendEvent::Type;
    // Close, expose and focus events keep the last known modifier state; every other event
    // replaces it.
    if (event.type != Type::Close && event.type != Type::Expose && event.type != Type::FocusIn &&
        event.type != Type::FocusOut) {
        modifiers = event.modifiers;
    }
    if (event.type == Type::MouseMove || event.type == Type::MouseDown || event.type == Type::MouseUp) {
        // The cursor is updated before the modal filter runs, so filtered mouse events still move
        // it. Example: framebuffer origin (100,50) and event (10,20) give a cursor of (110,70).
        if (Window* topLevel = TopLevelBySurface(event.surface)) {
            const POINT origin = window_system::FramebufferOriginOnScreen(*topLevel);
            cursor = POINT{origin.x + event.x, origin.y + event.y};
        }
    }
    // The innermost modal frame's filter may consume any event before it is routed.
    if (ModalFrame* frame = InnermostModal(); frame != nullptr && frame->inputFilter && frame->inputFilter(event)) {
        return;
    }
    switch (event.type) {
    case Type::MouseMove:
    case Type::MouseDown:
    case Type::MouseUp:
        HandleMouse(event);
        break;
    case Type::KeyDown:
    case Type::KeyUp:
        HandleKey(event);
        break;
    case Type::Text:
        HandleText(event);
        break;
    case Type::Close:
        HandleClose(event);
        break;
    case Type::FocusIn:
        // Disabled top-levels, such as owners under a modal window, do not become active when they
        // get focus.
        if (Window* topLevel = TopLevelBySurface(event.surface); topLevel != nullptr && topLevel->IsEnabled()) {
            Activate(topLevel);
        }
        break;
    case Type::FocusOut:
        break;
    case Type::Expose:
        if (Window* topLevel = TopLevelBySurface(event.surface)) {
            const Image& framebuffer = topLevel->top->framebuffer;
            // The whole framebuffer becomes damage, which PaintPending then reports as work and
            // presents.
            topLevel->top->damage = RECT{0, 0, framebuffer.Width(), framebuffer.Height()};
        }
        break;
    }
}

void WindowSystem::HandleMouse(const BackendEvent& event) {
    using Type = BackendEvent::Type;
    // Press and release of other buttons are ignored, but every move passes.
    if (event.button != 1 && event.type != Type::MouseMove) {
        return;  // only the left button acts on the classic controls
    }
    // A live capture window gets every mouse event wherever it falls, skipping activation, the
    // menu bar and hit testing.
    Window* target = IsAlive(capture) ? capture : nullptr;
    if (target == nullptr) {
        Window* topLevel = TopLevelBySurface(event.surface);
        if (topLevel == nullptr || !topLevel->IsVisible()) {
            return;
        }
        const POINT framebufferPoint{event.x, event.y};
        // A press activates its top-level first and then gives the menu bar the first chance at
        // the point.
        if (event.type == Type::MouseDown && topLevel->IsEnabled()) {
            if (active != topLevel) {
                Activate(topLevel);
            }
            if (menu_bar::HandlePress(*topLevel, framebufferPoint)) {
                return;
            }
        }
        const POINT origin = window_system::ClientOriginInFramebuffer(*topLevel);
        const POINT clientPoint{event.x - origin.x, event.y - origin.y};
        const RECT client = window_system::ClientRect(*topLevel);
        // Points outside the client area, in the frame, are dropped once the menu bar has declined
        // them.
        if (!CRect(client).PtInRect(clientPoint)) {
            return;
        }
        target = window_system::InputTargetFromPoint(*topLevel, clientPoint);
    }
    if (target == nullptr || !target->IsEnabled()) {
        return;  // disabled windows, and every window under a modal one, get no input
    }
    const POINT clientOrigin = window_system::ClientOriginOnScreen(*target);
    MSG message;
    message.hwnd = target;
    message.message = event.type == Type::MouseDown ? WM_LBUTTONDOWN
                      : event.type == Type::MouseUp ? WM_LBUTTONUP
                                                    : WM_MOUSEMOVE;
    message.wParam = event.type == Type::MouseDown ? 1 : 0;  // MK_LBUTTON while it is down
    // Coordinates are relative to the target's client origin and can be negative while a capture
    // holds the mouse outside the target.
    message.lParam = MAKELPARAM(cursor.x - clientOrigin.x, cursor.y - clientOrigin.y);
    message.pt = cursor;
    DispatchInput(message);
}

void WindowSystem::HandleKey(const BackendEvent& event) {
    Window* target = KeyboardTarget();
    // Keys are dropped when the target's top-level is disabled.
    if (target == nullptr || !target->Root()->IsEnabled()) {
        return;
    }
    const bool alt = (event.modifiers & BackendEvent::Alt) != 0;
    const bool down = event.type == BackendEvent::Type::KeyDown;
    MSG message;
    message.hwnd = target;
    // Alt or F10 turns the key into a system key, as menus expect.
    if (alt || event.key == VK_F10) {
        message.message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    } else {
        message.message = down ? WM_KEYDOWN : WM_KEYUP;
    }
    message.wParam = event.key;
    // Repeat count 1; the context bit for Alt; the previous-state and transition bits on release.
    LPARAM lParam = 1;
    if (alt) {
        lParam |= LPARAM{1} << 29;
    }
    if (!down) {
        // Example: releasing a key with Alt held gives 1 | 0x20000000 | 0xC0000000 = 0xE0000001.
        lParam |= LPARAM{3} << 30;
    }
    message.lParam = lParam;
    message.pt = cursor;
    DispatchInput(message);
}

void WindowSystem::HandleText(const BackendEvent& event) {
    std::string_view text = event.text;
    std::size_t index = 0;
    while (index < text.size()) {
        // One UTF-8 character at a time: its length from the lead byte.
        const auto lead = static_cast<unsigned char>(text[index]);
        // Lead bytes below 0xE0 count as two-byte sequences, those below 0xF0 as three, and the
        // rest as four.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut off at the end of the text is shortened to the bytes that remain.
        length = std::min(length, text.size() - index);
        const std::string_view character = text.substr(index, length);
        index += length;
        if (lead < 0x20 || lead == 0x7F) {
            continue;  // control characters arrive as keys
        }
        // The target is looked up for each character, since handling one character may move focus.
        Window* target = KeyboardTarget();
        if (target == nullptr || !target->Root()->IsEnabled()) {
            return;
        }
        MSG message;
        message.hwnd = target;
        message.lParam = 1;
        message.pt = cursor;
        if (auto converted = Cp1251FromUtf8(character); converted && converted->size() == 1) {
            message.message = WM_CHAR;
            message.wParam = static_cast<unsigned char>((*converted)[0]);
        } else {
            // A character the code page cannot hold travels as its code point, which the
            // controls refuse.
            char32_t codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
            for (std::size_t each = 1; each < character.size(); ++each) {
                codePoint = (codePoint << 6) | (static_cast<unsigned char>(character[each]) & 0x3F);
            }
            message.message = WM_UNICHAR;
            message.wParam = codePoint;
        }
        DispatchInput(message);
    }
}

void WindowSystem::HandleClose(const BackendEvent& event) {
    // A close from the window manager becomes SC_CLOSE, sent only to enabled top-levels, so a
    // window under a modal one ignores it.
    Window* topLevel = TopLevelBySurface(event.surface);
    if (topLevel != nullptr && topLevel->IsEnabled()) {
        window_system::Send(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

// --- Painting -------------------------------------------------------------------------------

void WindowSystem::PaintTree(Window& window) {
    // A hidden window skips its whole subtree. The non-client area is drawn before WM_PAINT, and
    // children are painted after their parent, with the index loop rechecking liveness because
    // painting may destroy windows.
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
    for (std::size_t index = 0; IsAlive(&window) && index < window.children.size(); ++index) {
        PaintTree(*window.children[index]);
    }
}

bool WindowSystem::PaintPending() {
    bool worked = false;
    // A full repaint runs only on request, over a snapshot of the top-levels, because painting can
    // add or remove windows.
    if (m_paintRequested) {
        m_paintRequested = false;
        std::vector<Window*> windows;
        for (const auto& topLevel : m_topLevels) {
            windows.push_back(topLevel.get());
        }
        for (Window* topLevel : windows) {
            if (IsAlive(topLevel)) {
                PaintTree(*topLevel);
            }
        }
        worked = true;
    }
    // Damage left from expose events or earlier drawing also counts as work, so the loop presents
    // it.
    for (const auto& topLevel : m_topLevels) {
        if (!CRect(topLevel->top->damage).IsRectEmpty()) {
            worked = true;
        }
    }
    PresentDamage();
    return worked;
}

void WindowSystem::PaintWindowNow(Window* window) {
    // Paints one subtree at once, whether or not a repaint was requested.
    if (!IsAlive(window) || !window->IsVisible()) {
        return;
    }
    PaintTree(*window);
    PresentDamage();
}

void WindowSystem::PresentDamage() {
    for (const auto& topLevel : m_topLevels) {
        TopLevelState& state = *topLevel->top;
        if (CRect(state.damage).IsRectEmpty()) {
            continue;
        }
        if (state.surface != 0 && (topLevel->style & WS_VISIBLE) != 0) {
            m_backend->Present(state.surface, state.framebuffer, state.damage);
        }
        // Damage is cleared even when it is not presented, for a window with no surface or a
        // hidden one, so it never builds up.
        state.damage = RECT{};
    }
}
