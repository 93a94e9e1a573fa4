// The X11 backend in a private X server: windows and their hints, pictures, input, focus, waiting.
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/e2e/backend/X11Fixture.h"  // first: GoogleTest before Xlib, whose macros it would trip on
#include "tests/e2e/backend/StandInBusService.h"
#include "tests/e2e/backend/StandInWindowManager.h"

namespace {

// Opaque teal as ARGB; pixels read back are compared with 0x008080, the same colour without its
// alpha byte.
constexpr std::uint32_t Teal = 0xFF008080;

// Every surface starts at 100,80, so a surface point maps to root coordinates by adding those, as
// in 100 + 40, 80 + 15.
SurfaceDescription Description(const std::string& title, int width = 120, int height = 90) {
    SurfaceDescription description;
    description.title = title;
    description.x = 100;
    description.y = 80;
    description.width = width;
    description.height = height;
    return description;
}

// Gives a format-32 property as one unsigned long per item, as Xlib returns it; maxLength counts
// 32-bit units, so 4096 is too short for the icon list, which is read with 1 << 20; empty when the
// property is absent.
std::vector<unsigned long> LongProperty(Display* display, XWindow window, const char* name, long maxLength = 4096) {
    Atom type = XlibNone;
    int format = 0;
    unsigned long length = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // XInternAtom with False creates the name if it is new; a property never set then comes back
    // with no data, and the result stays empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, maxLength, False, AnyPropertyType,
                           &type, &format, &length, &remaining, &data) == Success &&
        data != nullptr) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + length);
        XFree(data);
    }
    return values;
}

// The bits of _MOTIF_WM_HINTS: functions, then decorations.
constexpr unsigned long kMotifMove = 1u << 2;
constexpr unsigned long kMotifMinimize = 1u << 3;
constexpr unsigned long kMotifClose = 1u << 5;
constexpr unsigned long kMotifBorder = 1u << 1;
// Same value as kMotifMinimize, but the two never meet: one is compared with the functions field,
// motif[1], the other with the decorations field, motif[2].
constexpr unsigned long kMotifTitle = 1u << 3;
constexpr unsigned long kMotifMenu = 1u << 4;

// The name of the one atom in `atoms`; "" unless there is exactly one.
std::string AtomName(Display* display, const std::vector<unsigned long>& atoms) {
    // A window type with several atoms gives "", so the tests' comparisons also require that
    // exactly one type is set.
    if (atoms.size() != 1) {
        return "";
    }
    char* name = XGetAtomName(display, atoms[0]);
    std::string result = name != nullptr ? name : "";
    XFree(name);
    return result;
}

// The WM_NAME property as its type's name and its bytes.
std::pair<std::string, std::string> WmName(Display* display, XWindow window) {
    Atom type = XlibNone;
    int format = 0;
    unsigned long length = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::pair<std::string, std::string> name;
    if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &length,
                           &remaining, &data) == Success &&
        data != nullptr) {
        // The type's name, UTF8_STRING or STRING, tells which encoding the backend chose for the
        // title.
        char* typeName = XGetAtomName(display, type);
        // For a format-8 property `length` counts bytes, so the title keeps any byte, zero
        // included.
        name = {typeName, std::string(reinterpret_cast<char*>(data), length)};
        XFree(typeName);
        XFree(data);
    }
    return name;
}

// User plus system CPU time of the whole process, every thread included: 1 s of user and 0.25 s of
// system time give 1250000.
std::int64_t ProcessCpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

}  // namespace

using X11BackendTest = X11Fixture;

TEST_F(X11BackendTest, OpenWithoutAServerGivesOneLineNamingTheDisplay) {
    // Points DISPLAY at a display number where no server is expected, so Open must fail.
    setenv("DISPLAY", ":65000", 1);
    std::string error;
    EXPECT_EQ(X11Backend::Open(BackendOptions{}, error), nullptr);
    EXPECT_EQ(error, "cannot open display :65000");
}

TEST_F(X11BackendTest, MainWindowCarriesTitleClassIconAndFixedSize) {
    OpenBackend();
    // The application's icon in five sizes, each a colour of its own; the window's own icon is 16 x 16.
    std::vector<Image> applicationIcons;
    // Each colour is opaque black plus the size in the blue byte: 16 gives 0xFF000010, 128 gives
    // 0xFF000080.
    for (int size : {16, 32, 48, 64, 128}) {
        applicationIcons.emplace_back(size, size, 0xFF000000u | static_cast<std::uint32_t>(size));
    }
    m_backend->SetApplicationIcons(applicationIcons);
    const Image icon(16, 16, 0xFFFF0000);
    SurfaceDescription description = Description("Игра");
    description.icon = &icon;
    ShowFilledSurface(description, Teal);
    const XWindow window = FindWindow("Игра");
    ASSERT_NE(window, XlibNone);

    XClassHint classHint{};
    ASSERT_NE(XGetClassHint(m_display, window, &classHint), 0);
    EXPECT_STREQ(classHint.res_name, "pyatnashki");
    EXPECT_STREQ(classHint.res_class, "pyatnashki");
    XFree(classHint.res_name);
    XFree(classHint.res_class);

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(m_display, window, &hints, &supplied), 0);
    // Minimum equal to maximum on both axes asks the window manager for a window that cannot be
    // resized.
    EXPECT_EQ(hints.min_width, 120);
    EXPECT_EQ(hints.max_width, 120);
    EXPECT_EQ(hints.min_height, 90);
    EXPECT_EQ(hints.max_height, 90);

    // Width, height and the first and last pixels of each icon in the list, in order: the window's own,
    // then the application's other sizes.
    const std::vector<unsigned long> iconData = LongProperty(m_display, window, "_NET_WM_ICON", 1L << 20);
    std::vector<std::array<unsigned long, 4>> icons;
    // _NET_WM_ICON is a chain of width, height and width * height pixels: a 32 x 32 entry takes 2
    // + 1024 items, and the next starts right after it.
    for (std::size_t at = 0; at + 2 <= iconData.size();) {
        const std::size_t pixels = iconData[at] * iconData[at + 1];
        ASSERT_GT(pixels, 0u);
        ASSERT_LE(at + 2 + pixels, iconData.size()) << "an icon runs past the end of the property";
        // Only the low 32 bits, the part a format-32 item carries, are compared, whatever fills
        // the rest of an unsigned long; the last pixel sits at at + 1 + pixels, since the first is
        // at at + 2.
        icons.push_back({iconData[at], iconData[at + 1], iconData[at + 2] & 0xFFFFFFFFu,
                         iconData[at + 1 + pixels] & 0xFFFFFFFFu});
        at += 2 + pixels;
    }
    using Icon = std::array<unsigned long, 4>;
    // Five entries, not six: the window's own red 16 x 16 icon comes first and the application's
    // 16 x 16 one is not repeated.
    EXPECT_EQ(icons, (std::vector<Icon>{{16, 16, 0xFFFF0000u, 0xFFFF0000u},
                                        {32, 32, 0xFF000020u, 0xFF000020u},
                                        {48, 48, 0xFF000030u, 0xFF000030u},
                                        {64, 64, 0xFF000040u, 0xFF000040u},
                                        {128, 128, 0xFF000080u, 0xFF000080u}}));

    // The process id, and the machine that gives it a meaning.
    EXPECT_EQ(LongProperty(m_display, window, "_NET_WM_PID"),
              std::vector<unsigned long>{static_cast<unsigned long>(getpid())});
    std::array<char, 256> host{};
    // Passing one less than the zeroed buffer's size keeps a terminating zero even if the name is
    // cut short.
    ASSERT_EQ(gethostname(host.data(), host.size() - 1), 0);
    XTextProperty machine{};
    ASSERT_NE(XGetWMClientMachine(m_display, window, &machine), 0);
    EXPECT_EQ(machine.encoding, XA_STRING);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(machine.value), machine.nitems), std::string(host.data()));
    XFree(machine.value);

    XWindow owner = XlibNone;
    EXPECT_EQ(XGetTransientForHint(m_display, window, &owner), 0) << "a main window has no owner";
    EXPECT_EQ(AtomName(m_display, LongProperty(m_display, window, "_NET_WM_WINDOW_TYPE")), "_NET_WM_WINDOW_TYPE_NORMAL");
    // A frame with a title and the close button; moving and closing, nothing more.
    const std::vector<unsigned long> motif = LongProperty(m_display, window, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    // 3 sets both the functions flag (1) and the decorations flag (2), so a manager reads both
    // fields.
    EXPECT_EQ(motif[0], 3u) << "functions and decorations are given";
    // No resize and no minimize among the functions, matching the fixed size.
    EXPECT_EQ(motif[1], kMotifMove | kMotifClose);
    EXPECT_EQ(motif[2], kMotifBorder | kMotifTitle | kMotifMenu);

    EXPECT_EQ(WmName(m_display, window), std::make_pair(std::string("UTF8_STRING"), std::string("Игра")));

    // Every character of "Game é" fits Latin-1, so WM_NAME is expected as STRING with é as the
    // single byte 0xE9; "Игра" cannot be written that way and stays UTF8_STRING.
    m_backend->SetSurfaceTitle(1, "Game \xC3\xA9");  // Latin-1 fits an old-style title
    PumpUntilServerShows([&] { return FindWindow("Game \xC3\xA9") != XlibNone; });
    EXPECT_EQ(FindWindow("Game \xC3\xA9"), window);
    EXPECT_EQ(WmName(m_display, window), std::make_pair(std::string("STRING"), std::string("Game \xE9")));
}

// A window with an owner is expected to name it in WM_TRANSIENT_FOR and to be typed as a dialog.
TEST_F(X11BackendTest, BorderlessDialogIsTransientForItsOwnerAndUndecorated) {
    OpenBackend();
    const int owner = ShowFilledSurface(Description("Owner"), Teal);
    SurfaceDescription description = Description("Name", 60, 40);
    description.decorated = false;
    description.owner = owner;
    ShowFilledSurface(description, Teal);
    const XWindow dialog = FindWindow("Name");
    XWindow transientFor = XlibNone;
    ASSERT_NE(XGetTransientForHint(m_display, dialog, &transientFor), 0);
    EXPECT_EQ(transientFor, FindWindow("Owner"));
    const std::vector<unsigned long> motif = LongProperty(m_display, dialog, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0] & 2u, 2u) << "the decorations field is given";
    EXPECT_EQ(motif[2], 0u) << "no decorations";
    EXPECT_EQ(AtomName(m_display, LongProperty(m_display, dialog, "_NET_WM_WINDOW_TYPE")), "_NET_WM_WINDOW_TYPE_DIALOG");
}

TEST_F(X11BackendTest, AnOwnerlessPromptWithoutCaptionIsADialogNamedAfterTheGame) {
    OpenBackend();
    // An empty title is expected to fall back to the game's name, which is how the window is found
    // below.
    SurfaceDescription description = Description("", 60, 40);
    description.decorated = false;
    description.dialog = true;
    description.minimizeBox = true;  // a style bit a window manager may see even without a frame
    ShowFilledSurface(description, Teal);
    const XWindow prompt = FindWindow("pyatnashki");
    ASSERT_NE(prompt, XlibNone);
    EXPECT_EQ(AtomName(m_display, LongProperty(m_display, prompt, "_NET_WM_WINDOW_TYPE")), "_NET_WM_WINDOW_TYPE_DIALOG");
    const std::vector<unsigned long> motif = LongProperty(m_display, prompt, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    // The minimize function follows minimizeBox even though the window has no decorations.
    EXPECT_EQ(motif[1], kMotifMove | kMotifClose | kMotifMinimize);
    EXPECT_EQ(motif[2], 0u) << "borderless as its template says";
}

TEST_F(X11BackendTest, PresentShowsTheDamagedPartAndExposeRestoresIt) {
    OpenBackend();
    const int surface = ShowFilledSurface(Description("Picture"), Teal);
    const XWindow window = FindWindow("Picture");
    Image picture(120, 90, Teal);
    for (int y = 10; y < 20; ++y) {
        for (int x = 30; x < 50; ++x) {
            picture.SetPixel(x, y, 0xFFFFFF00);
        }
    }
    picture.SetPixel(100, 70, 0xFFFF00FF);  // outside the damage: must not show
    // The damage rectangle excludes its right and bottom edges: columns 30 to 49 and rows 10 to 19
    // are sent, so 50,20 and the magenta pixel at 100,70 stay teal.
    m_backend->Present(surface, picture, RECT{30, 10, 50, 20});
    PumpUntilServerShows([&] { return PixelAt(window, 49, 19) == 0xFFFF00u; });
    EXPECT_EQ(PixelAt(window, 30, 10), 0xFFFF00u);
    EXPECT_EQ(PixelAt(window, 49, 19), 0xFFFF00u);
    EXPECT_EQ(PixelAt(window, 50, 20), 0x008080u);
    EXPECT_EQ(PixelAt(window, 100, 70), 0x008080u);

    // Another window covers ours and goes: the server asks us to paint the hole again.
    XSetWindowAttributes attributes{};
    // override_redirect keeps any window manager from moving the cover, so it lies exactly over
    // our 120 x 90 window at 100,80.
    attributes.background_pixel = 0xFFFFFF;
    attributes.override_redirect = True;
    const XWindow cover = XCreateWindow(m_display, DefaultRootWindow(m_display), 100, 80, 120, 90, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    XMapWindow(m_display, cover);
    XSync(m_display, False);
    // Read from the root, since the cover hides the window's own pixels.
    EXPECT_EQ(PixelAt(DefaultRootWindow(m_display), 100 + 40, 80 + 15), 0xFFFFFFu) << "the cover is over us";
    XDestroyWindow(m_display, cover);
    XSync(m_display, False);
    // Once the cover is gone only the backend can repaint the hole; 140,95 is window point 40,15,
    // inside the yellow block, and 105,85 is window point 5,5, still teal.
    PumpUntilServerShows([&] { return PixelAt(DefaultRootWindow(m_display), 100 + 40, 80 + 15) == 0xFFFF00u; });
    EXPECT_EQ(PixelAt(DefaultRootWindow(m_display), 100 + 40, 80 + 15), 0xFFFF00u);
    EXPECT_EQ(PixelAt(DefaultRootWindow(m_display), 100 + 5, 80 + 5), 0x008080u);
}

TEST_F(X11BackendTest, ClicksKeysAndCloseRequestsArriveAsBackendEvents) {
    OpenBackend();
    const int surface = ShowFilledSurface(Description("Input"), Teal);
    const XWindow window = FindWindow("Input");

    // The press is at 33,35 in the window, and the event must carry the same numbers in the
    // surface's coordinates.
    SendButton(window, ButtonPress, 33, 35, Button1);
    std::vector<BackendEvent> events =
        PumpUntil([](const BackendEvent& event) { return event.type == BackendEvent::Type::MouseDown; });
    EXPECT_EQ(events.back().surface, surface);
    EXPECT_EQ(events.back().x, 33);
    EXPECT_EQ(events.back().y, 35);
    EXPECT_EQ(events.back().button, 1);
    SendButton(window, ButtonRelease, 34, 36, Button1);
    events = PumpUntil([](const BackendEvent& event) { return event.type == BackendEvent::Type::MouseUp; });
    EXPECT_EQ(events.back().x, 34);

    struct KeyCase {
        KeySym keySym;
        unsigned state;
        UINT virtualKey;
        unsigned modifiers;
    };
    // Each X key and modifier state is expected as a Windows-style virtual key and backend
    // modifier bits: letters as their capital character, Mod1Mask as Alt.
    const KeyCase keyCases[] = {
        {XK_F2, 0, VK_F2, 0},
        {XK_F3, 0, VK_F3, 0},
        {XK_Return, 0, VK_RETURN, 0},
        {XK_Escape, 0, VK_ESCAPE, 0},
        {XK_Tab, ShiftMask, VK_TAB, BackendEvent::Shift},
        {XK_Left, 0, VK_LEFT, 0},
        {XK_c, ControlMask, 'C', BackendEvent::Control},
        {XK_space, Mod1Mask, VK_SPACE, BackendEvent::Alt},
    };
    for (const KeyCase& keyCase : keyCases) {
        SendKey(window, KeyPress, keyCase.keySym, keyCase.state);
        events = PumpUntil([](const BackendEvent& event) { return event.type == BackendEvent::Type::KeyDown; });
        EXPECT_EQ(events.back().key, keyCase.virtualKey) << XKeysymToString(keyCase.keySym);
        EXPECT_EQ(events.back().modifiers, keyCase.modifiers) << XKeysymToString(keyCase.keySym);
    }

    // Alt+F4 reaches us only where no window manager took it: then it is the close request.
    SendKey(window, KeyPress, XK_F4, Mod1Mask);
    // Stops on a KeyDown as well, so a wrong translation fails the check below at once instead of
    // pumping until the limit.
    events = PumpUntil([](const BackendEvent& event) {
        return event.type == BackendEvent::Type::Close || event.type == BackendEvent::Type::KeyDown;
    });
    EXPECT_EQ(events.back().type, BackendEvent::Type::Close);

    // Built as a window manager sends it: WM_PROTOCOLS with format 32 and the WM_DELETE_WINDOW
    // atom in the first item.
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    XSendEvent(m_display, window, False, NoEventMask, &message);
    events = PumpUntil([](const BackendEvent& event) { return event.type == BackendEvent::Type::Close; });
    EXPECT_EQ(events.back().surface, surface);
}

TEST_F(X11BackendTest, TypedTextFollowsTheLayoutSoCyrillicArrives) {
    OpenBackend();
    ShowFilledSurface(Description("Typing"), Teal);
    const XWindow window = FindWindow("Typing");
    // A Russian layout, as far as one key goes: a free key code gets the letter zhe.
    int minimum = 0;
    int maximum = 0;
    XDisplayKeycodes(m_display, &minimum, &maximum);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(m_display, static_cast<KeyCode>(minimum), maximum - minimum + 1, &perCode);
    int freeCode = 0;
    // Searching down from the highest key code, the first code with no symbol in its first column
    // is taken for the new key.
    for (int code = maximum; code >= minimum && freeCode == 0; --code) {
        if (map[(code - minimum) * perCode] == NoSymbol) {
            freeCode = code;
        }
    }
    XFree(map);
    ASSERT_NE(freeCode, 0);
    KeySym zhe[2] = {XK_Cyrillic_zhe, XK_Cyrillic_ZHE};
    // One key code with two symbols: unshifted zhe, shifted capital ZHE.
    XChangeKeyboardMapping(m_display, freeCode, 2, zhe, 1);
    XSync(m_display, False);
    // Gives the backend time to take in the server's MappingNotify before the key is typed.
    PumpFor(50);

    // The event carries only a key code and a state, so the text can only come from the keyboard
    // map.
    const auto typed = [&](unsigned keycode, unsigned state) {
        XEvent event{};
        event.xkey.type = KeyPress;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(m_display);
        event.xkey.keycode = keycode;
        event.xkey.state = state;
        event.xkey.same_screen = True;
        XSendEvent(m_display, window, True, KeyPressMask, &event);
        const std::vector<BackendEvent> events =
            PumpUntil([](const BackendEvent& seen) { return seen.type == BackendEvent::Type::Text; });
        return events.back().text;
    };
    EXPECT_EQ(typed(static_cast<unsigned>(freeCode), 0), "ж");
    EXPECT_EQ(typed(static_cast<unsigned>(freeCode), ShiftMask), "Ж");
    EXPECT_EQ(typed(XKeysymToKeycode(m_display, XK_q), 0), "q");

    // Keys that type control characters come as keys only, and so do letters with Ctrl or Alt:
    // Ctrl+C is a command, never a "c" in the field.
    SendKey(window, KeyPress, XK_BackSpace, 0);
    SendKey(window, KeyPress, XK_c, ControlMask);
    SendKey(window, KeyPress, XK_v, Mod1Mask);
    SendKey(window, KeyPress, XK_F2, 0);
    const std::vector<BackendEvent> events =
        PumpUntil([](const BackendEvent& event) { return event.key == VK_F2; });
    for (const BackendEvent& event : events) {
        EXPECT_NE(event.type, BackendEvent::Type::Text) << "text \"" << event.text << "\"";
    }
}

TEST_F(X11BackendTest, PointerLeavingGivesAMoveOutsideTheSurface) {
    OpenBackend();
    const int surface = ShowFilledSurface(Description("Pointer"), Teal);
    const XWindow root = DefaultRootWindow(m_display);
    // Root 120,110 is surface point 20,30, since the surface's top-left is at 100,80.
    XWarpPointer(m_display, XlibNone, root, 0, 0, 0, 0, 100 + 20, 80 + 30);
    std::vector<BackendEvent> events =
        PumpUntil([](const BackendEvent& event) { return event.type == BackendEvent::Type::MouseMove; });
    EXPECT_EQ(events.back().surface, surface);
    EXPECT_EQ(events.back().x, 20);
    EXPECT_EQ(events.back().y, 30);
    // Root 600,600 is surface point 500,520, outside the 120 x 90 surface, which the backend must
    // still report as a move.
    XWarpPointer(m_display, XlibNone, root, 0, 0, 0, 0, 600, 600);
    events = PumpUntil([](const BackendEvent& event) { return event.type == BackendEvent::Type::MouseMove; });
    const BackendEvent& left = events.back();
    EXPECT_TRUE(left.x < 0 || left.y < 0 || left.x >= 120 || left.y >= 90) << left.x << "," << left.y;
}

TEST_F(X11BackendTest, WithoutAWindowManagerNewWindowsTakeTheKeyboardAndGiveItBack) {
    OpenBackend();
    // With no window manager running, the backend itself is expected to hand over the keyboard.
    const int owner = ShowFilledSurface(Description("Owner"), Teal);
    XWindow focused = XlibNone;
    int revert = 0;
    const auto focusIsOn = [&](const char* title) {
        XGetInputFocus(m_display, &focused, &revert);
        return focused == FindWindow(title);
    };
    PumpUntilServerShows([&] { return focusIsOn("Owner"); });
    EXPECT_EQ(focused, FindWindow("Owner"));

    SurfaceDescription description = Description("Modal", 50, 30);
    description.owner = owner;
    const int modal = ShowFilledSurface(description, Teal);
    PumpUntilServerShows([&] { return focusIsOn("Modal"); });
    EXPECT_EQ(focused, FindWindow("Modal"));

    // Destroying the owned window must send focus back to its owner, not leave it on the root.
    m_backend->DestroySurface(modal);
    PumpUntilServerShows([&] { return focusIsOn("Owner"); });
    EXPECT_EQ(focused, FindWindow("Owner"));
}

TEST_F(X11BackendTest, SurfaceOriginFollowsMoves) {
    OpenBackend();
    const int surface = ShowFilledSurface(Description("Moving"), Teal);
    // The origin is read right after creation, before anything has been pumped.
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).x, 100);
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).y, 80);
    m_backend->MoveSurface(surface, 300, 200);
    POINT origin{};
    PumpUntilServerShows([&] {
        origin = OriginOnScreen(FindWindow("Moving"));
        return origin.x == 300 && origin.y == 200;
    });
    EXPECT_EQ(origin.x, 300);
    EXPECT_EQ(origin.y, 200);
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).x, 300);
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).y, 200);
}

TEST_F(X11BackendTest, IdleWaitSleepsUntilTheDeadlineWithoutSpinning) {
    OpenBackend();
    ShowFilledSurface(Description("Idle"), Teal);
    PumpFor(100);  // let start-up work (the input method) finish
    const std::uint64_t start = m_backend->NowMilliseconds();
    const std::int64_t cpuBefore = ProcessCpuMicroseconds();
    // No event is expected in 300 ms; the wait must end after the deadline but before 600 ms.
    EXPECT_FALSE(m_backend->WaitEvent(start + 300));
    const std::uint64_t elapsed = m_backend->NowMilliseconds() - start;
    const std::int64_t cpuUsed = ProcessCpuMicroseconds() - cpuBefore;
    EXPECT_GE(elapsed, 300u);
    EXPECT_LT(elapsed, 600u);
    // 20000 microseconds of CPU in 300 ms rules out a wait that wakes up again and again, as
    // polling with short time-outs would.
    EXPECT_LT(cpuUsed, 20000) << "microseconds of CPU while waiting";
}

TEST_F(X11BackendTest, ALookWithoutWaitingReadsTheConnectionOnlyWhenSomethingMayHaveCome) {
    OpenBackend();
    const int surface = ShowFilledSurface(Description("Looks"), Teal);
    const XWindow window = FindWindow("Looks");
    PumpFor(100);
    // Looks with a deadline of now until nothing is left, so the read count below starts from a
    // quiet connection.
    while (m_backend->WaitEvent(m_backend->NowMilliseconds())) {
    }

    // Found empty, the connection is not read again while no request goes out: the loop looks
    // several times between two sleeps.
    const std::uint64_t reads = m_backend->ConnectionReads();
    for (int look = 0; look < 20; ++look) {
        EXPECT_FALSE(m_backend->WaitEvent(m_backend->NowMilliseconds()));
    }
    EXPECT_EQ(m_backend->ConnectionReads(), reads);

    // After a request the next look reads: libxcb may have taken a click in while it wrote.
    SendButton(window, ButtonPress, 10, 10, Button1);
    XSync(m_display, False);
    // Gives the server's press event time to reach the socket before Present writes a request.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the server's output reaches our socket
    m_backend->Present(surface, Image(120, 90, Teal), RECT{0, 0, 10, 10});
    const auto press = m_backend->WaitEvent(m_backend->NowMilliseconds());
    ASSERT_TRUE(press);
    EXPECT_EQ(press->type, BackendEvent::Type::MouseDown);
    // Exactly one read: the look after the Present reads once and finds the press.
    EXPECT_EQ(m_backend->ConnectionReads(), reads + 1);

    // What comes while the connection is quiet wakes a wait at once.
    while (m_backend->WaitEvent(m_backend->NowMilliseconds())) {
    }
    SendButton(window, ButtonRelease, 10, 10, Button1);
    const std::uint64_t start = m_backend->NowMilliseconds();
    const auto release = m_backend->WaitEvent(start + 5000);
    ASSERT_TRUE(release);
    EXPECT_EQ(release->type, BackendEvent::Type::MouseUp);
    // A deadline 5000 ms out that returns within 1000 ms shows the release woke the wait.
    EXPECT_LT(m_backend->NowMilliseconds() - start, 1000u);
}

TEST_F(X11BackendTest, AtAnyFactorTheFramebufferIsShownAndClickedOnePixelForOne) {
    // Opens at a scale factor of 1.5; the window must still be 120 x 90, not 180 x 135.
    OpenBackend(1.5);
    ASSERT_EQ(m_backend->ScaleFactor(), 1.5);
    EXPECT_EQ(m_backend->ScreenSize().cx, 1280);
    const int surface = ShowFilledSurface(Description("Crisp"), Teal);
    const XWindow window = FindWindow("Crisp");
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, window, &attributes);
    EXPECT_EQ(attributes.width, 120);
    EXPECT_EQ(attributes.height, 90);

    Image picture(120, 90, Teal);
    picture.SetPixel(10, 20, 0xFFFFFFFF);
    m_backend->Present(surface, picture, RECT{10, 20, 11, 21});
    // A single presented pixel changes only that pixel, so the picture is not scaled on the way
    // out.
    PumpUntilServerShows([&] { return PixelAt(window, 10, 20) == 0xFFFFFFu; });
    EXPECT_EQ(PixelAt(window, 11, 20), 0x008080u);
    EXPECT_EQ(PixelAt(window, 10, 21), 0x008080u);

    // The click at 41,61 must arrive as 41,61, not divided by the factor.
    SendButton(window, ButtonPress, 41, 61, Button1);
    const std::vector<BackendEvent> events =
        PumpUntil([](const BackendEvent& event) { return event.type == BackendEvent::Type::MouseDown; });
    EXPECT_EQ(events.back().x, 41);
    EXPECT_EQ(events.back().y, 61);
}

TEST_F(X11BackendTest, TheFactorComesFromXftDpiUnlessTheSettingSaysOtherwise) {
    // 144 dots per inch against the usual 96 is a factor of 1.5.
    const char* resources = "Xft.dpi:\t144\n";
    XChangeProperty(m_display, DefaultRootWindow(m_display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources), static_cast<int>(std::strlen(resources)));
    XSync(m_display, False);
    OpenBackend();
    EXPECT_EQ(m_backend->RequestedScaleFactor(), 1.5);
    m_backend.reset();
    // An explicit factor of 1.0 wins over the 144 dpi resource still on the root.
    OpenBackend(1.0);
    EXPECT_EQ(m_backend->RequestedScaleFactor(), 1.0);
}

TEST_F(X11BackendTest, TheWorkAreaIsTheWindowManagersElseTheScreen) {
    OpenBackend();
    EXPECT_EQ(CRect(m_backend->WorkArea()), CRect(0, 0, 1280, 1024));
    EXPECT_EQ(CRect(m_backend->FrameAllowance()), CRect(0, 0, 0, 0)) << "no window manager, no frame";
    // A panel of 40 pixels at the top of desktop 1 (the current one), as a manager announces it.
    const long workAreas[8] = {0, 0, 1280, 1024, 0, 40, 1280, 984};
    const long currentDesktop = 1;
    XChangeProperty(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, "_NET_WORKAREA", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(workAreas), 8);
    XChangeProperty(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, "_NET_CURRENT_DESKTOP", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&currentDesktop), 1);
    XSync(m_display, False);
    EXPECT_EQ(CRect(m_backend->WorkArea()), CRect(0, 40, 1280, 1024));
    // One that reaches off the screen is not believed.
    const long wrong[4] = {0, 0, 4000, 4000};
    XChangeProperty(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, "_NET_WORKAREA", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(wrong), 4);
    XDeleteProperty(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, "_NET_CURRENT_DESKTOP", False));
    XSync(m_display, False);
    EXPECT_EQ(CRect(m_backend->WorkArea()), CRect(0, 0, 1280, 1024));
}

TEST_F(X11BackendTest, UnderAReparentingWindowManagerTheOriginIsTheWindowsOwnTopLeft) {
    StandInWindowManager manager;
    // Fails when another manager already holds the root's redirection.
    ASSERT_TRUE(manager.IsRunning());
    OpenBackend();
    const int surface = ShowFilledSurface(Description("Framed"), Teal);
    const XWindow client = FindWindow("Framed");
    ASSERT_NE(client, XlibNone);
    XWindow root = XlibNone;
    XWindow parent = XlibNone;
    XWindow* children = nullptr;
    unsigned count = 0;
    XQueryTree(m_display, client, &root, &parent, &children, &count);
    XFree(children);
    EXPECT_NE(parent, root) << "the manager framed the window";
    XWindow focused = XlibNone;
    int revert = 0;
    XGetInputFocus(m_display, &focused, &revert);
    EXPECT_NE(focused, client) << "giving the keyboard away is the manager's business, not ours";
    // 100,80 is the client's own top-left; the frame's top-left is 100,60.
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).x, 100);
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).y, 80);

    // The user drags the frame: only the manager's synthetic notice tells the window.
    manager.DragClientTo(client, 400, 300);
    PumpUntilServerShows([&] { return m_backend->SurfaceOrigin(surface).x == 400; });
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).x, 400);
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).y, 300);

    // The program moves its window: the manager moves the frame so that the window lands there.
    m_backend->MoveSurface(surface, 200, 150);
    POINT origin{};
    PumpUntilServerShows([&] {
        origin = OriginOnScreen(client);
        return origin.x == 200 && origin.y == 150 && m_backend->SurfaceOrigin(surface).x == 200;
    });
    EXPECT_EQ(origin.x, 200);
    EXPECT_EQ(origin.y, 150);
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).x, 200);
    EXPECT_EQ(m_backend->SurfaceOrigin(surface).y, 150);
}

TEST_F(X11BackendTest, ARequestTheServerRefusesIsToldOnStderrAndTheGameGoesOn) {
    OpenBackend();
    const int surface = ShowFilledSurface(Description("Doomed"), Teal);
    // Another client destroys our window: the server refuses the next request on it.
    XDestroyWindow(m_display, FindWindow("Doomed"));
    XSync(m_display, False);
    ::testing::internal::CaptureStderr();
    m_backend->MoveSurface(surface, 10, 10);
    PumpFor(200);
    const std::string told = ::testing::internal::GetCapturedStderr();
    // The refusal is expected as a line starting with the game's name and naming the refused
    // request.
    EXPECT_TRUE(told.starts_with("pyatnashki:")) << told;
    EXPECT_NE(told.find("X_ConfigureWindow"), std::string::npos) << told;
    // The backend must still make and show windows after the refusal.
    ShowFilledSurface(Description("Alive"), Teal);
    EXPECT_NE(FindWindow("Alive"), XlibNone);
}

TEST_F(X11BackendTest, NoWindowIsLargerThanTheServerAllows) {
    OpenBackend();
    ::testing::internal::CaptureStderr();
    // 40000 is past the largest width X allows, 32767, the top of a signed 16-bit number.
    const int surface = m_backend->CreateSurface(Description("Huge", 40000, 90));
    m_backend->ShowSurface(surface, true);
    m_backend->Present(surface, Image(40000, 90, Teal), RECT{0, 0, 40000, 90});
    PumpFor(200);
    // Nothing on stderr: the width is expected to be capped before the server sees it, so no
    // request is refused.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(m_display, FindWindow("Huge"), &attributes), 0);
    EXPECT_EQ(attributes.width, 32767);
}

TEST_F(X11BackendTest, TheWindowKeepsPaintingWhileALogOffRequestIsOut) {
    PrivateBus session;
    if (session.Address().empty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    StandInService manager(session.Address(), "org.gnome.SessionManager", "/org/gnome/SessionManager",
                           StandInService::Answer::Never);
    ASSERT_TRUE(manager.IsReady());
    setenv("DBUS_SESSION_BUS_ADDRESS", session.Address().c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/pyatnashki-bus", 1);
    OpenBackend();
    const int surface = ShowFilledSurface(Description("Busy"), Teal);
    const XWindow window = FindWindow("Busy");

    // The session manager sits on the request; the call returns all the same, and the loop that
    // carries the window's pictures carries the request too.
    EXPECT_TRUE(m_backend->RequestLogOff());
    m_backend->Present(surface, Image(120, 90, 0xFFFFFF00), RECT{0, 0, 120, 90});
    // Both conditions in one pump show that painting and the bus call progress in the same loop.
    PumpUntilServerShows([&] { return PixelAt(window, 60, 45) == 0xFFFF00u && !manager.Calls().empty(); });
    EXPECT_EQ(PixelAt(window, 60, 45), 0xFFFF00u);
    EXPECT_EQ(manager.Calls(), std::vector<std::string>{"org.gnome.SessionManager.Logout(u: 1)"});
    // Cleared so later tests in the process do not reach this test's private bus.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}
