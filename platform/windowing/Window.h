// Window: the window system's own record of one window of the tree, and the operations on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Image.h"
#include "platform/windowing/WinTypes.h"

class Menu;
struct AccessibleOverrides;

// What a layer above attaches to a window (the class library's CWnd): it sees the window's
// messages before the window class's own procedure, and input before the window does.
class WindowObject {
public:
    virtual ~WindowObject() = default;
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // TRUE when the object took the input message, which then goes no further.
    virtual BOOL PreTranslateMessage(MSG* message) = 0;
    // The window is gone: the object must no longer refer to it.
    virtual void ForgetWindow() = 0;
    // The last call an attached object gets from its window, after ForgetWindow.
    virtual void PostNcDestroy() {}
};

// The window classes the system knows; each has its own window procedure.
enum class WindowKind { Dialog, Button, Edit, Static, ProgressBar, PopupMenu };

// The part of a window record that only top-level windows have.
struct TopLevelState {
    Image framebuffer;       // non-client edges + menu bar + client area; empty until first shown
    int surface = 0;         // the backend's id; 0 until the window is first shown
    std::unique_ptr<Menu> menuBar;
    std::unique_ptr<Menu> systemMenu;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    Image menuIcon;          // the small icon at the left end of the menu bar, 16 x 16
    int openMenuItem = -1;   // the bar item whose popup is open, drawn pressed
    // Framebuffer pixels drawn since the last present: a few rectangles, merged only where one
    // larger upload costs fewer bytes than two (see AddDamage).
    std::vector<RECT> damage;
    bool frameInvalid = true;
    bool showFocusCues = false;  // dotted focus rectangles appear once the keyboard moved the focus
    bool captionActive = false;  // the desktop gave the window the keyboard: a drawn caption's colours
    struct Window* lastFocus = nullptr;  // restored when the window becomes active again
};

struct ButtonState {
    bool pressed = false;        // drawn pushed in (BST_PUSHED)
    bool tracking = false;       // the mouse went down on it and has the capture
    int check = BST_UNCHECKED;
    HBITMAP image = nullptr;     // BM_SETIMAGE; only referred to, never owned
    bool spacePressed = false;
    // The image as drawn at a factor other than 1, and what it was drawn from.
    Image scaledImage;
    const Image* scaledFrom = nullptr;
    std::uint64_t scaledFingerprint = 0;
};

struct EditState {
    int caret = 0;               // byte index into the text
    int anchor = 0;              // the other end of the selection
    int scroll = 0;              // pixels of text scrolled out at the left
    bool selecting = false;      // the mouse is dragging a selection
    bool caretHidden = false;    // the dark half of the caret's blink
    int blinksLeft = 0;          // half-blinks before the caret rests, shown
};

struct ProgressState {
    int lower = 0;
    int upper = 100;
    int position = 0;
};

struct PopupState {
    Menu* menu = nullptr;         // what a popup menu window shows
    int highlight = -1;           // the item under the mouse or chosen by the arrow keys
};

struct StaticState {
    HBITMAP image = nullptr;             // SS_BITMAP
    std::unique_ptr<Image> ownedImage;   // a template's bitmap, loaded by the dialog
    UINT resourceId = 0;                 // which one, taken again when the factor changes
};

struct Window {
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::uint64_t serial = 0;    // unique for the run, unlike the record's address
    int id = 0;
    WindowKind kind = WindowKind::Dialog;
    // What the paint walk and the search by id read of every child, kept together at the front
    // of the record: a clock tick passes dozens of siblings to reach one control.
    RECT update;                 // invalid part of the client area, client pixels
    bool eraseRequested = false;
    bool ncInvalid = true;       // the non-client edges want drawing
    bool paintBelow = false;     // some descendant wants painting: the paint walk goes down here
    bool painting = false;       // inside BeginPaint of this window
    bool destroying = false;
    RECT rect;                   // children: in the parent's client pixels; top-level: the framebuffer on the screen
    DWORD style = 0;
    DWORD exStyle = 0;
    CString text;
    Window* parent = nullptr;
    Window* owner = nullptr;     // top-level windows: the window they belong to
    std::vector<std::unique_ptr<Window>> children;  // template order = paint order = hit order
    WindowObject* attached = nullptr;  // the object whose message map sees the window's messages first
    std::unique_ptr<WindowObject> wrapper;  // an object the window owns when none is attached

    ButtonState button;
    // Where a template placed the control, in dialog units (empty for controls made in code):
    // pictures on it are laid out as at factor 1 and then scaled with the dialog's units, so
    // that neighbouring controls show one continuous picture at every factor. A top-level
    // window made from a template holds its client size here; a change of the factor lays
    // every window out again from these.
    RECT dialogUnits{};
    EditState edit;
    ProgressState progress;
    StaticState picture;
    PopupState popup;
    std::unique_ptr<TopLevelState> top;
    // What a screen reader is told where class, style and text do not say it (AccessibleTree.h).
    std::unique_ptr<AccessibleOverrides> accessible;

    // Cuts the ties to the attached object and the wrapper when the window goes.
    void DetachObjects();

    bool IsTopLevel() const { return parent == nullptr; }
    Window* Root();
    const Window* Root() const;
    bool IsVisible() const;       // it and every ancestor have WS_VISIBLE
    bool IsEnabled() const;       // it and every ancestor lack WS_DISABLED
    DWORD ButtonType() const { return style & BS_TYPEMASK; }
    DWORD StaticType() const { return style & SS_TYPEMASK; }
    bool IsPushButtonLike() const;  // push, default push and owner-drawn buttons
    bool IsRadio() const { return kind == WindowKind::Button && ButtonType() == BS_AUTORADIOBUTTON; }
    bool IsGroupBox() const { return kind == WindowKind::Button && ButtonType() == BS_GROUPBOX; }
};

namespace window_system {

// --- Geometry -------------------------------------------------------------------------------
// Top-level windows with a caption get their frame and title bar from the window manager.
bool IsDecorated(const Window& topLevel);
// The widths of the non-client edges on each side (border, static, client and raised edges).
RECT EdgeInsets(const Window& window);
int MenuBarHeight(const Window& topLevel);
// The client rectangle in client pixels (left and top 0).
RECT ClientRect(const Window& window);
// The window's outer rectangle in the pixels of its top-level framebuffer.
RECT WindowRectInFramebuffer(const Window& window);
// Where the window's client (0, 0) is in its top-level framebuffer.
POINT ClientOriginInFramebuffer(const Window& window);
// The same on the screen.
POINT ClientOriginOnScreen(const Window& window);
POINT FramebufferOriginOnScreen(const Window& topLevel);
// The window's outer rectangle in screen pixels.
RECT WindowRectOnScreen(const Window& window);
// The part of the client area that ancestors do not cut off, in framebuffer pixels.
RECT VisibleClientInFramebuffer(const Window& window);

// --- Drawing, for the device contexts -------------------------------------------------------
// What a device context of a window draws into: the framebuffer of its top-level window,
// where the window's client (0, 0) lies in it, and the part it may draw (framebuffer pixels;
// empty while the window is hidden or has no framebuffer yet).
struct DrawTarget {
    Image* framebuffer = nullptr;
    POINT origin;
    RECT clip;
};
// For a context outside painting (CClientDC): what is drawn shows at the next present.
DrawTarget ClientDrawTarget(Window* window);
// For a paint context (CPaintDC): erases the background first when that was asked
// (WM_ERASEBKGND), validates the window and returns its target.
DrawTarget BeginPaint(Window* window);
void EndPaint(Window* window);

// --- Invalidation ---------------------------------------------------------------------------
// Marks `rect` (client pixels; nullptr = all) for painting, with the children it overlaps.
void Invalidate(Window* window, const RECT* rect, bool erase);
// Asks for a paint pass that reaches `window`: every ancestor learns that something below it
// wants painting.
void RequestPaintOf(Window& window);
void InvalidateFrame(Window* window);
void Validate(Window* window);
// Adds framebuffer pixels of a top-level window to what the next present shows.
void AddDamage(Window& topLevel, const RECT& framebufferRect);
// Draws the non-client edges of a window (and a top-level window's menu bar).
void DrawNonClient(Window& window);

// --- Tree -----------------------------------------------------------------------------------
bool IsAlive(const Window* window);
Window* FindChild(const Window& parent, int id);
// The classic hit test: the first child whose rectangle holds the client point, hidden and
// disabled ones included; the window itself on its background; nullptr outside the client.
Window* ChildFromPoint(Window& parent, POINT clientPoint);
// Where mouse input at a client point goes: the deepest visible child under it, passing
// through statics and group boxes, as the classic hit test of input does.
Window* InputTargetFromPoint(Window& topLevel, POINT clientPoint);
// Group of an auto radio button: the siblings from the WS_GROUP control up to the next one.
std::vector<Window*> GroupOf(Window& control);

// Makes a window; children are appended to the parent's list, top-level windows are kept
// by the window system until destroyed.
Window* CreateWindowRecord(WindowKind kind, const CString& text, DWORD style, DWORD exStyle,
                           const RECT& rect, Window* parent, Window* owner, int id);
void DestroyWindowRecord(Window* window);

// --- Messages -------------------------------------------------------------------------------
LRESULT Send(Window* window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void Post(Window* window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The window class's own procedure, below any attached object's message map.
LRESULT CallClassProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends WM_COMMAND with a control's notification to its parent.
void NotifyParent(Window& control, UINT code);

// --- State ----------------------------------------------------------------------------------
void SetText(Window& window, const CString& text);
void SetStyle(Window& window, DWORD style);
void SetExStyle(Window& window, DWORD exStyle);
void Move(Window& window, const RECT& rect, bool repaint);
// A top-level window's outer size for a client area of `client` pixels (its edges and menu bar
// around it), its top-left kept.
void SetClientSize(Window& topLevel, SIZE client);
void Show(Window& window, bool visible);
void Enable(Window& window, bool enable);
Window* GetFocus();
void SetFocus(Window* window);
Window* GetCapture();
void SetCapture(Window* window);
void ReleaseCapture();
bool IsKeyDown(UINT virtualKey);  // Shift, Control and Alt as the last input had them
std::string Describe(const Window& window);  // "Kind 'text' #id" for failure messages

}  // namespace window_system
