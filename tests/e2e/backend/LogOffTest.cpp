// The log-off request against private buses with stand-in session managers; nobody is logged off.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/session/LogOff.h"
#include "tests/e2e/backend/PrivateDaemon.h"

namespace {

// A dbus-daemon of our own; its address goes where the test wants a session or system bus.
class PrivateBus {
public:
    PrivateBus()
        : m_daemon([](int descriptor) {
              return std::vector<std::string>{"dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf",
                                              "--nofork", "--print-address=" + std::to_string(descriptor)};
          }) {}
    const std::string& Address() const { return m_daemon.Announcement(); }

private:
    PrivateDaemon m_daemon;
};

// A service that owns `name` on a bus and writes down every call made to `path`.
class StandInService {
public:
    StandInService(const std::string& address, const char* name, const char* path) {
        sd_bus_new(&m_bus);
        sd_bus_set_address(m_bus, address.c_str());
        sd_bus_set_bus_client(m_bus, 1);
        m_ready = sd_bus_start(m_bus) >= 0 && sd_bus_request_name(m_bus, name, 0) >= 0 &&
                  sd_bus_add_object(m_bus, nullptr, path, &StandInService::OnCall, this) >= 0;
        m_thread = std::thread([this] {
            while (m_running) {
                if (sd_bus_process(m_bus, nullptr) == 0) {
                    sd_bus_wait(m_bus, 20000);
                }
            }
        });
    }
    ~StandInService() {
        m_running = false;
        m_thread.join();
        sd_bus_flush_close_unref(m_bus);
    }
    bool IsReady() const { return m_ready; }
    // Each call as "interface.member(signature: arguments)".
    std::vector<std::string> Calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    static int OnCall(sd_bus_message* message, void* self, sd_bus_error*) {
        auto& service = *static_cast<StandInService*>(self);
        std::string call = std::string(sd_bus_message_get_interface(message)) + "." +
                           sd_bus_message_get_member(message) + "(" + sd_bus_message_get_signature(message, 1) + ":";
        char type = 0;
        const char* contents = nullptr;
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
        {
            std::lock_guard lock(service.m_mutex);
            service.m_calls.push_back(call);
        }
        return sd_bus_reply_method_return(message, nullptr);
    }

    sd_bus* m_bus = nullptr;
    bool m_ready = false;
    std::atomic<bool> m_running{true};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

class LogOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Whatever happens below, the real buses of the machine are never reached.
        PointBusesAt("unix:path=/nonexistent/pyatnashki-session", "unix:path=/nonexistent/pyatnashki-system");
    }
    static void PointBusesAt(const std::string& session, const std::string& system) {
        setenv("DBUS_SESSION_BUS_ADDRESS", session.c_str(), 1);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", system.c_str(), 1);
    }
};

}  // namespace

TEST_F(LogOffTest, WithNoBusReachableTheRequestFailsAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LogOff::Request("3"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(LogOffTest, EachDesktopsSessionManagerIsAskedInItsOwnWords) {
    struct Case {
        const char* name;
        const char* path;
        const char* expectedCall;
    };
    const Case cases[] = {
        {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager.Logout(u: 1)"},
        {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown.logout(:)"},
        {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface.logout(iii: 0 0 0)"},
        {"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager.Logout(bb: 0 1)"},
    };
    for (const Case& testCase : cases) {
        PrivateBus session;
        if (session.Address().empty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        StandInService manager(session.Address(), testCase.name, testCase.path);
        ASSERT_TRUE(manager.IsReady()) << testCase.name;
        PointBusesAt(session.Address(), "unix:path=/nonexistent/pyatnashki-system");
        EXPECT_TRUE(LogOff::Request("3")) << testCase.name;
        EXPECT_EQ(manager.Calls(), std::vector<std::string>{testCase.expectedCall}) << testCase.name;
    }
}

TEST_F(LogOffTest, OnlyTheFirstRunningSessionManagerIsAsked) {
    PrivateBus session;
    if (session.Address().empty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    StandInService xfce(session.Address(), "org.xfce.SessionManager", "/org/xfce/SessionManager");
    StandInService gnome(session.Address(), "org.gnome.SessionManager", "/org/gnome/SessionManager");
    ASSERT_TRUE(xfce.IsReady() && gnome.IsReady());
    PointBusesAt(session.Address(), "unix:path=/nonexistent/pyatnashki-system");
    EXPECT_TRUE(LogOff::Request("3"));
    EXPECT_EQ(gnome.Calls().size(), 1u);
    EXPECT_TRUE(xfce.Calls().empty());
}

TEST_F(LogOffTest, WithoutASessionManagerLogindEndsTheSession) {
    PrivateBus session;
    PrivateBus system;
    if (session.Address().empty() || system.Address().empty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    StandInService logind(system.Address(), "org.freedesktop.login1", "/org/freedesktop/login1");
    ASSERT_TRUE(logind.IsReady());
    PointBusesAt(session.Address(), system.Address());
    EXPECT_TRUE(LogOff::Request("c42"));
    EXPECT_EQ(logind.Calls(), std::vector<std::string>{"org.freedesktop.login1.Manager.TerminateSession(s: c42)"});
}
