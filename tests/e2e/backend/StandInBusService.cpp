// The private bus and the stand-in session manager: calls recorded, then accepted, refused or left.
#include "tests/e2e/backend/StandInBusService.h"

#include <cstdint>

PrivateBus::PrivateBus()
    : m_daemon([](int descriptor) {
          // --print-address writes the bus address and a newline to the descriptor, which
          // PrivateDaemon takes as the announcement; --nofork keeps the daemon as the child that
          // the destructor stops.
          return std::vector<std::string>{"dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--nofork",
                                          "--print-address=" + std::to_string(descriptor)};
      }) {}

StandInService::StandInService(const std::string& address, const char* name, const char* path, Answer answer)
    : m_answer(answer) {
    sd_bus_new(&m_bus);
    sd_bus_set_address(m_bus, address.c_str());
    // Marks the connection as a bus client, so it says Hello to the daemon and gets a unique name,
    // which it needs before it can request a well-known one.
    sd_bus_set_bus_client(m_bus, 1);
    // The && chain runs each step only if the one before it succeeded, so IsReady() is true only
    // when connected, named and serving `path`.
    m_ready = sd_bus_start(m_bus) >= 0 && sd_bus_request_name(m_bus, name, 0) >= 0 &&
              sd_bus_add_object(m_bus, nullptr, path, &StandInService::OnCall, this) >= 0;
    // sd_bus_process returns 0 once nothing is left to do; the wait then lasts at most 20000
    // microseconds, so the destructor's stop is seen within about 20 ms.
    m_thread = std::thread([this] {
        while (m_running) {
            if (sd_bus_process(m_bus, nullptr) == 0) {
                sd_bus_wait(m_bus, 20000);
            }
        }
    });
}

// The thread is joined first because it still uses m_bus; only then are the held messages and the
// connection released.
StandInService::~StandInService() {
    m_running = false;
    m_thread.join();
    for (sd_bus_message* message : m_unanswered) {
        sd_bus_message_unref(message);
    }
    sd_bus_flush_close_unref(m_bus);
}

std::vector<std::string> StandInService::Calls() {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

// Builds "interface.member(signature: arguments)": GNOME's Logout with a uint 1 gives
// "org.gnome.SessionManager.Logout(u: 1)", and a call with no arguments gives
// "org.kde.Shutdown.logout(:)".
int StandInService::OnCall(sd_bus_message* message, void* self, sd_bus_error* error) {
    auto& service = *static_cast<StandInService*>(self);
    std::string call = std::string(sd_bus_message_get_interface(message)) + "." + sd_bus_message_get_member(message) +
                       "(" + sd_bus_message_get_signature(message, 1) + ":";
    char type = 0;
    const char* contents = nullptr;
    // Only u, i, b and s arguments are read; the first of any other type ends the list, so later
    // arguments are left out.
    while (sd_bus_message_peek_type(message, &type, &contents) > 0) {
        if (type == 'u') {
            std::uint32_t value = 0;
            sd_bus_message_read_basic(message, type, &value);
            call += " " + std::to_string(value);
        } else if (type == 'i' || type == 'b') {
            int value = 0;
            sd_bus_message_read_basic(message, type, &value);
            call += " " + std::to_string(value);
        } else if (type == 's') {
            const char* value = nullptr;
            sd_bus_message_read_basic(message, type, &value);
            call += std::string(" ") + value;
        } else {
            break;
        }
    }
    call += ")";
    // The handler runs on the service's own thread, so m_calls is guarded by the same mutex that
    // Calls() takes.
    std::lock_guard lock(service.m_mutex);
    service.m_calls.push_back(call);
    switch (service.m_answer) {
    case Answer::Accept:
        return sd_bus_reply_method_return(message, nullptr);
    case Answer::Refuse:
        // sd_bus_error_set returns a negative code, and returning it makes sd-bus send the error
        // as the reply.
        return sd_bus_error_set(error, "org.freedesktop.DBus.Error.AccessDenied", "not now");
    case Answer::Never:
        // Kept, so that the caller's call stays open until its own time-out.
        service.m_unanswered.push_back(sd_bus_message_ref(message));
        // Returning 1 with no reply tells sd-bus the call was handled, so it sends nothing on its
        // own.
        return 1;
    }
    return 0;
}
