// A compositor of our own, in the test's process, that the Wayland backend connects to: it keeps
// what the backend asked of each surface, and sends the events a test gives it (a fractional
// scale, an output entered, frames shown) where no real compositor here would.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Types.h"

struct wl_display;
struct wl_resource;

class FakeCompositor {
public:
    struct Options {
        bool viewporter = true;
        bool fractionalScale = true;
        int outputScale = 1;
        bool holdFrames = false;  // frame callbacks wait for ShowFrames()
        // Offers xdg-decoration and answers every window's request with this mode (client-side 1,
        // server-side 2); 0: not offered.
        std::uint32_t decorationMode = 0;
    };
    // What one surface has committed.
    struct Surface {
        wl_resource* resource = nullptr;
        int bufferScale = 1;
        std::optional<SIZE> viewport;
        SIZE bufferSize;
        int commits = 0;               // commits with a buffer
        std::vector<RECT> lastDamage;  // damage_buffer of the last commit with a buffer
        std::vector<wl_resource*> buffersUsed;  // every buffer ever attached, once each
        wl_resource* fractional = nullptr;
        std::vector<wl_resource*> frames;  // callbacks not yet done
        // What the next commit applies.
        int pendingScale = 1;
        std::optional<SIZE> pendingViewport;
        wl_resource* pendingBuffer = nullptr;
        std::vector<RECT> pendingDamage;
        bool configured = false;
        wl_resource* xdgSurface = nullptr;
    };

    explicit FakeCompositor(Options options);
    ~FakeCompositor();
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    // The environment a client needs to find it.
    const std::string& RuntimeFolder() const { return m_runtime; }
    const std::string& SocketName() const { return m_socket; }

    // Runs `action` on the compositor's state while its thread stands still.
    template <typename Action>
    auto With(Action action) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return action(*this);
    }
    std::vector<std::unique_ptr<Surface>>& Surfaces() { return m_surfaces; }
    // Events a real compositor sends on its own (call inside With).
    void SendPreferredScale(Surface& surface, unsigned numerator);
    void ShowFrames(Surface& surface);
    // The output takes another whole scale, as a monitor's setting changes it.
    void SetOutputScale(int scale);
    wl_resource* outputResource = nullptr;  // the client's binding of the one output

    Options options;
    std::uint32_t nextSerial = 1;

private:
    void Serve();

    std::string m_runtime;
    std::string m_socket;
    wl_display* m_display = nullptr;
    std::vector<std::unique_ptr<Surface>> m_surfaces;
    std::mutex m_mutex;
    bool m_stop = false;
    std::thread m_thread;
    friend struct FakeRequests;
};
