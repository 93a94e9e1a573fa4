// A private Xvfb for one test process, on a display number the server picks itself.
#pragma once

#include <sys/types.h>

#include <string>

class PrivateXServer {
public:
    // Starts Xvfb with a 1280x1024 24-bit screen; IsRunning() tells whether that worked
    // (it does not when Xvfb is not installed).
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool IsRunning() const { return !m_displayName.empty(); }
    const std::string& DisplayName() const { return m_displayName; }

private:
    pid_t m_pid = -1;
    std::string m_displayName;
};
