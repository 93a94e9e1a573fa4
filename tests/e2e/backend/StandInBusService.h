// A private D-Bus daemon, and a service on it that stands in for a desktop's session manager.
#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/backend/PrivateDaemon.h"

// A dbus-daemon of our own; its address goes where the test wants a session or system bus.
class PrivateBus {
public:
    PrivateBus();
    // Empty when dbus-daemon could not start.
    const std::string& Address() const { return m_daemon.Announcement(); }

private:
    PrivateDaemon m_daemon;
};

// A service that owns `name` on a bus and writes down every call made to `path`, then answers it
// as `answer` says.
class StandInService {
public:
    enum class Answer { Accept, Refuse, Never };
    StandInService(const std::string& address, const char* name, const char* path, Answer answer = Answer::Accept);
    ~StandInService();
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    bool IsReady() const { return m_ready; }
    // Each call as "interface.member(signature: arguments)".
    std::vector<std::string> Calls();

private:
    static int OnCall(sd_bus_message* message, void* self, sd_bus_error* error);

    sd_bus* m_bus = nullptr;
    Answer m_answer;
    bool m_ready = false;
    std::atomic<bool> m_running{true};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<sd_bus_message*> m_unanswered;
};
