// EndSignals: a self-pipe; the handler writes one byte, which is all a handler may safely do.
#include "platform/backend/signals/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t g_writeEnd = -1;
struct sigaction g_previous[kEndSignals.size()];

extern "C" void OnEndSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; the byte is not needed then.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    m_readEnd = ends[0];
    g_writeEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the default action is back once the handler runs, so a second signal ends a
    // program that could not end by itself.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t index = 0; index < kEndSignals.size(); ++index) {
        ::sigaction(kEndSignals[index], &action, &g_previous[index]);
    }
}

EndSignals::~EndSignals() {
    if (m_readEnd < 0) {
        return;
    }
    for (std::size_t index = 0; index < kEndSignals.size(); ++index) {
        ::sigaction(kEndSignals[index], &g_previous[index], nullptr);
    }
    ::close(g_writeEnd);
    g_writeEnd = -1;
    ::close(m_readEnd);
}

bool EndSignals::Take() {
    bool came = false;
    char bytes[16];
    while (m_readEnd >= 0 && ::read(m_readEnd, bytes, sizeof(bytes)) > 0) {
        came = true;
    }
    return came;
}
