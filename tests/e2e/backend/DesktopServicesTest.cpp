// The desktop's services in a wait of their own against a private session bus, as the backends' waits drive them.
#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Accessibility.h"
#include "platform/backend/services/DesktopServices.h"
#include "tests/e2e/backend/StandInBusService.h"

namespace {

using Answer = StandInService::Answer;
using PollSet = std::array<pollfd, DesktopServices::kDescriptors>;

constexpr const char* kNoBus = "unix:path=/nonexistent/pyatnashki-bus";

// The bridge is only started here; nobody reads the tree.
class EmptyTree : public AccessibleTree {
public:
    std::optional<AccessibleNode> Describe(AccessibleId) override { return std::nullopt; }
    std::optional<AccessibleId> ObjectAt(AccessibleId, POINT) override { return std::nullopt; }
    bool Click(AccessibleId) override { return false; }
    bool Focus(AccessibleId) override { return false; }
    bool EditText(AccessibleId, int, int, const std::string&) override { return false; }
    bool SetCaret(AccessibleId, int) override { return false; }
    void SetObserver(AccessibleObserver*) override {}
};

// What each case asks of the services, and who on the bus hears it.
struct Service {
    const char* what;
    bool logOff;  // else the bridge
    const char* name;
    const char* path;
    const char* expectedCall;
};

const Service kLogOff = {"a log-off request", true, "org.gnome.SessionManager", "/org/gnome/SessionManager",
                         "org.gnome.SessionManager.Logout(u: 1)"};
const Service kBridge = {"the screen readers' bridge", false, "org.a11y.Bus", "/org/a11y/bus",
                         "org.a11y.Bus.GetAddress(:)"};

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real buses of the machine are never reached, and the bridge is not turned off.
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", kNoBus, 1);
        unsetenv("NO_AT_BRIDGE");
    }
    void Ask(DesktopServices& services, const Service& service) {
        if (service.logOff) {
            ASSERT_TRUE(services.RequestLogOff());
            return;
        }
        services.ServeAccessibility(&m_tree);
        ASSERT_TRUE(services.AccessibilityWaiting());
        services.StartAccessibility();
        ASSERT_NE(services.Accessibility(), nullptr);
    }
    // Whether the services still wait for something besides the end signals.
    static bool Busy(const DesktopServices& services) {
        PollSet set{};
        const int timeout = services.AddTo(set, -1);
        int watched = 0;
        for (const pollfd& descriptor : set) {
            watched += descriptor.fd >= 0 ? 1 : 0;
        }
        return watched > 1 || timeout >= 0;
    }

    EmptyTree m_tree;
};

}  // namespace

// A wait that sleeps on nothing but the services' own descriptors, with no time-out of its own,
// carries a request to its end: every sleep ends because the bus has something, and once the
// request is over nothing of it is left in the wait.
TEST_F(DesktopServicesTest, AWaitOnTheirDescriptorsAloneCarriesEachToItsEnd) {
    // The session manager takes the request; the accessibility bus's launcher refuses to say
    // where the bus is, and the bridge gives up.
    struct Case {
        const Service* service;
        Answer answer;
    };
    const Case cases[] = {{&kLogOff, Answer::Accept}, {&kBridge, Answer::Refuse}};
    for (const auto& [service, answer] : cases) {
        SCOPED_TRACE(service->what);
        PrivateBus session;
        if (session.Address().empty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        StandInService peer(session.Address(), service->name, service->path, answer);
        ASSERT_TRUE(peer.IsReady());
        setenv("DBUS_SESSION_BUS_ADDRESS", session.Address().c_str(), 1);
        DesktopServices services("pyatnashki-test");
        EXPECT_FALSE(Busy(services));
        ASSERT_NO_FATAL_FAILURE(Ask(services, *service));
        if (service->logOff) {
            EXPECT_TRUE(services.RequestLogOff());  // a second request while one is out adds nothing
        }
        int rounds = 0;
        while (Busy(services) && rounds++ < 200) {
            PollSet set{};
            // Far longer than the bus takes: a sleep that lasts it found nothing to wake for.
            const int timeout = services.AddTo(set, 10'000);
            ASSERT_GT(poll(set.data(), set.size(), timeout), 0) << "a sleep ended with nothing to read";
            services.Process();
        }
        EXPECT_FALSE(Busy(services));
        EXPECT_EQ(peer.Calls(), std::vector<std::string>{service->expectedCall});
        if (!service->logOff) {
            EXPECT_EQ(services.Accessibility(), nullptr);
        }
    }
}

// Where nobody answers, the wait is shortened to the moment the request gives up, so that it
// ends even when nothing else would wake the program.
TEST_F(DesktopServicesTest, AnUnansweredCallShortensTheWaitToItsTimeOut) {
    struct Case {
        const Service* service;
        int mostMilliseconds;
    };
    const Case cases[] = {{&kLogOff, 5'000}, {&kBridge, 2'000}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.service->what);
        PrivateBus session;
        if (session.Address().empty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        StandInService silent(session.Address(), testCase.service->name, testCase.service->path, Answer::Never);
        ASSERT_TRUE(silent.IsReady());
        setenv("DBUS_SESSION_BUS_ADDRESS", session.Address().c_str(), 1);
        DesktopServices services("pyatnashki-test");
        ASSERT_NO_FATAL_FAILURE(Ask(services, *testCase.service));
        for (int round = 0; round < 500 && silent.Calls().empty(); ++round) {
            PollSet set{};
            poll(set.data(), set.size(), services.AddTo(set, 20));
            services.Process();
        }
        ASSERT_EQ(silent.Calls(), std::vector<std::string>{testCase.service->expectedCall});
        PollSet set{};
        const int unbounded = services.AddTo(set, -1);
        EXPECT_GE(unbounded, 0);
        EXPECT_LE(unbounded, testCase.mostMilliseconds);
        EXPECT_LE(services.AddTo(set, 60'000), testCase.mostMilliseconds);
        EXPECT_EQ(services.AddTo(set, 0), 0);
    }
}
