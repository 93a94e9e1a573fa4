// Starts Xvfb with -displayfd, so that parallel tests never fight over a display number.
#include "tests/e2e/backend/PrivateXServer.h"

PrivateXServer::PrivateXServer()
    : m_server([](int descriptor) {
          return std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(descriptor), "-screen", "0",
                                          "1280x1024x24", "-nolisten", "tcp", "-noreset"};
      }) {
    // The server writes its display number once it accepts connections.
    if (!m_server.Announcement().empty()) {
        m_displayName = ":" + m_server.Announcement();
    }
}
