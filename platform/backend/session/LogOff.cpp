// Finds the desktop's session manager on the session bus and asks it to log off; logind otherwise.
#include "platform/backend/session/LogOff.h"

#include <dlfcn.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace {

// How long one call may take: a session manager that hangs must not hang the game.
constexpr std::uint64_t CallTimeoutMicroseconds = 3'000'000;

// sd-bus, loaded only when a log-off is asked for: libsystemd and the libraries it needs would
// otherwise cost every start of the game time and memory, for a request most runs never make.
class SdBus {
public:
    SdBus() : m_library(dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL)) {
        m_loaded = m_library != nullptr && Load(openUser, "sd_bus_open_user") &&
                   Load(openSystem, "sd_bus_open_system") && Load(flushCloseUnref, "sd_bus_flush_close_unref") &&
                   Load(setMethodCallTimeout, "sd_bus_set_method_call_timeout") &&
                   Load(callMethod, "sd_bus_call_method") && Load(call, "sd_bus_call") &&
                   Load(newMethodCall, "sd_bus_message_new_method_call") &&
                   Load(setAutoStart, "sd_bus_message_set_auto_start") &&
                   Load(append, "sd_bus_message_append") && Load(read, "sd_bus_message_read") &&
                   Load(messageUnref, "sd_bus_message_unref") && Load(errorFree, "sd_bus_error_free");
    }
    ~SdBus() {
        if (m_library != nullptr) {
            dlclose(m_library);
        }
    }
    SdBus(const SdBus&) = delete;
    SdBus& operator=(const SdBus&) = delete;
    bool IsLoaded() const { return m_loaded; }

    // The library's own declarations give each function its type.
    decltype(&sd_bus_open_user) openUser = nullptr;
    decltype(&sd_bus_open_system) openSystem = nullptr;
    decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;
    decltype(&sd_bus_set_method_call_timeout) setMethodCallTimeout = nullptr;
    decltype(&sd_bus_call_method) callMethod = nullptr;
    decltype(&sd_bus_call) call = nullptr;
    decltype(&sd_bus_message_new_method_call) newMethodCall = nullptr;
    decltype(&sd_bus_message_set_auto_start) setAutoStart = nullptr;
    decltype(&sd_bus_message_append) append = nullptr;
    decltype(&sd_bus_message_read) read = nullptr;
    decltype(&sd_bus_message_unref) messageUnref = nullptr;
    decltype(&sd_bus_error_free) errorFree = nullptr;

private:
    template <typename Function>
    bool Load(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(m_library, name));
        return function != nullptr;
    }

    void* m_library;
    bool m_loaded = false;
};

struct SessionManagerCall {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    int (*appendArguments)(const SdBus& sdBus, sd_bus_message* message);
};

// In order of preference; the first whose service has an owner on the bus gets the request.
const std::array<SessionManagerCall, 4> sessionManagers = {{
    // GNOME, and the desktops that took its session manager's interface (MATE, Cinnamon, Budgie).
    // Mode 1: no confirmation dialog, since the game has already asked.
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Logout",
     [](const SdBus& sdBus, sd_bus_message* message) { return sdBus.append(message, "u", std::uint32_t{1}); }},
    // KDE Plasma 5.25 and later.
    {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout",
     [](const SdBus&, sd_bus_message*) { return 0; }},
    // Older KDE: no confirmation, log out only, default mode.
    {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout",
     [](const SdBus& sdBus, sd_bus_message* message) { return sdBus.append(message, "iii", 0, 0, 0); }},
    // Xfce: no dialog, but let the session be saved.
    {"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager", "Logout",
     [](const SdBus& sdBus, sd_bus_message* message) { return sdBus.append(message, "bb", 0, 1); }},
}};

// Owns a bus connection for the length of one request.
class BusConnection {
public:
    enum class Kind { Session, System };
    BusConnection(const SdBus& sdBus, Kind kind) : m_sdBus(sdBus) {
        const int result = kind == Kind::Session ? sdBus.openUser(&m_bus) : sdBus.openSystem(&m_bus);
        if (result < 0) {
            m_bus = nullptr;
            return;
        }
        sdBus.setMethodCallTimeout(m_bus, CallTimeoutMicroseconds);
    }
    ~BusConnection() {
        if (m_bus != nullptr) {
            m_sdBus.flushCloseUnref(m_bus);
        }
    }
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;
    sd_bus* Get() const { return m_bus; }

private:
    const SdBus& m_sdBus;
    sd_bus* m_bus = nullptr;
};

bool HasOwner(const SdBus& sdBus, sd_bus* bus, const char* service) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int hasOwner = 0;
    if (sdBus.callMethod(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", &error, &reply, "s", service) >= 0) {
        if (sdBus.read(reply, "b", &hasOwner) < 0) {
            hasOwner = 0;
        }
    }
    sdBus.messageUnref(reply);
    sdBus.errorFree(&error);
    return hasOwner != 0;
}

bool Call(const SdBus& sdBus, sd_bus* bus, const SessionManagerCall& call) {
    sd_bus_message* message = nullptr;
    if (sdBus.newMethodCall(bus, &message, call.service, call.path, call.interface, call.method) < 0) {
        return false;
    }
    // A session manager that is not running must not be started by the request.
    bool made = sdBus.setAutoStart(message, 0) >= 0 && call.appendArguments(sdBus, message) >= 0;
    if (made) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        made = sdBus.call(bus, message, CallTimeoutMicroseconds, &error, nullptr) >= 0;
        sdBus.errorFree(&error);
    }
    sdBus.messageUnref(message);
    return made;
}

bool AskSessionManager(const SdBus& sdBus) {
    BusConnection connection(sdBus, BusConnection::Kind::Session);
    if (connection.Get() == nullptr) {
        return false;
    }
    for (const SessionManagerCall& call : sessionManagers) {
        if (HasOwner(sdBus, connection.Get(), call.service) && Call(sdBus, connection.Get(), call)) {
            return true;
        }
    }
    return false;
}

bool AskLogind(const SdBus& sdBus, const std::string& sessionId) {
    BusConnection connection(sdBus, BusConnection::Kind::System);
    sd_bus* bus = connection.Get();
    if (bus == nullptr) {
        return false;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    bool made = false;
    if (!sessionId.empty()) {
        made = sdBus.callMethod(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                                "org.freedesktop.login1.Manager", "TerminateSession", &error, nullptr, "s",
                                sessionId.c_str()) >= 0;
    } else {
        // Without the session's id, the session this process belongs to.
        sd_bus_message* reply = nullptr;
        const char* sessionPath = nullptr;
        if (sdBus.callMethod(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                             "org.freedesktop.login1.Manager", "GetSessionByPID", &error, &reply, "u",
                             static_cast<std::uint32_t>(getpid())) >= 0 &&
            sdBus.read(reply, "o", &sessionPath) >= 0) {
            sdBus.errorFree(&error);
            made = sdBus.callMethod(bus, "org.freedesktop.login1", sessionPath, "org.freedesktop.login1.Session",
                                    "Terminate", &error, nullptr, nullptr) >= 0;
        }
        sdBus.messageUnref(reply);
    }
    sdBus.errorFree(&error);
    return made;
}

}  // namespace

bool LogOff::Request(const std::string& sessionId) {
    const SdBus sdBus;
    if (!sdBus.IsLoaded()) {
        return false;  // no libsystemd on this machine: nobody to ask
    }
    return AskSessionManager(sdBus) || AskLogind(sdBus, sessionId);
}
