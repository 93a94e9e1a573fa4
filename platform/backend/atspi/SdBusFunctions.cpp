// Loads the sd-bus functions the bridge calls from libsystemd, by name.
#include "platform/backend/atspi/SdBusFunctions.h"

#include <dlfcn.h>

template <typename Function>
bool SdBusFunctions::Load(Function& function, const char* name) {
    // dlsym returns a void pointer, and the cast gives it the type of the member it fills, which
    // is declared from sd-bus's own prototype. A missing symbol leaves the member null and returns
    // false.
    function = reinterpret_cast<Function>(dlsym(m_library, name));
    return function != nullptr;
}

// RTLD_NOW resolves the library's symbols at load time, and RTLD_LOCAL keeps them out of the
// global namespace. The && chain stops at the first failure, so every member after it stays null
// and m_loaded stays false. Callers see the result through IsLoaded.
SdBusFunctions::SdBusFunctions() : m_library(dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL)) {
    m_loaded = m_library != nullptr && Load(openUser, "sd_bus_open_user") && Load(newBus, "sd_bus_new") &&
               Load(setAddress, "sd_bus_set_address") && Load(setBusClient, "sd_bus_set_bus_client") &&
               Load(start, "sd_bus_start") && Load(close, "sd_bus_close") && Load(unref, "sd_bus_unref") &&
               Load(uniqueName, "sd_bus_get_unique_name") && Load(getFd, "sd_bus_get_fd") &&
               Load(getEvents, "sd_bus_get_events") && Load(getTimeout, "sd_bus_get_timeout") &&
               Load(queuedWrites, "sd_bus_get_n_queued_write") && Load(process, "sd_bus_process") &&
               Load(addFallback, "sd_bus_add_fallback") && Load(addObject, "sd_bus_add_object") &&
               Load(callAsync, "sd_bus_call_async") && Load(addMatchAsync, "sd_bus_add_match_async") &&
               Load(enterContainer, "sd_bus_message_enter_container") &&
               Load(exitContainer, "sd_bus_message_exit_container") && Load(send, "sd_bus_send") &&
               Load(newMethodCall, "sd_bus_message_new_method_call") &&
               Load(newMethodReturn, "sd_bus_message_new_method_return") &&
               Load(newSignal, "sd_bus_message_new_signal") && Load(replyError, "sd_bus_reply_method_errorf") &&
               Load(append, "sd_bus_message_append") && Load(openContainer, "sd_bus_message_open_container") &&
               Load(closeContainer, "sd_bus_message_close_container") && Load(read, "sd_bus_message_read") &&
               Load(skip, "sd_bus_message_skip") && Load(getError, "sd_bus_message_get_error") &&
               Load(getInterface, "sd_bus_message_get_interface") && Load(getMember, "sd_bus_message_get_member") &&
               Load(getPath, "sd_bus_message_get_path") && Load(messageUnref, "sd_bus_message_unref") &&
               Load(slotUnref, "sd_bus_slot_unref");
}

SdBusFunctions::~SdBusFunctions() {
    // Only a library that was opened is closed, and the function pointers are invalid afterwards.
    if (m_library != nullptr) {
        dlclose(m_library);
    }
}
