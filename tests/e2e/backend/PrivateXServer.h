// A private Xvfb for one test process, on a display number the server picks itself.
#pragma once

#include <string>

#include "tests/e2e/backend/PrivateDaemon.h"

class PrivateXServer {
public:
    // Starts Xvfb with a 1280x1024 24-bit screen; IsRunning() tells whether that worked
    // (it does not when Xvfb is not installed).
    PrivateXServer();

    bool IsRunning() const { return !m_displayName.empty(); }
    const std::string& DisplayName() const { return m_displayName; }

private:
    PrivateDaemon m_server;
    std::string m_displayName;
};
