// The one seam between the window system and the outside world: screens, input and time.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Image.h"
#include "platform/base/Keys.h"
#include "platform/base/Types.h"

// Input and window events, in the pixels of a top-level window's framebuffer.
struct BackendEvent {
    // EndSession: the program must end now, saving what it keeps, as the session does at a log-out
    // or shutdown: a terminating signal came, or the display went away.
    // SystemCommand: an item the application added to a system menu of the desktop's own was
    // chosen (see Backend::HasSystemMenu); its id is in `command`.
    // DensityChanged: the screen under the surface has another density now (the window went to
    // another monitor or output, or the desktop's setting changed). `scale` is the new density's
    // factor; RequestedScaleFactor() already gives what is asked from now on (the player's choice
    // still wins). `place` is where the desktop suggests the surface go at the new density, its
    // frame included, in screen pixels; empty when it suggests nothing.
    enum class Type {
        MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Text, Close, FocusIn, FocusOut, Expose, EndSession, SystemCommand,
        DensityChanged
    };
    enum Modifier : unsigned { Shift = 1, Control = 2, Alt = 4 };
    Type type = Type::MouseMove;
    int surface = 0;       // which top-level window
    int x = 0;             // MouseMove, MouseDown, MouseUp
    int y = 0;
    int button = 1;        // 1 left, 2 middle, 3 right
    UINT key = 0;          // KeyDown, KeyUp: a virtual-key code (VK_...)
    unsigned modifiers = 0;
    std::string text;      // Text: UTF-8 typed by the user
    UINT command = 0;      // SystemCommand
    double scale = 1.0;    // DensityChanged
    RECT place{};          // DensityChanged
};

// An entry of a window's system menu as the window system keeps it: the desktop's own commands
// (SC_...) and what the application appended.
struct SystemMenuItem {
    UINT id = 0;
    std::string text;      // UTF-8, & before the mnemonic
    bool separator = false;
    bool grayed = false;
};

struct SurfaceDescription {
    std::string title;     // UTF-8
    int x = 0;             // screen position of the framebuffer's top-left
    int y = 0;
    int width = 0;
    int height = 0;
    bool decorated = true; // false: no title bar from the window manager
    // What the window manager may offer besides moving: the close button (and Alt+F4) and
    // minimising. The size is fixed: no resizing, maximising or full screen.
    bool closeBox = true;
    bool minimizeBox = false;
    bool dialog = false;   // a dialog or message box rather than an application's main window
    int owner = 0;         // the surface this one is transient for; 0 for none
    bool popup = false;    // a menu dropped from its owner at (x, y): it goes when a click lands elsewhere
    const Image* icon = nullptr;
};

// What the application tells a backend when it opens it.
struct BackendOptions {
    std::string applicationName;  // the windows' class for the desktop: task bar, switcher, menus
    std::optional<double> scale;  // the player's choice; without it, the screen's density decides
};

class AccessibleTree;

class Backend {
public:
    virtual ~Backend() = default;

    // Time: a monotonic clock for timers and the calendar clock.
    virtual std::uint64_t NowMilliseconds() = 0;
    virtual std::time_t CalendarTime() = 0;

    virtual SIZE ScreenSize() = 0;
    // The part of the screen windows keep to: the screen less the desktop's panels.
    virtual RECT WorkArea() {
        const SIZE screen = ScreenSize();
        return RECT{0, 0, screen.cx, screen.cy};
    }
    // The factor the window system draws at, 1 to 4 in steps of 0.25; the backend shows the
    // framebuffers as they are, one pixel for one pixel.
    virtual double ScaleFactor() { return 1.0; }
    // The factor the player or the screen's density asks for (after a DensityChanged, the new
    // density's, unless the player chose one); the window system lowers it until the main window
    // fits the work area (density::FittingFactor) and sets the one drawn at.
    virtual double RequestedScaleFactor() { return ScaleFactor(); }
    virtual void SetScaleFactor(double factor) { (void)factor; }
    // What the desktop's frame adds around a decorated window, as far as it can be told before
    // any window is shown: nothing where the frame is drawn inside the framebuffer or not at all.
    virtual RECT FrameAllowance() { return RECT{0, 0, 0, 0}; }
    // TRUE where the desktop draws no title bar around a decorated window (a Wayland compositor
    // without server-side frames): the window system then draws the classic caption inside the
    // framebuffer, and asks the backend to move and minimise the window for it.
    virtual bool NeedsDrawnCaption() { return false; }
    // A press on a drawn caption: the desktop moves the window with the pointer from here on.
    virtual void BeginMove(int surface) { (void)surface; }
    virtual void Minimize(int surface) { (void)surface; }
    // The application's icon in the sizes that docks, task bars and switchers show.
    virtual void SetApplicationIcons(std::vector<Image> icons) { (void)icons; }
    // Surfaces are top-level windows; ids start at 1.
    virtual int CreateSurface(const SurfaceDescription& description) = 0;
    virtual void DestroySurface(int surface) = 0;
    virtual void ShowSurface(int surface, bool visible) = 0;
    virtual void MoveSurface(int surface, int x, int y) = 0;
    // The framebuffer's new size (the window was laid out again at another factor): the surface
    // takes it at its place, or at the place the desktop suggested with the DensityChanged that
    // led to it, and shows the next presents one pixel for one, never stretched.
    virtual void ResizeSurface(int surface, int width, int height) = 0;
    virtual void SetSurfaceTitle(int surface, const std::string& title) = 0;
    // Shows the part `damage` of the framebuffer (same size as the surface); a present of
    // several rectangles calls this once for each. The window system keeps the framebuffer
    // alive and of its size for as long as the surface exists, so a backend may show it again
    // when the desktop asks (an exposure) without a present.
    virtual void Present(int surface, const Image& framebuffer, const RECT& damage) = 0;
    // Where the surface's framebuffer top-left is on the screen (the window manager may move it).
    virtual POINT SurfaceOrigin(int surface) = 0;
    // Whether the desktop gives each captioned window a system menu of its own (the caption's
    // menu on Windows). Then the window system neither draws nor opens one: it hands the backend
    // the items it keeps, and the items the application added come back as SystemCommand.
    virtual bool HasSystemMenu() { return false; }
    virtual void SetSystemMenu(int surface, const std::vector<SystemMenuItem>& items) { (void)surface; (void)items; }
    // Opens the desktop's system menu of a surface, as Alt+Space does.
    virtual void OpenSystemMenu(int surface) { (void)surface; }

    // Waits for the next event until `deadline` (NowMilliseconds); nothing at the deadline.
    // With no deadline it waits for as long as it takes.
    virtual std::optional<BackendEvent> WaitEvent(std::optional<std::uint64_t> deadline) = 0;
    // Called by a modal loop that is about to wait for input: the headless backend's scripted
    // user acts here; real backends do nothing.
    virtual void OnModalIdle(int surface) { (void)surface; }

    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& utf8) = 0;

    // The desktop's log-off request; FALSE when it could not be made.
    virtual bool RequestLogOff() = 0;

    // The window system's accessible tree (Accessibility.h), handed over at its start and taken
    // back (nullptr) at its end. A backend that reaches the desktop's screen readers serves it
    // once its first window is painted; the others ignore it.
    virtual void ServeAccessibility(AccessibleTree* tree) { (void)tree; }
};
