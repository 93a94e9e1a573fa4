// The X11 backend's test fixture: Xvfb, a private settings folder, an inspecting connection.
#include "tests/e2e/backend/X11Fixture.h"

#include <chrono>
#include <cstdlib>

// DISPLAY points both the backend and this fixture's inspecting connection at the Xvfb server, and
// XDG_CONFIG_HOME points at a fresh temporary folder so the backend's settings stay inside the
// test.
void X11Fixture::SetUp() {
    if (!m_server.IsRunning()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    setenv("DISPLAY", m_server.DisplayName().c_str(), 1);
    // mkdtemp replaces the XXXXXX in place inside the buffer, so after the call pattern holds the
    // path of the folder it created.
    std::string pattern = (std::filesystem::temp_directory_path() / "pyatnashki-x11-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_configFolder = pattern;
    setenv("XDG_CONFIG_HOME", m_configFolder.c_str(), 1);
    m_display = XOpenDisplay(nullptr);
    ASSERT_NE(m_display, nullptr);
}

// A skip or a failed assertion in SetUp can leave m_display null or m_configFolder empty, so each
// step checks before releasing what it holds.
void X11Fixture::TearDown() {
    m_backend.reset();
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
    if (!m_configFolder.empty()) {
        std::filesystem::remove_all(m_configFolder);
    }
}

// A failed ASSERT here returns only from this helper, so a test that goes on afterwards finds
// m_backend null.
void X11Fixture::OpenBackend(std::optional<double> scale) {
    BackendOptions options;
    options.applicationName = "pyatnashki";
    options.scale = scale;
    std::string error;
    m_backend = X11Backend::Open(options, error);
    ASSERT_TRUE(m_backend) << error;
}

// Presents a picture of the one colour over the whole surface and shows it, then returns the
// surface id both on success and after recording a failure.
int X11Fixture::ShowFilledSurface(SurfaceDescription description, std::uint32_t color) {
    const int surface = m_backend->CreateSurface(description);
    const Image picture(description.width, description.height, color);
    m_backend->Present(surface, picture, RECT{0, 0, description.width, description.height});
    m_backend->ShowSurface(surface, true);
    // The backend speaks to the server on a connection of its own, so its new window may reach the server
    // after this connection's next request: look for it again until it is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    XWindowAttributes attributes{};
    while (std::chrono::steady_clock::now() < deadline) {
        PumpFor(10);
        // A window without a caption is named after the game.
        const XWindow window = FindWindow(description.title.empty() ? "pyatnashki" : description.title);
        if (window != XlibNone && XGetWindowAttributes(m_display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            // After the window is viewable, one more 20 ms pump lets the backend handle the Expose
            // before the test reads pixels.
            PumpFor(20);  // the Expose that follows the map
            return surface;
        }
    }
    ADD_FAILURE() << "the window \"" << description.title << "\" never showed";
    return surface;
}

// Returns every event seen, including the one that satisfied done, so the caller can check what
// came before it.
std::vector<BackendEvent> X11Fixture::PumpUntil(const std::function<bool(const BackendEvent&)>& done,
                                                int timeoutMilliseconds) {
    std::vector<BackendEvent> seen;
    const std::uint64_t deadline = m_backend->NowMilliseconds() + static_cast<std::uint64_t>(timeoutMilliseconds);
    // Flushing first sends requests this connection queued, such as synthetic input, before the
    // wait begins.
    XFlush(m_display);
    while (std::optional<BackendEvent> event = m_backend->WaitEvent(deadline)) {
        seen.push_back(*event);
        if (done(*event)) {
            return seen;
        }
    }
    ADD_FAILURE() << "the awaited event did not come in " << timeoutMilliseconds << " ms";
    return seen;
}

// Every event that arrives before the deadline is handled by the backend and dropped; the empty
// loop ends only when WaitEvent yields nothing.
void X11Fixture::PumpFor(int milliseconds) {
    XFlush(m_display);
    const std::uint64_t deadline = m_backend->NowMilliseconds() + static_cast<std::uint64_t>(milliseconds);
    while (m_backend->WaitEvent(deadline)) {
    }
}

// Pumps at least once and then in 10 ms steps until holds is true or the time runs out; a timeout
// records no failure, so the caller must check holds itself.
void X11Fixture::PumpUntilServerShows(const std::function<bool()>& holds, int timeoutMilliseconds) {
    const std::uint64_t deadline = m_backend->NowMilliseconds() + static_cast<std::uint64_t>(timeoutMilliseconds);
    PumpFor(10);
    while (!holds() && m_backend->NowMilliseconds() < deadline) {
        PumpFor(10);
    }
}

XWindow X11Fixture::FindWindow(const std::string& title) {
    // XSync waits until the server has handled every earlier request, so the tree walk sees
    // windows as of now.
    XSync(m_display, False);
    return FindWindowBelow(DefaultRootWindow(m_display), title);
}

// The search covers two levels only: the root's children and, through recursion from the root
// alone, their own children, which is where a window manager's frame puts the window.
XWindow X11Fixture::FindWindowBelow(XWindow parent, const std::string& title) {
    const Atom netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
    XWindow root = XlibNone;
    XWindow grandparent = XlibNone;
    XWindow* children = nullptr;
    unsigned count = 0;
    XWindow found = XlibNone;
    // If XQueryTree fails, children is never set, so the function returns None without freeing
    // anything.
    if (XQueryTree(m_display, parent, &root, &grandparent, &children, &count) == 0) {
        return found;
    }
    // A window manager's frames hold the windows one level down.
    for (unsigned index = 0; index < count && found == XlibNone; ++index) {
        Atom type = XlibNone;
        int format = 0;
        unsigned long length = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, children[index], netWmName, 0, 1024, False, AnyPropertyType, &type, &format,
                               &length, &remaining, &data) == Success &&
            data != nullptr) {
            if (std::string(reinterpret_cast<char*>(data), length) == title) {
                found = children[index];
            }
            XFree(data);
        }
        if (found == XlibNone && parent == root) {
            found = FindWindowBelow(children[index], title);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Only the low 24 bits are kept, so a 32-bit pixel such as 0xFF336699 compares as 0x336699.
std::uint32_t X11Fixture::PixelAt(XWindow window, int x, int y) {
    XImage* image = XGetImage(m_display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        ADD_FAILURE() << "no pixel at " << x << "," << y;
        // Returns 0 after recording the failure, so the caller's colour check fails too.
        return 0;
    }
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

// Gives the screen position of the window's top-left corner; the child window that the call
// reports is not used.
POINT X11Fixture::OriginOnScreen(XWindow window) {
    int x = 0;
    int y = 0;
    XWindow child = XlibNone;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return POINT{x, y};
}

void X11Fixture::SendButton(XWindow window, int type, int x, int y, unsigned button) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = m_display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(m_display);
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = button;
    event.xbutton.same_screen = True;
    // The mask follows the event type, and propagate True lets the event climb to an ancestor if
    // this window did not select it.
    XSendEvent(m_display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(m_display);
}

void X11Fixture::SendKey(XWindow window, int type, KeySym keySym, unsigned state) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = m_display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(m_display);
    // The keycode comes from the server's current keyboard mapping, and it is 0 when no key
    // produces the keysym.
    event.xkey.keycode = XKeysymToKeycode(m_display, keySym);
    event.xkey.state = state;
    event.xkey.same_screen = True;
    XSendEvent(m_display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(m_display);
}
