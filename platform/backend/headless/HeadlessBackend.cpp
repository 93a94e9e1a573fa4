// HeadlessBackend: surfaces kept in memory, a clock that only tests move, and injected input.
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Png.h"
#include "platform/base/ProgrammerError.h"

// Density starts equal to the scale factor. Afterwards only ChangeDensity moves it, while
// m_scaleFactor keeps the value given here.
HeadlessBackend::HeadlessBackend(double scaleFactor) : m_scaleFactor(scaleFactor), m_density(scaleFactor) {}

SIZE HeadlessBackend::ScaledScreenSize() const {
    // This is the screen size at the current density, rounded to the nearest pixel. Example: a
    // width of 640 at density 1.5 gives 960.
    return SIZE{static_cast<int>(std::lround(kScreenWidth * m_density)),
                static_cast<int>(std::lround(kScreenHeight * m_density))};
}

std::time_t HeadlessBackend::CalendarTime() {
    // m_now counts milliseconds, and the calendar advances by the whole seconds since the last
    // SetCalendarTime. Example: set at 5000 and now 12500 gives base + 7.
    return m_calendarBase + static_cast<std::time_t>((m_now - m_calendarSetAt) / 1000);
}

void HeadlessBackend::SetCalendarTime(std::time_t seconds) {
    m_calendarBase = seconds;
    m_calendarSetAt = m_now;
}

int HeadlessBackend::CreateSurface(const SurfaceDescription& description) {
    // A new surface goes on top of the stack, which is the end of m_stack.
    const int id = m_nextSurface++;
    Surface& surface = m_surfaces[id];
    surface.description = description;
    surface.image = Image(description.width, description.height, 0xFF000000);
    m_stack.push_back(id);
    return id;
}

void HeadlessBackend::DestroySurface(int surface) {
    m_surfaces.erase(surface);
    m_stack.erase(std::remove(m_stack.begin(), m_stack.end(), surface), m_stack.end());
    // Forgetting the id here keeps later mouse events from going to a surface that no longer
    // exists.
    if (m_pressedSurface == surface) {
        m_pressedSurface = 0;
    }
    if (m_pointerSurface == surface) {
        m_pointerSurface = 0;
    }
}

void HeadlessBackend::Raise(int surface) {
    m_stack.erase(std::remove(m_stack.begin(), m_stack.end(), surface), m_stack.end());
    // The back of m_stack is the top: SurfaceAt searches from the back, and keyboard events go to
    // the back.
    m_stack.push_back(surface);
}

void HeadlessBackend::ShowSurface(int surface, bool visible) {
    auto found = m_surfaces.find(surface);
    if (found == m_surfaces.end()) {
        return;
    }
    found->second.visible = visible;
    // Showing a surface raises it, while hiding keeps its place in the stack.
    if (visible) {
        Raise(surface);
    }
}

void HeadlessBackend::MoveSurface(int surface, int x, int y) {
    if (auto found = m_surfaces.find(surface); found != m_surfaces.end()) {
        found->second.description.x = x;
        found->second.description.y = y;
    }
}

void HeadlessBackend::SetSurfaceTitle(int surface, const std::string& title) {
    if (auto found = m_surfaces.find(surface); found != m_surfaces.end()) {
        found->second.description.title = title;
    }
}

void HeadlessBackend::ResizeSurface(int surface, int width, int height) {
    auto found = m_surfaces.find(surface);
    if (found == m_surfaces.end()) {
        return;
    }
    SurfaceDescription& description = found->second.description;
    description.width = width;
    description.height = height;
    // A place suggested by ChangeDensity is applied on the next resize of that surface and then
    // dropped, so it is used only once.
    if (auto place = m_suggestedPlaces.find(surface); place != m_suggestedPlaces.end()) {
        description.x = place->second.left;
        description.y = place->second.top;
        m_suggestedPlaces.erase(place);
    }
    // The image is replaced, so pixels presented earlier are gone until the next Present.
    found->second.image = Image(width, height, 0xFF000000);
}

void HeadlessBackend::ChangeDensity(double factor, int surface, RECT suggestedPlace) {
    m_density = factor;
    BackendEvent event;
    event.type = BackendEvent::Type::DensityChanged;
    event.surface = surface;
    event.scale = factor;
    event.place = suggestedPlace;
    // Only a place with a positive width is remembered. The event carries the place either way and
    // waits in the queue for WaitEvent.
    if (suggestedPlace.right > suggestedPlace.left) {
        m_suggestedPlaces[surface] = suggestedPlace;
    }
    m_events.push_back(event);
}

void HeadlessBackend::Present(int surface, const Image& framebuffer, const RECT& damage) {
    auto found = m_surfaces.find(surface);
    if (found == m_surfaces.end()) {
        return;
    }
    if (m_recordingPresents) {
        // The damage is recorded before the size check, whenever recording is on.
        m_presents.push_back({surface, damage});
    }
    Image& image = found->second.image;
    // A real surface has the size it was made or resized to; a framebuffer of another size is
    // the window system's fault.
    Require(image.Width() == framebuffer.Width() && image.Height() == framebuffer.Height(),
            "a framebuffer of another size than its surface's was presented");
    // Only the damaged rectangle, clipped to the framebuffer, is copied. std::max(left, right)
    // makes a row copy empty when the damage lies outside the image, so no range ends before it
    // begins.
    const int left = std::max(0, damage.left);
    const int right = std::min(framebuffer.Width(), damage.right);
    for (int y = std::max(0, damage.top); y < std::min(framebuffer.Height(), damage.bottom); ++y) {
        std::copy(framebuffer.Row(y) + left, framebuffer.Row(y) + std::max(left, right), image.Row(y) + left);
    }
}

POINT HeadlessBackend::SurfaceOrigin(int surface) {
    auto found = m_surfaces.find(surface);
    if (found == m_surfaces.end()) {
        return POINT{};
    }
    return POINT{found->second.description.x, found->second.description.y};
}

std::optional<BackendEvent> HeadlessBackend::WaitEvent(std::optional<std::uint64_t> deadline) {
    (void)deadline;
    // The deadline is ignored. Nothing waits, and an empty queue answers at once with nullopt.
    if (m_events.empty()) {
        return std::nullopt;
    }
    BackendEvent event = m_events.front();
    m_events.pop_front();
    return event;
}

void HeadlessBackend::OnModalIdle(int surface) {
    if (m_modalIdleHandler) {
        m_modalIdleHandler(surface);
    }
}

bool HeadlessBackend::RequestLogOff() {
    // Each request is counted, and the answer is whatever the test set.
    ++m_logOffRequests;
    return m_logOffAccepted;
}

const HeadlessBackend::Surface* HeadlessBackend::FindSurface(int surface) const {
    auto found = m_surfaces.find(surface);
    return found != m_surfaces.end() ? &found->second : nullptr;
}

std::vector<int> HeadlessBackend::VisibleSurfaces() const {
    // The order runs bottom to top, which ScreenImage relies on so that higher surfaces paint over
    // lower ones.
    std::vector<int> visible;
    for (int id : m_stack) {
        if (m_surfaces.at(id).visible) {
            visible.push_back(id);
        }
    }
    return visible;
}

int HeadlessBackend::SurfaceAt(POINT screenPoint) const {
    for (auto id = m_stack.rbegin(); id != m_stack.rend(); ++id) {
        const Surface& surface = m_surfaces.at(*id);
        const SurfaceDescription& place = surface.description;
        // Left and top edges count as inside, right and bottom as outside. The function returns 0
        // when no visible surface is at the point.
        if (surface.visible && screenPoint.x >= place.x && screenPoint.x < place.x + place.width &&
            screenPoint.y >= place.y && screenPoint.y < place.y + place.height) {
            return *id;
        }
    }
    return 0;
}

Image HeadlessBackend::ScreenImage() const {
    const SIZE size = ScaledScreenSize();
    Image screen(size.cx, size.cy, 0xFF000000);
    // Pixels of a surface that fall off the screen are skipped one by one.
    for (int id : VisibleSurfaces()) {
        const Surface& surface = m_surfaces.at(id);
        for (int y = 0; y < surface.image.Height(); ++y) {
            const int screenY = surface.description.y + y;
            if (screenY < 0 || screenY >= size.cy) {
                continue;
            }
            for (int x = 0; x < surface.image.Width(); ++x) {
                const int screenX = surface.description.x + x;
                if (screenX >= 0 && screenX < size.cx) {
                    screen.SetPixel(screenX, screenY, surface.image.Pixel(x, y));
                }
            }
        }
    }
    return screen;
}

bool HeadlessBackend::SaveSurfacePng(int surface, const std::string& path) const {
    const Surface* found = FindSurface(surface);
    return found != nullptr && SavePng(found->image, path);
}

BackendEvent HeadlessBackend::MouseEvent(BackendEvent::Type type, POINT screenPoint, unsigned modifiers) {
    // While the button is held the surface it went down on keeps the mouse, as a real pointer
    // grab does; otherwise the topmost surface under the point takes it. A move off every
    // surface still reaches the last one, as a window hears the pointer leave it.
    int surface = m_pressedSurface != 0 ? m_pressedSurface : SurfaceAt(screenPoint);
    if (surface == 0 && type == BackendEvent::Type::MouseMove && FindSurface(m_pointerSurface) != nullptr) {
        surface = m_pointerSurface;
    }
    if (surface != 0) {
        m_pointerSurface = surface;
    }
    BackendEvent event;
    event.type = type;
    event.surface = surface;
    event.modifiers = modifiers;
    if (const Surface* found = FindSurface(surface)) {
        // Coordinates are relative to the chosen surface's origin. Example: a surface at (100, 50)
        // and a point at (130, 70) give (30, 20). With no surface, the event keeps its defaults.
        event.x = screenPoint.x - found->description.x;
        event.y = screenPoint.y - found->description.y;
    }
    return event;
}

void HeadlessBackend::MoveMouse(POINT screenPoint, unsigned modifiers) {
    BackendEvent event = MouseEvent(BackendEvent::Type::MouseMove, screenPoint, modifiers);
    if (event.surface != 0) {
        Inject(event);
    }
}

void HeadlessBackend::PressMouse(POINT screenPoint, unsigned modifiers) {
    BackendEvent event = MouseEvent(BackendEvent::Type::MouseDown, screenPoint, modifiers);
    // This is stored even when it is 0, so a press on empty screen leaves no grab.
    m_pressedSurface = event.surface;
    if (event.surface != 0) {
        Inject(event);
    }
}

void HeadlessBackend::ReleaseMouse(POINT screenPoint, unsigned modifiers) {
    BackendEvent event = MouseEvent(BackendEvent::Type::MouseUp, screenPoint, modifiers);
    // The grab ends only after the release has been routed to the grabbing surface.
    m_pressedSurface = 0;
    if (event.surface != 0) {
        Inject(event);
    }
}

BackendEvent HeadlessBackend::KeyboardEvent(BackendEvent::Type type, UINT virtualKey, unsigned modifiers) const {
    BackendEvent event;
    event.type = type;
    event.key = virtualKey;
    event.modifiers = modifiers;
    // Keys go to the last surface in the stack, whether it is shown or hidden. With no surfaces,
    // the event carries 0.
    event.surface = m_stack.empty() ? 0 : m_stack.back();
    return event;
}

void HeadlessBackend::PressKey(UINT virtualKey, unsigned modifiers) {
    Inject(KeyboardEvent(BackendEvent::Type::KeyDown, virtualKey, modifiers));
}

void HeadlessBackend::ReleaseKey(UINT virtualKey, unsigned modifiers) {
    Inject(KeyboardEvent(BackendEvent::Type::KeyUp, virtualKey, modifiers));
}

void HeadlessBackend::TypeText(const std::string& utf8) {
    // The typed text travels in event.text, with key 0 and no modifiers.
    BackendEvent event = KeyboardEvent(BackendEvent::Type::Text, 0, 0);
    event.text = utf8;
    Inject(event);
}

// The request is sent without checking that the surface exists.
void HeadlessBackend::RequestClose(int surface) {
    BackendEvent event;
    event.type = BackendEvent::Type::Close;
    event.surface = surface;
    Inject(event);
}
