// The bridge to the desktop's screen readers: the window system's accessible tree served over
// AT-SPI2, spoken directly on sd-bus, driven by the backend's own wait.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Accessibility.h"

class SdBusFunctions;
class BusMessage;
struct sd_bus;
struct sd_bus_message;

class AtspiBridge : public AccessibleObserver {
public:
    // How long the session bus may take to tell where the accessibility bus is: a launcher that
    // hangs costs the game nothing but this wait in the background.
    static constexpr std::uint64_t kAddressTimeoutMicroseconds = 2'000'000;
    // Messages that may wait unsent for a bus that has stopped reading: past them the bridge
    // gives up, rather than keep every tick of the clock in memory for a screen reader gone astray.
    static constexpr std::uint64_t kMostQueuedMessages = 4096;

    // Asks the session bus, without waiting, where the accessibility bus is; the rest (connecting,
    // registering with the registry) follows in Process. nullptr, with nothing loaded, where there
    // is no session bus or NO_AT_BRIDGE=1 turns screen readers off.
    static std::unique_ptr<AtspiBridge> Start(AccessibleTree& tree, std::string applicationName);
    ~AtspiBridge() override;
    AtspiBridge(const AtspiBridge&) = delete;
    AtspiBridge& operator=(const AtspiBridge&) = delete;

    // What poll() waits for on the bridge's behalf, and when Process must run even if nothing
    // comes (a time-out), on the monotonic clock in microseconds.
    int Descriptor() const;
    short Events() const;
    std::optional<std::uint64_t> DeadlineMicroseconds() const;
    enum class Progress {
        Idle,    // nothing came
        Served,  // requests were answered: some may have posted work to the window system's loop
        Over,    // the bus went away or never answered: drop the bridge
    };
    Progress Process();

    void OnAccessibleEvent(const AccessibleEvent& event) override;

private:
    enum class Stage { AskingAddress, Connecting, Serving, Over };
    AtspiBridge(std::unique_ptr<SdBusFunctions> sdBus, AccessibleTree& tree, std::string applicationName);
    bool AskAddress();
    void OnAddress(sd_bus_message* reply);
    void OnEmbedded(sd_bus_message* reply);
    bool ConnectToAccessibilityBus(const std::string& address);
    // What screen readers listen for, from the registry: events nobody wants are not sent, so
    // that a desktop whose accessibility bus runs without a screen reader costs the clock nothing.
    void AskListeners();
    void OnListeners(sd_bus_message* reply);
    void OnListenerRegistered(sd_bus_message* signal);
    void OnListenerDeregistered(sd_bus_message* signal);
    bool Wanted(const char* interface, const char* member, const char* detail) const;
    void CloseBus();
    friend struct AtspiCallbacks;

    // Requests (AtspiRequests.cpp).
    int OnRequest(sd_bus_message* call);
    int OnCacheRequest(sd_bus_message* call);
    bool AnswerAccessible(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                          BusMessage& reply);
    bool AnswerComponent(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                         BusMessage& reply);
    bool AnswerAction(sd_bus_message* call, const std::string& member, const AccessibleNode& node, BusMessage& reply);
    bool AnswerText(sd_bus_message* call, const std::string& member, const AccessibleNode& node, BusMessage& reply);
    bool AnswerEditableText(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                            BusMessage& reply);
    bool AnswerApplication(sd_bus_message* call, const std::string& member, BusMessage& reply);
    bool AnswerProperties(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                          BusMessage& reply);
    // One property of `interface` as a variant; false when the object has no such property.
    bool AppendProperty(sd_bus_message* message, const std::string& interface, const std::string& name,
                        const AccessibleNode& node);
    void AppendReference(sd_bus_message* message, AccessibleId id);
    void AppendDesktop(sd_bus_message* message);

    // Events (AtspiBridge.cpp).
    void Emit(AccessibleId object, const char* interface, const char* member, const char* detail, int detail1,
              int detail2, char variantType, const void* variantValue);
    void EmitReference(AccessibleId object, const char* interface, const char* member, const char* detail, int detail1,
                       AccessibleId child);

    // Sends a reply or a signal, unless the bus has left too many unsent.
    void Send(sd_bus_message* message);
    std::string PathOf(AccessibleId id) const;
    std::optional<AccessibleId> IdOfPath(const char* path) const;

    std::unique_ptr<SdBusFunctions> m_sdBus;
    AccessibleTree& m_tree;
    std::string m_applicationName;
    sd_bus* m_bus = nullptr;  // the session bus while asking, then the accessibility bus
    Stage m_stage = Stage::AskingAddress;
    std::string m_address;
    std::string m_uniqueName;
    std::string m_desktopName = "org.a11y.atspi.Registry";
    std::string m_desktopPath = "/org/a11y/atspi/accessible/root";
    int m_applicationId = 0;  // given by the registry
    struct Listener {
        std::string bus;
        std::string event;  // as registered: "Object:StateChanged:Focused", "Window::" ...
    };
    std::vector<Listener> m_listeners;
    bool m_listenersKnown = false;  // until the registry has told, every event is sent
};
