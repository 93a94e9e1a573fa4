// The bridge's start-up (where the accessibility bus is, connecting, registering) and the events
// it sends as the window system changes.
#include "platform/backend/atspi/AtspiBridge.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/backend/atspi/AtspiNames.h"
#include "platform/backend/atspi/SdBusFunctions.h"

namespace {

// Used for the GetId, Embed and GetRegisteredEvents calls on the accessibility bus; past it sd-bus
// answers the pending call with an error reply, which the callbacks treat as the bus having failed
// (Embed, GetId) or the registry having no list (GetRegisteredEvents).
constexpr std::uint64_t kRegistryTimeoutMicroseconds = 5'000'000;

// Where sd_bus_open_user would look: the address in the environment, else the user's bus socket.
bool SessionBusExists() {
    // A non-empty address is taken as proof of a bus without checking it; only without one does
    // the socket under the runtime directory decide.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    // With no runtime directory there is nowhere left to look for the bus, so the bridge is not
    // started.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return false;
    }
    // The path must exist and be a socket: a plain file or a directory named bus does not count.
    struct stat status {};
    return stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Other toolkits' switch, which players who do not want their screen reader here already set.
bool TurnedOff() {
    // Only the exact value "1" turns the bridge off; "0", "true" or an empty value leave it on.
    const char* value = std::getenv("NO_AT_BRIDGE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

// sd-bus calls back with its own signature, which the header does not know.
struct AtspiCallbacks {
    // Each trampoline turns sd-bus's untyped userdata back into the bridge that registered it;
    // replies and signals always report 0, while requests pass the handler's own result to sd-bus.
    static int OnAddress(sd_bus_message* reply, void* bridge, sd_bus_error*) {
        static_cast<AtspiBridge*>(bridge)->OnAddress(reply);
        return 0;
    }
    static int OnHello(sd_bus_message* reply, void* bridge, sd_bus_error*);
    static int OnEmbedded(sd_bus_message* reply, void* bridge, sd_bus_error*) {
        static_cast<AtspiBridge*>(bridge)->OnEmbedded(reply);
        return 0;
    }
    static int OnRequest(sd_bus_message* call, void* bridge, sd_bus_error*) {
        return static_cast<AtspiBridge*>(bridge)->OnRequest(call);
    }
    static int OnCacheRequest(sd_bus_message* call, void* bridge, sd_bus_error*) {
        return static_cast<AtspiBridge*>(bridge)->OnCacheRequest(call);
    }
    static int OnListeners(sd_bus_message* reply, void* bridge, sd_bus_error*) {
        static_cast<AtspiBridge*>(bridge)->OnListeners(reply);
        return 0;
    }
    static int OnListenerRegistered(sd_bus_message* signal, void* bridge, sd_bus_error*) {
        static_cast<AtspiBridge*>(bridge)->OnListenerRegistered(signal);
        return 0;
    }
    static int OnListenerDeregistered(sd_bus_message* signal, void* bridge, sd_bus_error*) {
        static_cast<AtspiBridge*>(bridge)->OnListenerDeregistered(signal);
        return 0;
    }
};

// The environment checks come first so that the sd-bus library is not even loaded where the bridge
// could not run, and a failed first call leaves no half-started bridge behind.
std::unique_ptr<AtspiBridge> AtspiBridge::Start(AccessibleTree& tree, std::string applicationName) {
    if (TurnedOff() || !SessionBusExists()) {
        return nullptr;
    }
    auto sdBus = std::make_unique<SdBusFunctions>();
    if (!sdBus->IsLoaded()) {
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<AtspiBridge> bridge(new AtspiBridge(std::move(sdBus), tree, std::move(applicationName)));
    if (!bridge->AskAddress()) {
        return nullptr;
    }
    return bridge;
}

AtspiBridge::AtspiBridge(std::unique_ptr<SdBusFunctions> sdBus, AccessibleTree& tree, std::string applicationName)
    : m_sdBus(std::move(sdBus)), m_tree(tree), m_applicationName(std::move(applicationName)) {}

// The observer is cleared before the bus closes so the tree cannot call back into a bridge being
// torn down.
AtspiBridge::~AtspiBridge() {
    m_tree.SetObserver(nullptr);
    CloseBus();
}

// Safe to call twice or with no bus: m_bus is nulled after release, which
// ConnectToAccessibilityBus relies on when it swaps the session bus for the accessibility bus.
void AtspiBridge::CloseBus() {
    if (m_bus != nullptr) {
        // Closed, not flushed: a bus that has stopped reading must not hold the game.
        m_sdBus->close(m_bus);
        m_sdBus->unref(m_bus);
        m_bus = nullptr;
    }
}

// Opens the session bus and sends GetAddress without waiting; the answer arrives through OnAddress
// during a later Process. m_bus is reset on failure so Descriptor and Process see no bus.
bool AtspiBridge::AskAddress() {
    if (m_sdBus->openUser(&m_bus) < 0) {
        m_bus = nullptr;
        return false;
    }
    BusMessage call(*m_sdBus, nullptr);
    return m_sdBus->newMethodCall(m_bus, call.Out(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress") >=
               0 &&
           m_sdBus->callAsync(m_bus, nullptr, call.Get(), &AtspiCallbacks::OnAddress, this,
                              kAddressTimeoutMicroseconds) >= 0;
}

// Runs inside sd_bus_process on the session bus, so it only records the address; closing that bus
// here would free it under its own dispatch.
void AtspiBridge::OnAddress(sd_bus_message* reply) {
    const char* address = nullptr;
    if (m_sdBus->getError(reply) != nullptr || m_sdBus->read(reply, "s", &address) < 0 || address == nullptr ||
        *address == '\0') {
        m_stage = Stage::Over;  // no launcher, a refusal or a time-out: no screen reader to serve
        return;
    }
    m_address = address;
    m_stage = Stage::Connecting;  // the session bus is let go once its callback has returned
}

// Replaces the session bus with a private client connection to the given address, serves every
// object path under the accessible prefix through OnRequest and the cache path through
// OnCacheRequest, then sends GetId so that OnHello fires once the connection is up.
bool AtspiBridge::ConnectToAccessibilityBus(const std::string& address) {
    CloseBus();
    if (m_sdBus->newBus(&m_bus) < 0) {
        m_bus = nullptr;
        return false;
    }
    // The connection and its greeting go on while the game runs; the first reply says they are done.
    BusMessage call(*m_sdBus, nullptr);
    return m_sdBus->setAddress(m_bus, address.c_str()) >= 0 && m_sdBus->setBusClient(m_bus, 1) >= 0 &&
           m_sdBus->start(m_bus) >= 0 &&
           m_sdBus->addFallback(m_bus, nullptr, atspi::kAccessiblePathPrefix, &AtspiCallbacks::OnRequest, this) >= 0 &&
           m_sdBus->addObject(m_bus, nullptr, atspi::kCachePath, &AtspiCallbacks::OnCacheRequest, this) >= 0 &&
           m_sdBus->newMethodCall(m_bus, call.Out(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "GetId") >= 0 &&
           m_sdBus->callAsync(m_bus, nullptr, call.Get(), &AtspiCallbacks::OnHello, this,
                              kRegistryTimeoutMicroseconds) >= 0;
}

// Second step of registration: with the bus's unique name known, asks the registry to Embed our
// root object, naming ourselves by that unique name and root path; OnEmbedded takes the reply.
int AtspiCallbacks::OnHello(sd_bus_message* reply, void* self, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(self);
    const char* uniqueName = nullptr;
    // The greeting is answered before any reply, so the bus's own name for us is known now.
    if (bridge.m_sdBus->getError(reply) != nullptr || bridge.m_sdBus->uniqueName(bridge.m_bus, &uniqueName) < 0) {
        bridge.m_stage = AtspiBridge::Stage::Over;
        return 0;
    }
    bridge.m_uniqueName = uniqueName;
    BusMessage call(*bridge.m_sdBus, nullptr);
    if (bridge.m_sdBus->newMethodCall(bridge.m_bus, call.Out(), "org.a11y.atspi.Registry", atspi::kRootPath,
                                      "org.a11y.atspi.Socket", "Embed") < 0 ||
        bridge.m_sdBus->append(call.Get(), "(so)", uniqueName, atspi::kRootPath) < 0 ||
        bridge.m_sdBus->callAsync(bridge.m_bus, nullptr, call.Get(), &AtspiCallbacks::OnEmbedded, self,
                                  kRegistryTimeoutMicroseconds) < 0) {
        bridge.m_stage = AtspiBridge::Stage::Over;
    }
    return 0;
}

// Last step of registration: only now does the stage become Serving and the bridge become the
// tree's observer, so no event is sent before the desktop is known.
void AtspiBridge::OnEmbedded(sd_bus_message* reply) {
    const char* name = nullptr;
    const char* path = nullptr;
    if (m_sdBus->getError(reply) != nullptr || m_sdBus->read(reply, "(so)", &name, &path) < 0) {
        m_stage = Stage::Over;
        return;
    }
    // The application's parent is the desktop the registry answered with.
    m_desktopName = name;
    m_desktopPath = path;
    m_stage = Stage::Serving;
    m_tree.SetObserver(this);
    AskListeners();
}

// If any of the three calls fails the bridge keeps serving with m_listenersKnown false, which
// sends every event.
void AtspiBridge::AskListeners() {
    // The signals are subscribed to before the list is asked for, so that no registration falls
    // between the two.
    constexpr const char* kRegistered =
        "type='signal',sender='org.a11y.atspi.Registry',interface='org.a11y.atspi.Registry',"
        "member='EventListenerRegistered'";
    constexpr const char* kDeregistered =
        "type='signal',sender='org.a11y.atspi.Registry',interface='org.a11y.atspi.Registry',"
        "member='EventListenerDeregistered'";
    BusMessage call(*m_sdBus, nullptr);
    if (m_sdBus->addMatchAsync(m_bus, nullptr, kRegistered, &AtspiCallbacks::OnListenerRegistered, nullptr, this) >=
            0 &&
        m_sdBus->addMatchAsync(m_bus, nullptr, kDeregistered, &AtspiCallbacks::OnListenerDeregistered, nullptr, this) >=
            0 &&
        m_sdBus->newMethodCall(m_bus, call.Out(), "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                               "org.a11y.atspi.Registry", "GetRegisteredEvents") >= 0) {
        m_sdBus->callAsync(m_bus, nullptr, call.Get(), &AtspiCallbacks::OnListeners, this,
                           kRegistryTimeoutMicroseconds);
    }
}

// The reply is an array of (bus, event) pairs; read returns 0 once the array is exhausted, ending
// the loop.
void AtspiBridge::OnListeners(sd_bus_message* reply) {
    // A registry that cannot tell leaves every event sent, as before it was asked.
    if (m_sdBus->getError(reply) != nullptr || m_sdBus->enterContainer(reply, 'a', "(ss)") < 0) {
        return;
    }
    const char* bus = nullptr;
    const char* event = nullptr;
    while (m_sdBus->read(reply, "(ss)", &bus, &event) > 0) {
        m_listeners.push_back(Listener{bus, event});
    }
    m_sdBus->exitContainer(reply);
    // From here on Wanted filters by the list; before it, everything passed.
    m_listenersKnown = true;
}

// Duplicates are kept as they come; a listener registered twice simply matches twice.
void AtspiBridge::OnListenerRegistered(sd_bus_message* signal) {
    const char* bus = nullptr;
    const char* event = nullptr;
    if (m_sdBus->read(signal, "ss", &bus, &event) >= 0) {
        m_listeners.push_back(Listener{bus, event});
    }
}

// Removes every entry of that bus whose event matches exactly, so a duplicate registration is
// removed together with its twin.
void AtspiBridge::OnListenerDeregistered(sd_bus_message* signal) {
    const char* bus = nullptr;
    const char* event = nullptr;
    if (m_sdBus->read(signal, "ss", &bus, &event) < 0) {
        return;
    }
    // An empty event: the client has left, with everything it listened for.
    std::erase_if(m_listeners, [&](const Listener& listener) {
        return listener.bus == bus && (*event == '\0' || listener.event == event);
    });
}

// True when any listener's pattern matches; until the list has arrived every event counts as
// wanted.
bool AtspiBridge::Wanted(const char* interface, const char* member, const char* detail) const {
    return !m_listenersKnown || std::any_of(m_listeners.begin(), m_listeners.end(), [&](const Listener& listener) {
        return atspi::ListenerWants(listener.event, interface, member, detail);
    });
}

// -1 tells the caller there is nothing to poll.
int AtspiBridge::Descriptor() const {
    return m_bus != nullptr ? m_sdBus->getFd(m_bus) : -1;
}

// A negative error from sd-bus is reported as no events rather than passed on as poll flags.
short AtspiBridge::Events() const {
    const int events = m_bus != nullptr ? m_sdBus->getEvents(m_bus) : 0;
    return static_cast<short>(events > 0 ? events : 0);
}

// sd-bus reports UINT64_MAX when no time-out is pending, which is returned as no deadline.
std::optional<std::uint64_t> AtspiBridge::DeadlineMicroseconds() const {
    std::uint64_t deadline = 0;
    if (m_bus == nullptr || m_sdBus->getTimeout(m_bus, &deadline) < 0 || deadline == UINT64_MAX) {
        return std::nullopt;
    }
    return deadline;
}

// Dispatches until sd-bus has nothing left (process returns 0) or the bridge is over; served
// records whether anything at all was handled during this call.
AtspiBridge::Progress AtspiBridge::Process() {
    bool served = false;
    while (m_stage != Stage::Over && m_bus != nullptr) {
        const int result = m_sdBus->process(m_bus, nullptr);
        if (result < 0) {
            m_stage = Stage::Over;  // the bus went away
        } else if (result == 0) {
            break;
        }
        served = served || result > 0;
        // The stage switch to the accessibility bus happens here, between two process calls,
        // because OnAddress ran on the very bus that ConnectToAccessibilityBus closes.
        if (m_stage == Stage::Connecting && m_uniqueName.empty() && !m_address.empty()) {
            // m_address is cleared after the move so that it is reliably empty and the connect
            // step is not retried on the next pass.
            const std::string address = std::move(m_address);
            m_address.clear();
            if (!ConnectToAccessibilityBus(address)) {
                m_stage = Stage::Over;
            }
        }
    }
    // Clearing the observer here as well covers every path into Over, including failures inside
    // callbacks, so the tree stops reporting to a dead bridge.
    if (m_stage == Stage::Over) {
        m_tree.SetObserver(nullptr);
        return Progress::Over;
    }
    return served ? Progress::Served : Progress::Idle;
}

// --- Events ---------------------------------------------------------------------------------

void AtspiBridge::Emit(AccessibleId object, const char* interface, const char* member, const char* detail, int detail1,
                       int detail2, char variantType, const void* variantValue) {
    // Body layout is detail string, detail1, detail2, one variant and an empty a{sv}; the
    // variant's type comes from variantType, and variantValue must point to that type for 's', 'd'
    // and 'r'.
    if (m_stage != Stage::Serving || !Wanted(interface, member, detail)) {
        return;
    }
    BusMessage signal(*m_sdBus, nullptr);
    const std::string path = PathOf(object);
    if (m_sdBus->newSignal(m_bus, signal.Out(), path.c_str(), interface, member) < 0 ||
        m_sdBus->append(signal.Get(), "sii", detail, detail1, detail2) < 0) {
        return;
    }
    int appended = 0;
    switch (variantType) {
    case 's':
        appended = m_sdBus->append(signal.Get(), "v", "s", static_cast<const char*>(variantValue));
        break;
    case 'd':
        appended = m_sdBus->append(signal.Get(), "v", "d", *static_cast<const double*>(variantValue));
        break;
    case 'r': {
        const RECT& rect = *static_cast<const RECT*>(variantValue);
        // The rect's edges become position and size: left 10, right 110 gives width 100.
        appended = m_sdBus->append(signal.Get(), "v", "(iiii)", rect.left, rect.top, rect.right - rect.left,
                                   rect.bottom - rect.top);
        break;
    }
    default:
        // Any other variant type ignores variantValue and sends the integer 0.
        appended = m_sdBus->append(signal.Get(), "v", "i", 0);
        break;
    }
    if (appended < 0 || m_sdBus->append(signal.Get(), "a{sv}", 0) < 0) {
        return;
    }
    Send(signal.Get());
}

// Checked on every outgoing message: once 4096 writes are waiting unread, the bridge stops rather
// than queue more.
void AtspiBridge::Send(sd_bus_message* message) {
    std::uint64_t queued = 0;
    if (m_sdBus->queuedWrites(m_bus, &queued) >= 0 && queued >= kMostQueuedMessages) {
        m_stage = Stage::Over;  // dropped at the next Process
        m_tree.SetObserver(nullptr);
        return;
    }
    m_sdBus->send(m_bus, message, nullptr);
}

// Like Emit, but the variant is an object reference made of our unique name and the child's path,
// and detail2 is always 0.
void AtspiBridge::EmitReference(AccessibleId object, const char* interface, const char* member, const char* detail,
                                int detail1, AccessibleId child) {
    if (m_stage != Stage::Serving || !Wanted(interface, member, detail)) {
        return;
    }
    BusMessage signal(*m_sdBus, nullptr);
    const std::string path = PathOf(object);
    const std::string childPath = PathOf(child);
    if (m_sdBus->newSignal(m_bus, signal.Out(), path.c_str(), interface, member) >= 0 &&
        m_sdBus->append(signal.Get(), "siiv", detail, detail1, 0, "(so)", m_uniqueName.c_str(), childPath.c_str()) >=
            0 &&
        m_sdBus->append(signal.Get(), "a{sv}", 0) >= 0) {
        Send(signal.Get());
    }
}

void AtspiBridge::OnAccessibleEvent(const AccessibleEvent& event) {
    using Type = AccessibleEvent::Type;
    const char* object = atspi::kEventObject;
    const char* window = atspi::kEventWindow;
    switch (event.type) {
    case Type::FocusGained:
    case Type::FocusLost:
        // Loss sends only the focused state change; gain also sends the separate Focus event.
        Emit(event.object, object, "StateChanged", "focused", event.type == Type::FocusGained ? 1 : 0, 0, 'i', nullptr);
        if (event.type == Type::FocusGained) {
            Emit(event.object, atspi::kEventFocus, "Focus", "", 0, 0, 'i', nullptr);
        }
        break;
    case Type::StateChanged:
        // One internal state change can emit several names, since some bits map to more than one
        // AT-SPI state.
        for (const char* name : atspi::StateNames(event.state)) {
            Emit(event.object, object, "StateChanged", name, event.on ? 1 : 0, 0, 'i', nullptr);
        }
        break;
    case Type::NameChanged:
        Emit(event.object, object, "PropertyChange", "accessible-name", 0, 0, 's', event.text.c_str());
        break;
    case Type::DescriptionChanged:
        Emit(event.object, object, "PropertyChange", "accessible-description", 0, 0, 's', event.text.c_str());
        break;
    case Type::ValueChanged:
        // The value is read from the tree now rather than carried by the event, and nothing is
        // sent for an object with no value; the pointer stays valid because node lives until the
        // end of the Emit call.
        if (const std::optional<AccessibleNode> node = m_tree.Describe(event.object); node && node->value) {
            Emit(event.object, object, "PropertyChange", "accessible-value", 0, 0, 'd', &node->value->current);
        }
        break;
    case Type::TextInserted:
    case Type::TextRemoved:
        // detail2 counts characters, not bytes: inserting "é" sends 1, though it is two bytes.
        Emit(event.object, object, "TextChanged", event.type == Type::TextInserted ? "insert" : "delete", event.offset,
             atspi::CharacterCount(event.text), 's', event.text.c_str());
        break;
    case Type::BoundsChanged:
        if (const std::optional<AccessibleNode> node = m_tree.Describe(event.object)) {
            Emit(event.object, object, "BoundsChanged", "", 0, 0, 'r', &node->extents);
        }
        break;
    case Type::CaretMoved:
        Emit(event.object, object, "TextCaretMoved", "", event.offset, 0, 'i', nullptr);
        break;
    case Type::WindowShown:
    case Type::WindowHidden: {
        // The add is sent before Create and the remove after Destroy, so the window is listed as
        // the application's child throughout its Create to Destroy span.
        const bool shown = event.type == Type::WindowShown;
        const std::optional<AccessibleNode> node = m_tree.Describe(event.object);
        const std::string name = node ? node->name : "";
        if (shown) {
            EmitReference(kApplicationId, object, "ChildrenChanged", "add", event.offset, event.object);
            Emit(event.object, window, "Create", "", 0, 0, 's', name.c_str());
        } else {
            Emit(event.object, window, "Destroy", "", 0, 0, 's', name.c_str());
            EmitReference(kApplicationId, object, "ChildrenChanged", "remove", event.offset, event.object);
        }
        break;
    }
    case Type::WindowActivated:
    case Type::WindowDeactivated: {
        const bool active = event.type == Type::WindowActivated;
        const std::optional<AccessibleNode> node = m_tree.Describe(event.object);
        const std::string name = node ? node->name : "";
        Emit(event.object, window, active ? "Activate" : "Deactivate", "", 0, 0, 's', name.c_str());
        Emit(event.object, object, "StateChanged", "active", active ? 1 : 0, 0, 'i', nullptr);
        break;
    }
    }
}

// The application is the root path; any other id is the prefix, a slash and its decimal number, so
// id 42 ends in "/42".
std::string AtspiBridge::PathOf(AccessibleId id) const {
    return id == kApplicationId ? std::string(atspi::kRootPath)
                                : std::string(atspi::kAccessiblePathPrefix) + "/" + std::to_string(id);
}

// Inverse of PathOf: the root path gives kApplicationId, otherwise the path must be the prefix,
// one slash and a decimal number.
std::optional<AccessibleId> AtspiBridge::IdOfPath(const char* path) const {
    if (path == nullptr) {
        return std::nullopt;
    }
    if (std::strcmp(path, atspi::kRootPath) == 0) {
        return kApplicationId;
    }
    const std::size_t prefix = std::strlen(atspi::kAccessiblePathPrefix);
    if (std::strncmp(path, atspi::kAccessiblePathPrefix, prefix) != 0 || path[prefix] != '/') {
        return std::nullopt;
    }
    const char* digits = path + prefix + 1;
    // A leading zero is refused so each id has a single spelling; "/07" or "/0" gives no id, and
    // longer than 19 digits is refused before any arithmetic.
    if (*digits < '1' || *digits > '9' || std::strlen(digits) > 19) {
        return std::nullopt;
    }
    AccessibleId id = 0;
    for (const char* digit = digits; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            return std::nullopt;
        }
        // Digits accumulate left to right: "42" gives 4, then 4 × 10 + 2.
        id = id * 10 + static_cast<AccessibleId>(*digit - '0');
    }
    return id;
}
