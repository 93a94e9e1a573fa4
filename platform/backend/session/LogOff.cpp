// Finds the desktop's session manager on the session bus and asks it to log off; logind otherwise.
#include "platform/backend/session/LogOff.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace {

// How long one call may take: a session manager that hangs must not hang the game.
constexpr std::uint64_t CallTimeoutMicroseconds = 3'000'000;

struct SessionManagerCall {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    int (*appendArguments)(sd_bus_message* message);
};

// In order of preference; the first whose service has an owner on the bus gets the request.
const std::array<SessionManagerCall, 4> sessionManagers = {{
    // GNOME, and the desktops that took its session manager's interface (MATE, Cinnamon, Budgie).
    // Mode 1: no confirmation dialog, since the game has already asked.
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Logout",
     [](sd_bus_message* message) { return sd_bus_message_append(message, "u", std::uint32_t{1}); }},
    // KDE Plasma 5.25 and later.
    {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout", [](sd_bus_message*) { return 0; }},
    // Older KDE: no confirmation, log out only, default mode.
    {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout",
     [](sd_bus_message* message) { return sd_bus_message_append(message, "iii", 0, 0, 0); }},
    // Xfce: no dialog, but let the session be saved.
    {"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager", "Logout",
     [](sd_bus_message* message) { return sd_bus_message_append(message, "bb", 0, 1); }},
}};

// Owns a bus connection for the length of one request.
class BusConnection {
public:
    enum class Kind { Session, System };
    explicit BusConnection(Kind kind) {
        const int result = kind == Kind::Session ? sd_bus_open_user(&m_bus) : sd_bus_open_system(&m_bus);
        if (result < 0) {
            m_bus = nullptr;
        }
    }
    ~BusConnection() {
        if (m_bus != nullptr) {
            sd_bus_flush_close_unref(m_bus);
        }
    }
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;
    sd_bus* Get() const { return m_bus; }

private:
    sd_bus* m_bus = nullptr;
};

bool HasOwner(sd_bus* bus, const char* service) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int hasOwner = 0;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", &error, &reply, "s", service) >= 0) {
        if (sd_bus_message_read(reply, "b", &hasOwner) < 0) {
            hasOwner = 0;
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return hasOwner != 0;
}

bool Call(sd_bus* bus, const SessionManagerCall& call) {
    sd_bus_message* message = nullptr;
    if (sd_bus_message_new_method_call(bus, &message, call.service, call.path, call.interface, call.method) < 0) {
        return false;
    }
    // A session manager that is not running must not be started by the request.
    bool made = sd_bus_message_set_auto_start(message, 0) >= 0 && call.appendArguments(message) >= 0;
    if (made) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        made = sd_bus_call(bus, message, CallTimeoutMicroseconds, &error, nullptr) >= 0;
        sd_bus_error_free(&error);
    }
    sd_bus_message_unref(message);
    return made;
}

bool AskSessionManager() {
    BusConnection connection(BusConnection::Kind::Session);
    if (connection.Get() == nullptr) {
        return false;
    }
    sd_bus_set_method_call_timeout(connection.Get(), CallTimeoutMicroseconds);
    for (const SessionManagerCall& call : sessionManagers) {
        if (HasOwner(connection.Get(), call.service) && Call(connection.Get(), call)) {
            return true;
        }
    }
    return false;
}

bool AskLogind(const std::string& sessionId) {
    BusConnection connection(BusConnection::Kind::System);
    if (connection.Get() == nullptr) {
        return false;
    }
    sd_bus* bus = connection.Get();
    sd_bus_set_method_call_timeout(bus, CallTimeoutMicroseconds);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    bool made = false;
    if (!sessionId.empty()) {
        made = sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                                  "org.freedesktop.login1.Manager", "TerminateSession", &error, nullptr, "s",
                                  sessionId.c_str()) >= 0;
    } else {
        // Without the session's id, the session this process belongs to.
        sd_bus_message* reply = nullptr;
        const char* sessionPath = nullptr;
        if (sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                               "org.freedesktop.login1.Manager", "GetSessionByPID", &error, &reply, "u",
                               static_cast<std::uint32_t>(getpid())) >= 0 &&
            sd_bus_message_read(reply, "o", &sessionPath) >= 0) {
            sd_bus_error_free(&error);
            made = sd_bus_call_method(bus, "org.freedesktop.login1", sessionPath, "org.freedesktop.login1.Session",
                                      "Terminate", &error, nullptr, nullptr) >= 0;
        }
        sd_bus_message_unref(reply);
    }
    sd_bus_error_free(&error);
    return made;
}

}  // namespace

bool LogOff::Request(const std::string& sessionId) { return AskSessionManager() || AskLogind(sessionId); }
