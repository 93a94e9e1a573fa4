// A server program of a test's own: it announces on a pipe where it listens, and it is stopped
// when the test is done with it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

class PrivateDaemon {
public:
    // Runs the command line that `commandLine` makes from the number of the descriptor on which the
    // program announces itself, with its output silenced, and waits for the first line it writes there.
    explicit PrivateDaemon(const std::function<std::vector<std::string>(int descriptor)>& commandLine);
    ~PrivateDaemon();
    PrivateDaemon(const PrivateDaemon&) = delete;
    PrivateDaemon& operator=(const PrivateDaemon&) = delete;

    // The first line without its end; empty when the program could not start or said nothing in time.
    const std::string& Announcement() const { return m_announcement; }

private:
    pid_t m_pid = -1;
    std::string m_announcement;
};
