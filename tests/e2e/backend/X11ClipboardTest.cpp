// Copy and paste through the CLIPBOARD selection, against another client of the same server.
#include <atomic>
#include <thread>

#include "tests/e2e/backend/X11Fixture.h"

using X11ClipboardTest = X11Fixture;

TEST_F(X11ClipboardTest, CopiedTextIsServedToOtherPrograms) {
    OpenBackend();
    m_backend->SetClipboardText("Пятнашки 15");
    EXPECT_EQ(m_backend->ClipboardText(), "Пятнашки 15") << "our own text needs no round trip";

    const Atom clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    const Atom property = XInternAtom(m_display, "TEST_PASTE", False);
    // The requestor window is never mapped, because it only has to exist to hold the TEST_PASTE
    // property and to receive the SelectionNotify.
    const XWindow requestor = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    // The fixture's connection plays the pasting program here, asking the backend, as CLIPBOARD
    // owner, to convert the selection to UTF8_STRING into TEST_PASTE.
    XConvertSelection(m_display, clipboard, utf8, property, requestor, CurrentTime);
    XFlush(m_display);
    XEvent notify{};
    bool answered = false;
    // Up to 300 rounds of a 10 ms pump, about three seconds, give the backend's event loop time to
    // see the SelectionRequest and write its answer.
    for (int attempt = 0; attempt < 300 && !answered; ++attempt) {
        PumpFor(10);  // the backend answers from its loop
        answered = XCheckTypedWindowEvent(m_display, requestor, SelectionNotify, &notify) == True;
    }
    ASSERT_TRUE(answered);
    // A notify whose property is None would mean the owner refused the conversion.
    ASSERT_EQ(notify.xselection.property, property);
    Atom type = XlibNone;
    int format = 0;
    unsigned long length = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Passing True deletes the property once it is read; 1024 is counted in 32-bit units, so up to
    // 4096 bytes come back, ample for the short text.
    ASSERT_EQ(XGetWindowProperty(m_display, requestor, property, 0, 1024, True, AnyPropertyType, &type, &format, &length,
                                 &remaining, &data),
              Success);
    EXPECT_EQ(type, utf8);
    // With format 8, length counts bytes, so this compares the UTF-8 bytes and not the characters.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), length), "Пятнашки 15");
    XFree(data);
}

TEST_F(X11ClipboardTest, PasteFetchesAnotherProgramsTextOrNothingInTime) {
    OpenBackend();
    EXPECT_EQ(m_backend->ClipboardText(), "") << "nobody owns the clipboard yet";

    // Another program owns the clipboard and answers from its own thread and connection.
    Display* owner = XOpenDisplay(nullptr);
    ASSERT_NE(owner, nullptr);
    const Atom clipboard = XInternAtom(owner, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(owner, "UTF8_STRING", False);
    const XWindow ownerWindow = XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 1, 1, 0, 0, 0);
    // XSync makes sure the server has recorded the new owner before the backend asks for the
    // selection.
    XSetSelectionOwner(owner, clipboard, ownerWindow, CurrentTime);
    XSync(owner, False);
    std::atomic<bool> answering{true};
    // The answerer polls every 2 ms and fills the requestor's property only for UTF8_STRING,
    // answering any other target with property None, as a refusal.
    std::thread answerer([&] {
        while (answering) {
            XEvent event{};
            if (XCheckTypedWindowEvent(owner, ownerWindow, SelectionRequest, &event) == False) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = XlibNone;
            if (request.target == utf8) {
                const std::string text = "hello, мир";
                XChangeProperty(owner, request.requestor, request.property, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
                reply.xselection.property = request.property;
            }
            // With an empty event mask, XSendEvent delivers the reply to the client that created
            // the requestor window, whatever events it selected.
            XSendEvent(owner, request.requestor, False, NoEventMask, &reply);
            XFlush(owner);
        }
    });
    // ClipboardText waits for the answer inside this call, so the answerer thread has to be
    // running before it.
    EXPECT_EQ(m_backend->ClipboardText(), "hello, мир");

    // An owner that never answers costs a bounded wait, not a hang.
    answering = false;
    answerer.join();
    const std::uint64_t start = m_backend->NowMilliseconds();
    EXPECT_EQ(m_backend->ClipboardText(), "");
    // Staying under 2000 ms shows the backend gives up on its own, with an empty string as the
    // result.
    EXPECT_LT(m_backend->NowMilliseconds() - start, 2000u);
    XCloseDisplay(owner);
}
