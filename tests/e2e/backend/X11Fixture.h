// A private X server, a second client connection to inspect it, and the backend under test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/x11/X11Backend.h"
#include "platform/backend/x11/XlibHeaders.h"
#include "tests/e2e/backend/PrivateXServer.h"

class X11Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the backend with the settings file holding `settings` (none when empty).
    void OpenBackend(std::optional<double> scale = std::nullopt);
    // Creates a surface filled with `color`, shows it and waits until it is on screen.
    int ShowFilledSurface(SurfaceDescription description, std::uint32_t color);
    // Runs the backend's loop until `done` accepts an event; every event seen is returned.
    std::vector<BackendEvent> PumpUntil(const std::function<bool(const BackendEvent&)>& done,
                                        int timeoutMilliseconds = 3000);
    // Runs the backend's loop for a while, for events the test does not look at.
    void PumpFor(int milliseconds);
    // Runs the backend's loop until `holds` is true of what the server shows, or the time is up: the backend's
    // requests reach the server on their own connection, in their own time. The checks that follow tell which.
    void PumpUntilServerShows(const std::function<bool()>& holds, int timeoutMilliseconds = 3000);

    // The X window of the surface titled `title`, found the way any other client would.
    XWindow FindWindow(const std::string& title);
    XWindow FindWindowBelow(XWindow parent, const std::string& title);
    std::uint32_t PixelAt(XWindow window, int x, int y);
    // Where the window's top-left pixel is on the screen, frames of a window manager included.
    POINT OriginOnScreen(XWindow window);
    void SendButton(XWindow window, int type, int x, int y, unsigned button);
    void SendKey(XWindow window, int type, KeySym keySym, unsigned state);

    PrivateXServer m_server;
    Display* m_display = nullptr;  // the test's own connection
    std::filesystem::path m_configFolder;
    std::unique_ptr<X11Backend> m_backend;
};
