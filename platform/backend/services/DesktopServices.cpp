// DesktopServices: the log-off request, the screen readers' bridge and the end signals in a backend's poll().
#include "platform/backend/services/DesktopServices.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/backend/atspi/AtspiBridge.h"
#include "platform/backend/logoff/LogOff.h"
#include "platform/backend/signals/EndSignals.h"

namespace {

// `timeout` of poll() in milliseconds (-1 for none), shortened to a deadline on the monotonic
// clock in microseconds; a deadline that has passed makes it 0.
int TimeoutUntil(int timeout, std::optional<std::uint64_t> deadlineMicroseconds) {
    // Without a deadline the caller's timeout stands unchanged, -1 included.
    if (!deadlineMicroseconds) {
        return timeout;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t nowMicroseconds =
        static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
    if (*deadlineMicroseconds <= nowMicroseconds) {
        return 0;
    }
    // Rounded up so poll() does not wake just before the deadline: 1500 microseconds left gives
    // (1500 + 999) / 1000 = 2 milliseconds.
    const std::uint64_t milliseconds = (*deadlineMicroseconds - nowMicroseconds + 999u) / 1000u;
    // Capped at INT_MAX, since poll() takes its timeout as an int.
    const int untilDeadline = static_cast<int>(std::min<std::uint64_t>(milliseconds, INT_MAX));
    // With no timeout of its own the deadline alone decides; otherwise the sooner wins, so a
    // timeout of 10 and 2 milliseconds to the deadline give 2.
    return timeout < 0 ? untilDeadline : std::min(timeout, untilDeadline);
}

}  // namespace

DesktopServices::DesktopServices(std::string applicationName)
    : m_applicationName(std::move(applicationName)), m_endSignals(std::make_unique<EndSignals>()) {}

DesktopServices::~DesktopServices() {
    // The bridge goes first: it reads the window system's tree, which is going away too.
    m_accessibility.reset();
    m_logOff.reset();
}

bool DesktopServices::RequestLogOff() {
    // A request already out is kept and nothing new is sent; the call still reports true.
    if (!m_logOff) {
        m_logOff = LogOff::Start();
    }
    return m_logOff != nullptr;
}

void DesktopServices::ServeAccessibility(AccessibleTree* tree) {
    m_accessibleTree = tree;
    // Once the bridge has started, a later tree is never served: the started flag stays set.
    if (tree == nullptr) {
        m_accessibility.reset();
    }
}

bool DesktopServices::AccessibilityWaiting() const { return !m_accessibilityStarted && m_accessibleTree != nullptr; }

void DesktopServices::StartAccessibility() {
    // Set before the start, so a bridge that fails to start (nullptr) is not tried again by
    // AccessibilityWaiting.
    m_accessibilityStarted = true;
    m_accessibility = AtspiBridge::Start(*m_accessibleTree, m_applicationName);
}

[[gnu::hot]] int DesktopServices::AddTo(std::span<pollfd, kDescriptors> descriptors, int timeout) const {
    // Unused slots hold descriptor -1, which poll() ignores, keeping the order log-off, bridge,
    // end signals.
    descriptors[0] = {-1, 0, 0};
    descriptors[1] = {-1, 0, 0};
    descriptors[2] = {m_endSignals->Descriptor(), POLLIN, 0};
    if (m_logOff) {
        descriptors[0] = {m_logOff->Descriptor(), m_logOff->Events(), 0};
        timeout = TimeoutUntil(timeout, m_logOff->DeadlineMicroseconds());
    }
    if (m_accessibility) {
        descriptors[1] = {m_accessibility->Descriptor(), m_accessibility->Events(), 0};
        timeout = TimeoutUntil(timeout, m_accessibility->DeadlineMicroseconds());
    }
    return timeout;
}

[[gnu::hot]] bool DesktopServices::EndSignalCame(std::span<const pollfd, kDescriptors> polled) {
    // Take runs only when poll() saw the signals' descriptor stir.
    return polled[2].revents != 0 && m_endSignals->Take();
}

[[gnu::hot]] DesktopServices::Progress DesktopServices::Process() {
    // A finished request is dropped, so its descriptor and deadline leave the next AddTo.
    if (m_logOff && m_logOff->Process()) {
        m_logOff.reset();
    }
    if (m_accessibility) {
        const AtspiBridge::Progress progress = m_accessibility->Process();
        if (progress == AtspiBridge::Progress::Over) {
            // Served returns at once, so the caller can run the window system's loop for any
            // posted work.
            m_accessibility.reset();
        } else if (progress == AtspiBridge::Progress::Served) {
            return Progress::Served;
        }
    }
    return Progress::Idle;
}
