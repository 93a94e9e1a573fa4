// The part of sd-bus the screen readers' bridge uses, loaded at run time: a game that never meets
// a session bus never loads libsystemd.
#pragma once

#include <systemd/sd-bus.h>

// One instance owns the dlopen handle and the function pointers taken from it. Copying is deleted
// because the destructor closes the handle: a copy would close it twice and leave the other object
// holding dangling pointers.
class SdBusFunctions {
public:
    SdBusFunctions();
    ~SdBusFunctions();
    SdBusFunctions(const SdBusFunctions&) = delete;
    SdBusFunctions& operator=(const SdBusFunctions&) = delete;
    // Callers must check this before calling through any pointer, because after a failed load some
    // or all of them are null.
    bool IsLoaded() const { return m_loaded; }

    // The library's own declarations give each function its type.
    decltype(&sd_bus_open_user) openUser = nullptr;
    decltype(&sd_bus_new) newBus = nullptr;
    decltype(&sd_bus_set_address) setAddress = nullptr;
    decltype(&sd_bus_set_bus_client) setBusClient = nullptr;
    decltype(&sd_bus_start) start = nullptr;
    decltype(&sd_bus_close) close = nullptr;
    decltype(&sd_bus_unref) unref = nullptr;
    decltype(&sd_bus_get_unique_name) uniqueName = nullptr;
    decltype(&sd_bus_get_fd) getFd = nullptr;
    decltype(&sd_bus_get_events) getEvents = nullptr;
    decltype(&sd_bus_get_timeout) getTimeout = nullptr;
    decltype(&sd_bus_get_n_queued_write) queuedWrites = nullptr;
    decltype(&sd_bus_process) process = nullptr;
    decltype(&sd_bus_add_fallback) addFallback = nullptr;
    decltype(&sd_bus_add_object) addObject = nullptr;
    decltype(&sd_bus_call_async) callAsync = nullptr;
    decltype(&sd_bus_add_match_async) addMatchAsync = nullptr;
    decltype(&sd_bus_send) send = nullptr;
    decltype(&sd_bus_message_new_method_call) newMethodCall = nullptr;
    decltype(&sd_bus_message_new_method_return) newMethodReturn = nullptr;
    decltype(&sd_bus_message_new_signal) newSignal = nullptr;
    decltype(&sd_bus_reply_method_errorf) replyError = nullptr;
    decltype(&sd_bus_message_append) append = nullptr;
    decltype(&sd_bus_message_open_container) openContainer = nullptr;
    decltype(&sd_bus_message_close_container) closeContainer = nullptr;
    decltype(&sd_bus_message_read) read = nullptr;
    decltype(&sd_bus_message_enter_container) enterContainer = nullptr;
    decltype(&sd_bus_message_exit_container) exitContainer = nullptr;
    decltype(&sd_bus_message_skip) skip = nullptr;
    decltype(&sd_bus_message_get_error) getError = nullptr;
    decltype(&sd_bus_message_get_interface) getInterface = nullptr;
    decltype(&sd_bus_message_get_member) getMember = nullptr;
    decltype(&sd_bus_message_get_path) getPath = nullptr;
    decltype(&sd_bus_message_unref) messageUnref = nullptr;
    decltype(&sd_bus_slot_unref) slotUnref = nullptr;

private:
    template <typename Function>
    bool Load(Function& function, const char* name);

    // This is the handle from dlopen, null when libsystemd could not be opened; the destructor
    // closes it.
    void* m_library;
    bool m_loaded = false;
};

// Owns one message and lets it go at the end of a scope.
class BusMessage {
public:
    // Takes over one reference to the message, which may be null, and the destructor drops it with
    // messageUnref. The SdBusFunctions must outlive this object, because only a reference to it is
    // kept.
    BusMessage(const SdBusFunctions& sdBus, sd_bus_message* message) : m_sdBus(sdBus), m_message(message) {}
    ~BusMessage() {
        if (m_message != nullptr) {
            m_sdBus.messageUnref(m_message);
        }
    }
    BusMessage(const BusMessage&) = delete;
    BusMessage& operator=(const BusMessage&) = delete;
    sd_bus_message* Get() const { return m_message; }
    // This is handed to sd-bus calls that create a message, such as newMethodReturn, so the new
    // message is stored here and released at the end of the scope.
    sd_bus_message** Out() { return &m_message; }

private:
    const SdBusFunctions& m_sdBus;
    sd_bus_message* m_message;
};
