// Starts Xvfb with -displayfd, so that parallel tests never fight over a display number.
#include "tests/e2e/backend/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

constexpr int StartTimeoutMilliseconds = 10000;

}  // namespace

PrivateXServer::PrivateXServer() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        close(pipeEnds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string descriptor = std::to_string(pipeEnds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    if (m_pid < 0) {
        close(pipeEnds[0]);
        return;
    }
    // The server writes its display number and a newline once it accepts connections.
    std::string number;
    pollfd descriptor{pipeEnds[0], POLLIN, 0};
    while (poll(&descriptor, 1, StartTimeoutMilliseconds) > 0) {
        char character = 0;
        if (read(pipeEnds[0], &character, 1) != 1 || character == '\n') {
            break;
        }
        number += character;
    }
    close(pipeEnds[0]);
    if (!number.empty()) {
        m_displayName = ":" + number;
    }
}

PrivateXServer::~PrivateXServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}
