// The stand-in window manager: MapRequest and ConfigureRequest handled as ICCCM asks of a real one.
#include "tests/e2e/backend/StandInWindowManager.h"

#include <chrono>

namespace {

// Written by the error handler during the constructor's sync; it lives at file level because an
// Xlib error handler takes no pointer of our own.
bool redirectRefused = false;

// Only BadAccess counts, the error the server gives when another client already redirects the
// root's substructure; other errors are ignored.
int NoteRefusal(Display*, XErrorEvent* error) {
    redirectRefused = redirectRefused || error->error_code == BadAccess;
    return 0;
}

}  // namespace

StandInWindowManager::StandInWindowManager() : m_display(XOpenDisplay(nullptr)) {
    if (m_display == nullptr) {
        return;
    }
    // Cleared for each instance, so a refusal seen by an earlier one does not count here.
    redirectRefused = false;
    XErrorHandler previous = XSetErrorHandler(NoteRefusal);
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureRedirectMask | SubstructureNotifyMask);
    // XSync makes the server handle the selection and return any error while NoteRefusal is
    // installed; without it the error could arrive after the previous handler is back.
    XSync(m_display, False);
    XSetErrorHandler(previous);
    if (redirectRefused) {
        return;
    }
    m_running = true;
    // The event thread starts only once the redirection is ours.
    m_thread = std::thread([this] { Run(); });
}

StandInWindowManager::~StandInWindowManager() {
    if (m_running) {
        m_running = false;
        // Joined before XCloseDisplay, since Run uses the same connection.
        m_thread.join();
    }
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
}

// XPending is checked under the mutex instead of blocking in XNextEvent, so DragClientTo can take
// the connection between events and m_running is checked about every 2 ms.
void StandInWindowManager::Run() {
    while (m_running) {
        std::unique_lock lock(m_mutex);
        if (XPending(m_display) == 0) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        XEvent event{};
        XNextEvent(m_display, &event);
        // Only MapRequest and ConfigureRequest lead to action; other events are read and dropped.
        if (event.type == MapRequest) {
            Manage(event.xmaprequest.window);
        } else if (event.type == ConfigureRequest) {
            Configure(event.xconfigurerequest);
        }
        // Flushed while the lock is still held, so these requests go out before DragClientTo can
        // write its own.
        XFlush(m_display);
    }
}

// The frame sits TitleHeight above the client and is that much taller: a client asking for 100,80
// at 120x90 gets a frame at 100,60 of 120x110, with the client at 0,20 in it, so its top-left
// stays at 100,80.
void StandInWindowManager::Manage(XWindow client) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, client, &attributes);
    // The windows ask for static gravity: the client itself stays where it asked to be.
    const XWindow frame = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), attributes.x,
                                              attributes.y - TitleHeight, static_cast<unsigned>(attributes.width),
                                              static_cast<unsigned>(attributes.height + TitleHeight), 0, 0, 0x808080);
    // Requests of the client, a child of the frame from now on, must still come to us.
    XSelectInput(m_display, frame, SubstructureRedirectMask | SubstructureNotifyMask);
    // With the client in the save set, the server puts it back on the root and keeps it if this
    // connection closes.
    XAddToSaveSet(m_display, client);
    XReparentWindow(m_display, client, frame, 0, TitleHeight);
    XMapWindow(m_display, frame);
    // The client's own map was redirected to us as the MapRequest, so the window is mapped here or
    // it would stay hidden.
    XMapWindow(m_display, client);
    PlaceClient(client, frame, attributes.x, attributes.y, attributes.width, attributes.height);
}

// An unframed window gets its request passed on with only the mask's low four bits, CWX, CWY,
// CWWidth and CWHeight; border, sibling and stacking changes are dropped.
void StandInWindowManager::Configure(const XConfigureRequestEvent& request) {
    const XWindow frame = FrameOf(request.window);
    if (frame == XlibNone) {
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        XConfigureWindow(m_display, request.window, static_cast<unsigned>(request.value_mask) & 0xF, &changes);
        return;
    }
    // A framed window keeps its current size; its position comes from the request where CWX or CWY
    // is set, else from where it is now on the root.
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, request.window, &attributes);
    int x = 0;
    int y = 0;
    XWindow child = XlibNone;
    // Finds the client's current top-left in root coordinates, the default for any coordinate the
    // request leaves out.
    XTranslateCoordinates(m_display, request.window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    if ((request.value_mask & CWX) != 0) {
        x = request.x;
    }
    if ((request.value_mask & CWY) != 0) {
        y = request.y;
    }
    PlaceClient(request.window, frame, x, y, attributes.width, attributes.height);
}

void StandInWindowManager::DragClientTo(XWindow client, int x, int y) {
    // Called from the test's thread while Run uses the same connection, hence the lock.
    std::lock_guard lock(m_mutex);
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, client, &attributes);
    PlaceClient(client, FrameOf(client), x, y, attributes.width, attributes.height);
    XFlush(m_display);
}

void StandInWindowManager::PlaceClient(XWindow client, XWindow frame, int x, int y, int width, int height) {
    // Moves only the frame; with the title strip the client's top-left lands exactly at x, y.
    XMoveWindow(m_display, frame, x, y - TitleHeight);
    // The client did not move inside its frame, so the server tells it nothing: ICCCM has the
    // manager send a synthetic ConfigureNotify in root coordinates.
    XEvent notify{};
    notify.xconfigure.type = ConfigureNotify;
    notify.xconfigure.event = client;
    notify.xconfigure.window = client;
    notify.xconfigure.x = x;
    notify.xconfigure.y = y;
    notify.xconfigure.width = width;
    notify.xconfigure.height = height;
    notify.xconfigure.above = XlibNone;
    // XSendEvent marks the event as sent by a client, and with StructureNotifyMask it reaches
    // those that select structure events on the window.
    XSendEvent(m_display, client, False, StructureNotifyMask, &notify);
}

// Returns the client's parent, or XlibNone when that parent is the root (an unframed window) or
// the query fails.
XWindow StandInWindowManager::FrameOf(XWindow client) {
    XWindow root = XlibNone;
    XWindow parent = XlibNone;
    XWindow* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(m_display, client, &root, &parent, &children, &count) == 0) {
        return XlibNone;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return parent == root ? XlibNone : parent;
}
