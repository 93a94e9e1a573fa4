// A tiny reparenting window manager on its own connection and thread: frames with a 20-pixel
// title strip, places windows as their hints ask, and can move a frame as a user's drag would.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/backend/x11/XlibHeaders.h"

class StandInWindowManager {
public:
    static constexpr int TitleHeight = 20;

    StandInWindowManager();
    ~StandInWindowManager();
    StandInWindowManager(const StandInWindowManager&) = delete;
    StandInWindowManager& operator=(const StandInWindowManager&) = delete;

    // FALSE when the server refused us the root's redirection (another manager runs).
    bool IsRunning() const { return m_running; }
    // Moves the frame around `client` so that the client's top-left lands at x, y, and tells the client.
    void DragClientTo(XWindow client, int x, int y);

private:
    void Run();
    void Manage(XWindow client);
    void Configure(const XConfigureRequestEvent& request);
    void PlaceClient(XWindow client, XWindow frame, int x, int y, int width, int height);
    XWindow FrameOf(XWindow client);

    Display* m_display;
    std::mutex m_mutex;  // the connection is shared with DragClientTo
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};
