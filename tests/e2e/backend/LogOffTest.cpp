// The log-off request against private buses with stand-in session managers; nobody is logged off.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/logoff/LogOff.h"
#include "tests/e2e/backend/StandInBusService.h"

namespace {

using Answer = StandInService::Answer;

constexpr const char* kNoBus = "unix:path=/nonexistent/pyatnashki-bus";

class LogOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Whatever happens below, the real buses of the machine are never reached.
        PointBusesAt(kNoBus, kNoBus);
    }
    static void PointBusesAt(const std::string& session, const std::string& system) {
        setenv("DBUS_SESSION_BUS_ADDRESS", session.c_str(), 1);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", system.c_str(), 1);
    }

    // Runs the request as the game's event loop does, until it is over or `limit` has passed;
    // whether it was over.
    static bool Drive(LogOff& request, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pollfd descriptor{request.Descriptor(), request.Events(), 0};
            poll(&descriptor, 1, 20);
            if (request.Process()) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

TEST_F(LogOffTest, WithNoBusReachableNoRequestIsMade) {
    EXPECT_EQ(LogOff::Start(), nullptr);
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
        PointBusesAt(session.Address(), kNoBus);
        const std::unique_ptr<LogOff> request = LogOff::Start();
        ASSERT_NE(request, nullptr) << testCase.name;
        EXPECT_TRUE(Drive(*request, std::chrono::seconds(10))) << testCase.name;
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
    PointBusesAt(session.Address(), kNoBus);
    const std::unique_ptr<LogOff> request = LogOff::Start();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(Drive(*request, std::chrono::seconds(10)));
    EXPECT_EQ(gnome.Calls().size(), 1u);
    EXPECT_TRUE(xfce.Calls().empty());
}

// A request that is not taken is followed by nothing: no other session manager is asked, and
// nothing that ends the session by force (logind, standing by on the system bus) is ever called.
TEST_F(LogOffTest, ARequestNotTakenIsFollowedByNothing) {
    struct Case {
        const char* what;
        bool managerRunning;
        Answer answer;
    };
    const Case cases[] = {
        {"no session manager on the bus", false, Answer::Accept},
        {"the session manager refuses", true, Answer::Refuse},
        {"the session manager never answers", true, Answer::Never},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        PrivateBus session;
        PrivateBus system;
        if (session.Address().empty() || system.Address().empty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        StandInService logind(system.Address(), "org.freedesktop.login1", "/org/freedesktop/login1");
        // Xfce's manager would take the request, were it asked after GNOME's.
        std::unique_ptr<StandInService> gnome;
        std::unique_ptr<StandInService> xfce;
        if (testCase.managerRunning) {
            gnome = std::make_unique<StandInService>(session.Address(), "org.gnome.SessionManager",
                                                     "/org/gnome/SessionManager", testCase.answer);
            xfce = std::make_unique<StandInService>(session.Address(), "org.xfce.SessionManager",
                                                    "/org/xfce/SessionManager");
        }
        ASSERT_TRUE(logind.IsReady() && (!gnome || (gnome->IsReady() && xfce->IsReady())));
        PointBusesAt(session.Address(), system.Address());

        const std::unique_ptr<LogOff> request = LogOff::Start();
        ASSERT_NE(request, nullptr);
        EXPECT_TRUE(Drive(*request, std::chrono::seconds(20)));
        if (gnome) {
            EXPECT_EQ(gnome->Calls().size(), 1u);
            EXPECT_TRUE(xfce->Calls().empty());
        }
        EXPECT_TRUE(logind.Calls().empty());
    }
}

TEST_F(LogOffTest, StartingTheRequestNeverWaitsForTheAnswer) {
    PrivateBus session;
    if (session.Address().empty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    StandInService gnome(session.Address(), "org.gnome.SessionManager", "/org/gnome/SessionManager", Answer::Never);
    ASSERT_TRUE(gnome.IsReady());
    PointBusesAt(session.Address(), kNoBus);
    // Start returns while the session manager sits on the call; only the loop that drives the
    // request ever sees its end.
    const std::unique_ptr<LogOff> request = LogOff::Start();
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(Drive(*request, std::chrono::milliseconds(500)));
    EXPECT_EQ(gnome.Calls(), std::vector<std::string>{"org.gnome.SessionManager.Logout(u: 1)"});
    EXPECT_TRUE(request->DeadlineMicroseconds().has_value());
}
