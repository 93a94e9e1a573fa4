// A polite request to end the desktop session, over D-Bus: no shell, no command line.
#pragma once

#include <string>

class LogOff {
public:
    // Asks the session manager that is running (GNOME and relatives, KDE, Xfce) to log the user
    // off without a dialog of its own; without one, asks systemd-logind to end the session
    // `sessionId` (the process's own session when empty). TRUE when someone took the request.
    static bool Request(const std::string& sessionId);
};
