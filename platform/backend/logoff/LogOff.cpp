// Finds the desktop's session manager on the session bus and asks it, without waiting, to log off.
#include "platform/backend/logoff/LogOff.h"

#include <dlfcn.h>
#include <systemd/sd-bus.h>

#include <array>
#include <cstdint>
#include <string_view>

// sd-bus, loaded only when a log-off is asked for: libsystemd and the libraries it needs would
// otherwise cost every start of the game time and memory, for a request most runs never make.
class SdBus {
public:
    SdBus() : m_library(dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL)) {
        m_loaded = m_library != nullptr && Load(openUser, "sd_bus_open_user") &&
                   Load(flushCloseUnref, "sd_bus_flush_close_unref") && Load(callAsync, "sd_bus_call_async") &&
                   Load(newMethodCall, "sd_bus_message_new_method_call") &&
                   Load(setAutoStart, "sd_bus_message_set_auto_start") && Load(append, "sd_bus_message_append") &&
                   Load(isMethodError, "sd_bus_message_is_method_error") &&
                   Load(messageUnref, "sd_bus_message_unref") && Load(getFd, "sd_bus_get_fd") &&
                   Load(getEvents, "sd_bus_get_events") && Load(getTimeout, "sd_bus_get_timeout") &&
                   Load(process, "sd_bus_process");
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
    decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;
    decltype(&sd_bus_call_async) callAsync = nullptr;
    decltype(&sd_bus_message_new_method_call) newMethodCall = nullptr;
    decltype(&sd_bus_message_set_auto_start) setAutoStart = nullptr;
    decltype(&sd_bus_message_append) append = nullptr;
    decltype(&sd_bus_message_is_method_error) isMethodError = nullptr;
    decltype(&sd_bus_message_unref) messageUnref = nullptr;
    decltype(&sd_bus_get_fd) getFd = nullptr;
    decltype(&sd_bus_get_events) getEvents = nullptr;
    decltype(&sd_bus_get_timeout) getTimeout = nullptr;
    decltype(&sd_bus_process) process = nullptr;

private:
    template <typename Function>
    bool Load(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(m_library, name));
        return function != nullptr;
    }

    void* m_library;
    bool m_loaded = false;
};

namespace {

// How long a session manager may take to answer; whatever it says after that is not waited for.
constexpr std::uint64_t kAnswerTimeoutMicroseconds = 5'000'000;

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

// Errors that mean "nobody here takes this request", so that the next session manager is asked;
// any other error is a refusal, and a refusal ends the request.
bool IsNobodyThere(const SdBus& sdBus, sd_bus_message* reply) {
    for (const char* name : {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
                             "org.freedesktop.DBus.Error.UnknownObject", "org.freedesktop.DBus.Error.UnknownInterface",
                             "org.freedesktop.DBus.Error.UnknownMethod"}) {
        if (sdBus.isMethodError(reply, name) > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// sd-bus calls back with its own signature, which the header does not know.
struct LogOffReplies {
    static int OnReply(sd_bus_message* reply, void* self, sd_bus_error*) {
        static_cast<LogOff*>(self)->OnAnswer(reply);
        return 0;
    }
};

std::unique_ptr<LogOff> LogOff::Start() {
    auto sdBus = std::make_unique<SdBus>();
    if (!sdBus->IsLoaded()) {
        return nullptr;  // no libsystemd on this machine: nobody to ask
    }
    sd_bus* bus = nullptr;
    if (sdBus->openUser(&bus) < 0) {
        return nullptr;
    }
    std::unique_ptr<LogOff> request(new LogOff(std::move(sdBus), bus));
    if (!request->AskFrom(0)) {
        return nullptr;
    }
    return request;
}

LogOff::LogOff(std::unique_ptr<SdBus> sdBus, sd_bus* bus) : m_sdBus(std::move(sdBus)), m_bus(bus) {}

LogOff::~LogOff() {
    m_sdBus->flushCloseUnref(m_bus);
}

int LogOff::Descriptor() const {
    return m_sdBus->getFd(m_bus);
}

short LogOff::Events() const {
    const int events = m_sdBus->getEvents(m_bus);
    return static_cast<short>(events > 0 ? events : 0);
}

std::optional<std::uint64_t> LogOff::DeadlineMicroseconds() const {
    std::uint64_t deadline = 0;
    if (m_sdBus->getTimeout(m_bus, &deadline) < 0 || deadline == UINT64_MAX) {
        return std::nullopt;
    }
    return deadline;
}

bool LogOff::Process() {
    while (!m_over) {
        const int result = m_sdBus->process(m_bus, nullptr);
        if (result < 0) {
            m_over = true;  // the bus went away: the request is over, unreported
        } else if (result == 0) {
            break;
        }
    }
    return m_over;
}

bool LogOff::AskFrom(std::size_t index) {
    for (m_asked = index; m_asked < sessionManagers.size(); ++m_asked) {
        const SessionManagerCall& call = sessionManagers[m_asked];
        sd_bus_message* message = nullptr;
        if (m_sdBus->newMethodCall(m_bus, &message, call.service, call.path, call.interface, call.method) < 0) {
            continue;
        }
        // A session manager that is not running must not be started by the request.
        const bool sent = m_sdBus->setAutoStart(message, 0) >= 0 && call.appendArguments(*m_sdBus, message) >= 0 &&
                          m_sdBus->callAsync(m_bus, nullptr, message, &LogOffReplies::OnReply, this,
                                             kAnswerTimeoutMicroseconds) >= 0;
        m_sdBus->messageUnref(message);
        if (sent) {
            return true;
        }
    }
    return false;
}

void LogOff::OnAnswer(sd_bus_message* reply) {
    // Taken, refused or timed out: the request is over. Only "nobody here" moves on to the next.
    if (!IsNobodyThere(*m_sdBus, reply) || !AskFrom(m_asked + 1)) {
        m_over = true;
    }
}
