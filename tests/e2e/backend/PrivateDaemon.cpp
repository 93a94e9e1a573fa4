// Starts a test's own server program and reads its announcement from a pipe.
#include "tests/e2e/backend/PrivateDaemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int StartTimeoutMilliseconds = 10000;

}  // namespace

PrivateDaemon::PrivateDaemon(const std::function<std::vector<std::string>(int descriptor)>& commandLine) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return;
    }
    // Everything the child needs is made before the fork: it only redirects and executes.
    const std::vector<std::string> arguments = commandLine(pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The argument strings are built before fork, so the child only redirects and executes; a
    // failed execvp leaves through _exit with 127, skipping this process's destructors and exit
    // handlers.
    m_pid = fork();
    if (m_pid == 0) {
        close(pipeEnds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's write end closed, only the child holds one, so if the child exits the read
    // below returns 0 at once instead of waiting out the time-out.
    close(pipeEnds[1]);
    if (m_pid < 0) {
        close(pipeEnds[0]);
        return;
    }
    pollfd descriptor{pipeEnds[0], POLLIN, 0};
    // One byte per read, up to the first newline, so nothing past the announcement is taken; each
    // poll may wait the full time-out, and a time-out keeps whatever was read.
    while (poll(&descriptor, 1, StartTimeoutMilliseconds) > 0) {
        char character = 0;
        if (read(pipeEnds[0], &character, 1) != 1 || character == '\n') {
            break;
        }
        m_announcement += character;
    }
    close(pipeEnds[0]);
}

// A failed fork leaves m_pid at -1, so only a started child is signalled; waitpid reaps it so no
// exited process is left behind.
PrivateDaemon::~PrivateDaemon() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}
