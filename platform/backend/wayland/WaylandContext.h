// What every part of the Wayland backend shares: the connection, the compositor's globals, the
// outputs, the events waiting for the window system and the serial of the last input.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

struct wl_compositor;
struct wl_data_device_manager;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

// The monotonic clock in milliseconds: timers, key repeat.
std::uint64_t MonotonicMilliseconds();

struct WaylandContext;

struct WaylandOutput {
    WaylandContext* context = nullptr;
    wl_output* output = nullptr;
    std::uint32_t name = 0;   // the registry's name, by which it may go away
    int scale = 1;            // whole scale the compositor reports
    SIZE modeSize;            // the current mode in output pixels
};

struct WaylandContext {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    wl_data_device_manager* dataDeviceManager = nullptr;
    zxdg_decoration_manager_v1* decorationManager = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScaleManager = nullptr;
    std::vector<std::unique_ptr<WaylandOutput>> outputs;
    std::string applicationName;  // the windows' application id, for docks and task bars

    std::deque<BackendEvent> pending;   // translated events, handed out by WaitEvent
    std::uint32_t inputSerial = 0;      // the last key or button event: grabs, moves, the clipboard
    unsigned modifiers = 0;             // BackendEvent::Modifier bits the keyboard holds
    // The space the compositor would give a window (configure_bounds), in logical pixels.
    std::optional<SIZE> bounds;
    // The factor the outputs under the windows ask for (the densest output's until a window is
    // shown); a shown window that finds another tells the window system (DensityChanged).
    double density = 1.0;
    // The size in output pixels of the densest output a shown window is on, once one is.
    std::optional<SIZE> windowOutputSize;
    // An output's scale changed (its done event came): the surfaces look at their outputs again.
    bool outputsChanged = false;

    // The largest whole scale among the outputs: where a new window will show is not known
    // before it shows, and the sharper guess loses nothing on a denser screen.
    int LargestOutputScale() const;
    WaylandOutput* FindOutput(const wl_output* output) const;
    // Queues an event for the window system.
    BackendEvent& Queue(BackendEvent::Type type, int surface);
};
