// What a POSIX desktop serves beside the display connection: log-off, screen readers, end signals.
#pragma once

#include <poll.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>

class AccessibleTree;
class AtspiBridge;
class EndSignals;
class LogOff;

// The X11 and Wayland backends wait the same way for what the desktop says outside the display:
// the session manager's answer to a log-off request, the screen readers' bus, and the signals
// that end the program. Each backend's wait puts these descriptors beside its connection's in one
// poll(), and hands them here afterwards; the display's own work stays in the backend.
// The end signals are caught while the object lives, so one object at a time in a process.
class DesktopServices {
public:
    // The descriptors this adds to a poll set, after the display connection's.
    static constexpr std::size_t kDescriptors = 3;

    explicit DesktopServices(std::string applicationName);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // Backend::RequestLogOff: sent at once, its answer taken in by the wait, so that the window
    // keeps painting while the session manager thinks. A second request while one is out adds nothing.
    bool RequestLogOff();
    // Backend::ServeAccessibility: the tree is kept until the bridge may start; nullptr drops the bridge.
    void ServeAccessibility(AccessibleTree* tree);
    // Whether the bridge has a tree to serve and has never started: the backend starts it once,
    // after the first picture has gone out, so that its milliseconds come when the player
    // already sees the window.
    bool AccessibilityWaiting() const;
    void StartAccessibility();
    // The screen readers' bridge, once started; nullptr before, without a bus, or once it gave up.
    const AtspiBridge* Accessibility() const { return m_accessibility.get(); }

    // Fills `descriptors` for poll() and returns `timeout` (milliseconds, -1 for none) shortened
    // to the moment the log-off request or the bridge must look at a time-out.
    int AddTo(std::span<pollfd, kDescriptors> descriptors, int timeout) const;
    // After the poll, before anything else: whether an end signal has come, and so the session ends.
    bool EndSignalCame(std::span<const pollfd, kDescriptors> polled);
    // After the poll, once the display's own part is done: drives the log-off request and the bridge.
    enum class Progress {
        Idle,
        // A screen reader's request was answered; it may have posted work (a click) to the window
        // system's loop, which runs only once the wait returns.
        Served,
    };
    Progress Process();

private:
    std::string m_applicationName;
    std::unique_ptr<LogOff> m_logOff;  // a log-off request whose answer has not come yet
    AccessibleTree* m_accessibleTree = nullptr;
    std::unique_ptr<AtspiBridge> m_accessibility;
    bool m_accessibilityStarted = false;
    std::unique_ptr<EndSignals> m_endSignals;
};
