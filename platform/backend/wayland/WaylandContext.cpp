// The outputs as the backend's parts look them up.
#include "platform/backend/wayland/WaylandContext.h"

#include <time.h>

#include <algorithm>

int WaylandContext::LargestOutputScale() const {
    // Starting at 1 gives 1 when there are no outputs yet, and it ignores any reported scale below
    // 1.
    int largest = 1;
    for (const auto& output : outputs) {
        largest = std::max(largest, output->scale);
    }
    return largest;
}

WaylandOutput* WaylandContext::FindOutput(const wl_output* output) const {
    for (const auto& each : outputs) {
        if (each->output == output) {
            return each.get();
        }
    }
    return nullptr;
}

// Each event carries the modifiers held when it was queued; callers fill in key or text through
// the returned reference.
BackendEvent& WaylandContext::Queue(BackendEvent::Type type, int surface) {
    BackendEvent& event = pending.emplace_back();
    event.type = type;
    event.surface = surface;
    event.modifiers = modifiers;
    return event;
}

[[gnu::hot]] std::uint64_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Example: 12 s and 345678901 ns give 12000 + 345 = 12345. The monotonic clock does not jump
    // when the wall time is set.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}
