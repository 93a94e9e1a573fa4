// A polite request to end the desktop session, over D-Bus: no shell, no command line, no force.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class SdBus;
struct sd_bus;
struct sd_bus_message;

class LogOff {
public:
    // Sends the request to the first desktop session manager on the session bus that takes one
    // (GNOME and relatives, KDE, Xfce), asking it to log the user off without a dialog of its own.
    // Never waits for an answer: the caller's event loop drives the request through Descriptor,
    // Events, Deadline and Process. nullptr when there is no session bus to ask.
    static std::unique_ptr<LogOff> Start();
    ~LogOff();
    LogOff(const LogOff&) = delete;
    LogOff& operator=(const LogOff&) = delete;

    // What poll() waits for on the request's behalf.
    int Descriptor() const;
    short Events() const;
    // When Process must run even if nothing arrives (to notice a time-out), on the monotonic clock in
    // microseconds; nothing for no such moment.
    std::optional<std::uint64_t> DeadlineMicroseconds() const;
    // Handles what the bus has sent; true once the request is over: taken, refused, unanswered in
    // time, or nobody there to take it. None of these is followed by anything else.
    bool Process();

private:
    LogOff(std::unique_ptr<SdBus> sdBus, sd_bus* bus);
    // Asks the session manager at `index` of the list, or the next one that can be asked; false
    // when none is left.
    bool AskFrom(std::size_t index);
    void OnAnswer(sd_bus_message* reply);
    friend struct LogOffReplies;

    std::unique_ptr<SdBus> m_sdBus;
    sd_bus* m_bus;
    std::size_t m_asked = 0;
    bool m_over = false;
};
