// Serves our copied text to other programs and fetches theirs, with a bounded wait.
#include "platform/backend/x11/X11Clipboard.h"
#include "platform/base/TextEncoding.h"

#include <poll.h>
#include <time.h>

#include <array>
#include <climits>
#include <cstdint>

namespace {

// How long a paste waits for another program to hand over its text.
constexpr std::int64_t ConversionTimeoutMilliseconds = 500;

// Uses the monotonic clock so that a change of the wall clock cannot move the paste deadline;
// nanoseconds are cut to whole milliseconds, so 2 s and 999999999 ns give 2999.
std::int64_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

// A 1x1 InputOnly window placed off-screen and never mapped; it owns the selection and receives
// the converted text as a property.
X11Clipboard::X11Clipboard(Display* display, const X11Atoms& atoms) : m_display(display), m_atoms(atoms) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m_window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                             CWEventMask, &attributes);
}

X11Clipboard::~X11Clipboard() { XDestroyWindow(m_display, m_window); }

void X11Clipboard::SetText(const std::string& utf8, Time time) {
    m_text = utf8;
    // The owner is read back because the server ignores XSetSelectionOwner when `time` is older
    // than the selection's last change, so `m_owned` is true only once the server confirms it.
    XSetSelectionOwner(m_display, m_atoms.clipboard, m_window, time);
    m_owned = XGetSelectionOwner(m_display, m_atoms.clipboard) == m_window;
}

// Another client took the clipboard; dropping the text makes Text() ask the new owner from now on.
void X11Clipboard::OnSelectionClear(const XSelectionClearEvent& clear) {
    if (clear.selection == m_atoms.clipboard) {
        m_owned = false;
        m_text.clear();
    }
}

void X11Clipboard::OnSelectionRequest(const XSelectionRequestEvent& request) {
    // The reply starts as a refusal (property None), and only a served target replaces it, so an
    // unknown target or a lost ownership still gets an answer rather than a silent wait.
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = m_display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = XlibNone;
    // Clients older than the ICCCM name no property; the target then serves as one.
    const Atom property = request.property != XlibNone ? request.property : request.target;
    if (m_owned && request.selection == m_atoms.clipboard) {
        if (request.target == m_atoms.targets) {
            // The answer to TARGETS lists the four targets the branches below can serve.
            const std::array<Atom, 4> targets = {m_atoms.targets, m_atoms.utf8String, m_atoms.text, XA_STRING};
            XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
            reply.property = property;
        } else if (request.target == m_atoms.utf8String || request.target == m_atoms.text) {
            XChangeProperty(m_display, request.requestor, property, m_atoms.utf8String, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_text.data()), static_cast<int>(m_text.size()));
            reply.property = property;
        } else if (request.target == XA_STRING) {
            // Characters outside Latin-1 become '?', so a STRING request always gets text.
            const std::string latin1 = *Latin1FromUtf8(m_text, Unmappable::Question);
            XChangeProperty(m_display, request.requestor, property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
            reply.property = property;
        }
    }
    XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_display);
}

// Our own text is returned without a round trip; with no owner the answer is empty at once.
// Otherwise UTF-8 is tried first and STRING second, each with its own deadline.
std::string X11Clipboard::Text(Time time) {
    if (m_owned) {
        return m_text;
    }
    if (XGetSelectionOwner(m_display, m_atoms.clipboard) == XlibNone) {
        return "";
    }
    if (RequestConversion(m_atoms.utf8String, time)) {
        return TakeProperty();
    }
    if (RequestConversion(XA_STRING, time)) {
        return TakeProperty();
    }
    return "";
}

bool X11Clipboard::RequestConversion(Atom target, Time time) {
    // The property is deleted first so that a value left by an earlier conversion is never read as
    // this answer.
    XDeleteProperty(m_display, m_window, m_atoms.clipboardProperty);
    XConvertSelection(m_display, m_atoms.clipboard, target, m_atoms.clipboardProperty, m_window, time);
    XFlush(m_display);
    const std::int64_t deadline = MonotonicMilliseconds() + ConversionTimeoutMilliseconds;
    for (;;) {
        XEvent event{};
        // Only SelectionNotify events on our window are taken; all other events stay queued for
        // the backend's loop.
        if (XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event) == True) {
            if (event.xselection.selection == m_atoms.clipboard) {
                return event.xselection.property != XlibNone;
            }
            // A notify for another selection is not our answer, so the wait goes on.
            continue;
        }
        const std::int64_t remaining = deadline - MonotonicMilliseconds();
        if (remaining <= 0) {
            return false;
        }
        pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
        // Sleeps until the server sends something or the time left runs out; the next check reads
        // what arrived.
        poll(&descriptor, 1, static_cast<int>(remaining));
    }
}

std::string X11Clipboard::TakeProperty() {
    Atom type = XlibNone;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // A length of LONG_MAX / 4 32-bit units reads the whole property, and deleting it tells the
    // owner that the transfer is done.
    if (XGetWindowProperty(m_display, m_window, m_atoms.clipboardProperty, 0, LONG_MAX / 4, True, AnyPropertyType,
                           &type, &format, &count, &remaining, &data) != Success) {
        return "";
    }
    std::string text;
    // Text sent in increments (INCR) is far longer than anything the game pastes; it is refused.
    if (data != nullptr && format == 8 && type != m_atoms.incr) {
        text.assign(reinterpret_cast<const char*>(data), count);
        if (type == XA_STRING) {
            text = Utf8FromLatin1(text);
        }
    }
    // Xlib allocated the data even when it was rejected, so it is freed on every path.
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}
