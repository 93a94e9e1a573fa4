// The end signals: each becomes a readable pipe and nothing more, and the handlers come and go.
#include <gtest/gtest.h>

#include <poll.h>

#include <csignal>

#include "platform/backend/signals/EndSignals.h"

namespace {

bool Readable(int descriptor) {
    pollfd watched{descriptor, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

void (*HandlerOf(int signalNumber))(int) {
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

void Ignore(int) {}

}  // namespace

TEST(EndSignals, EachSignalWakesTheWaitOnceAndASecondOneWouldEndTheProgram) {
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        std::signal(signalNumber, Ignore);  // whatever stood before must come back
        {
            EndSignals signals;
            ASSERT_GE(signals.Descriptor(), 0);
            EXPECT_FALSE(Readable(signals.Descriptor()));
            EXPECT_FALSE(signals.Take());
            ASSERT_EQ(std::raise(signalNumber), 0);
            EXPECT_TRUE(Readable(signals.Descriptor()));
            EXPECT_TRUE(signals.Take());
            EXPECT_FALSE(signals.Take());
            EXPECT_FALSE(Readable(signals.Descriptor()));
            // Handled once; the next one takes the default action, so a stuck program still ends.
            EXPECT_EQ(HandlerOf(signalNumber), SIG_DFL);
        }
        EXPECT_EQ(HandlerOf(signalNumber), &Ignore);
        std::signal(signalNumber, SIG_DFL);
    }
}
