// Creates a top-level X window with the hints a window manager reads, and puts pictures into it.
#include "platform/backend/x11/X11Surface.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/backend/x11/X11InputMethod.h"
#include "platform/base/TextEncoding.h"

namespace {

constexpr long BackendEventMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                                  PointerMotionMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                                  FocusChangeMask;

// The layout of the _MOTIF_WM_HINTS property: flags, functions, decorations, input mode, status;
// and the bits of the functions and decorations that the game's windows can have.
constexpr long MotifHintsFunctions = 1L << 0;
constexpr long MotifHintsDecorations = 1L << 1;
constexpr long MotifFunctionMove = 1L << 2;
constexpr long MotifFunctionMinimize = 1L << 3;
constexpr long MotifFunctionClose = 1L << 5;
constexpr long MotifDecorationBorder = 1L << 1;
constexpr long MotifDecorationTitle = 1L << 3;
constexpr long MotifDecorationMenu = 1L << 4;
constexpr long MotifDecorationMinimize = 1L << 5;
constexpr int MotifHintsLength = 5;

bool VisualIsRgb32(Display* display, const Visual* visual, int depth) {
    if (depth != 24 && depth != 32) {
        return false;
    }
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bitsPerPixel = 0;
    for (int index = 0; index < count; ++index) {
        if (formats[index].depth == depth) {
            bitsPerPixel = formats[index].bits_per_pixel;
        }
    }
    if (formats != nullptr) {
        XFree(formats);
    }
    // Xlib swaps bytes for a server of the other order, so only the layout of a pixel matters.
    return bitsPerPixel == 32 && visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
           visual->blue_mask == 0x0000FF;
}

unsigned long ShiftIntoMask(std::uint32_t component, unsigned long mask) {
    // Places an 8-bit component into the bits of `mask`, keeping its most significant bits.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    int bits = 0;
    while (((mask >> (shift + bits)) & 1) != 0) {
        ++bits;
    }
    const unsigned long value = bits >= 8 ? component << (bits - 8) : component >> (8 - bits);
    return (value << shift) & mask;
}

}  // namespace

X11Surface::X11Surface(Display* display, const X11Atoms& atoms, const SurfaceDescription& description,
                       const std::string& applicationName, XWindow ownerWindow,
                       std::span<const Image> otherIconSizes)
    : m_display(display),
      m_atoms(atoms),
      m_ownerWindow(ownerWindow),
      m_applicationName(applicationName),
      m_eventMask(BackendEventMask),
      m_width(std::max(description.width, 1)),
      m_height(std::max(description.height, 1)) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = XlibNone;  // the kept picture paints every exposed pixel
    attributes.border_pixel = 0;
    attributes.event_mask = m_eventMask;
    attributes.colormap = DefaultColormap(display, screen);
    m_rootOrigin = {description.x, description.y};
    m_window = XCreateWindow(display, RootWindow(display, screen), m_rootOrigin.x, m_rootOrigin.y,
                             static_cast<unsigned>(m_width), static_cast<unsigned>(m_height), 0,
                             DefaultDepth(display, screen), InputOutput, DefaultVisual(display, screen),
                             CWBackPixmap | CWBorderPixel | CWEventMask | CWColormap, &attributes);
    // Copies from the kept picture never need the server to report hidden parts.
    XGCValues values{};
    values.graphics_exposures = False;
    m_gc = XCreateGC(display, m_window, GCGraphicsExposures, &values);
    SetWindowManagerProperties(description, applicationName);
    SetTitle(description.title);
    if (description.icon != nullptr && !description.icon->IsEmpty()) {
        SetIcon(*description.icon, otherIconSizes);
    }
    const int depth = DefaultDepth(display, screen);
    m_visualIsRgb32 = VisualIsRgb32(display, DefaultVisual(display, screen), depth);
    m_picture = XCreatePixmap(display, m_window, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height),
                              static_cast<unsigned>(depth));
    // Until the first picture comes, an exposed window shows the classic button face.
    XSetForeground(display, m_gc, ShiftIntoMask(0xD4, DefaultVisual(display, screen)->red_mask) |
                                      ShiftIntoMask(0xD0, DefaultVisual(display, screen)->green_mask) |
                                      ShiftIntoMask(0xC8, DefaultVisual(display, screen)->blue_mask));
    XFillRectangle(display, m_picture, m_gc, 0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
}

void X11Surface::Resize(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    // The size stays fixed for the window manager, at the new one.
    SetFixedSizeHints();
    XResizeWindow(m_display, m_window, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    // The kept picture takes the new size; the window system presents all of it next.
    const int screen = DefaultScreen(m_display);
    XFreePixmap(m_display, m_picture);
    m_picture = XCreatePixmap(m_display, m_window, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height),
                              static_cast<unsigned>(DefaultDepth(m_display, screen)));
    XFillRectangle(m_display, m_picture, m_gc, 0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
}

X11Surface::~X11Surface() {
    XFreePixmap(m_display, m_picture);
    if (m_inputContext != nullptr) {
        XDestroyIC(m_inputContext);
    }
    XFreeGC(m_display, m_gc);
    XDestroyWindow(m_display, m_window);
}

void X11Surface::SetFixedSizeHints() {
    // A fixed size, and a position that names the window itself rather than its frame.
    XSizeHints* sizeHints = XAllocSizeHints();
    sizeHints->flags = PPosition | USPosition | PSize | PMinSize | PMaxSize | PWinGravity;
    sizeHints->x = m_rootOrigin.x;
    sizeHints->y = m_rootOrigin.y;
    sizeHints->width = sizeHints->min_width = sizeHints->max_width = m_width;
    sizeHints->height = sizeHints->min_height = sizeHints->max_height = m_height;
    sizeHints->win_gravity = StaticGravity;
    XSetWMNormalHints(m_display, m_window, sizeHints);
    XFree(sizeHints);
}

void X11Surface::SetWindowManagerProperties(const SurfaceDescription& description,
                                            const std::string& applicationName) {
    SetFixedSizeHints();

    XWMHints* wmHints = XAllocWMHints();
    wmHints->flags = InputHint | StateHint;
    wmHints->input = True;
    wmHints->initial_state = NormalState;
    XSetWMHints(m_display, m_window, wmHints);
    XFree(wmHints);

    XClassHint* classHint = XAllocClassHint();
    std::string name = applicationName;
    classHint->res_name = name.data();
    classHint->res_class = name.data();
    XSetClassHint(m_display, m_window, classHint);
    XFree(classHint);

    std::array<Atom, 2> protocols = {m_atoms.wmDeleteWindow, m_atoms.netWmPing};
    XSetWMProtocols(m_display, m_window, protocols.data(), static_cast<int>(protocols.size()));

    // The process id means something only together with the machine it runs on.
    std::array<char, 256> host{};
    if (gethostname(host.data(), host.size() - 1) == 0) {
        XChangeProperty(m_display, m_window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host.data()),
                        static_cast<int>(std::strlen(host.data())));
    }
    const long pid = static_cast<long>(getpid());
    XChangeProperty(m_display, m_window, m_atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);

    const Atom windowType =
        description.dialog || m_ownerWindow != XlibNone ? m_atoms.netWmWindowTypeDialog : m_atoms.netWmWindowTypeNormal;
    XChangeProperty(m_display, m_window, m_atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&windowType), 1);

    if (m_ownerWindow != XlibNone) {
        XSetTransientForHint(m_display, m_window, m_ownerWindow);
    }
    // Exactly what the window's style allows: moving, and the close and minimise buttons where
    // it has them. With the fixed size above, no resizing, maximising or full screen is offered.
    long functions = MotifFunctionMove;
    long decorations = 0;
    if (description.decorated) {
        decorations = MotifDecorationBorder | MotifDecorationTitle;
    }
    if (description.closeBox) {
        functions |= MotifFunctionClose;
        decorations |= description.decorated ? MotifDecorationMenu : 0;
    }
    if (description.minimizeBox) {
        functions |= MotifFunctionMinimize;
        decorations |= description.decorated ? MotifDecorationMinimize : 0;
    }
    const std::array<long, MotifHintsLength> motifHints = {MotifHintsFunctions | MotifHintsDecorations, functions,
                                                           decorations, 0, 0};
    XChangeProperty(m_display, m_window, m_atoms.motifWmHints, m_atoms.motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motifHints.data()), MotifHintsLength);
}

void X11Surface::AttachInputContext(const X11InputMethod& inputMethod) {
    if (m_inputContext != nullptr) {
        return;
    }
    m_inputContext = inputMethod.CreateContext(m_window);
    const long inputMethodEvents = inputMethod.FilterEvents(m_inputContext);
    if ((m_eventMask | inputMethodEvents) != m_eventMask) {
        m_eventMask |= inputMethodEvents;
        XSelectInput(m_display, m_window, m_eventMask);
    }
}

void X11Surface::SetTitle(const std::string& caption) {
    // A window without a caption (the name prompt) still has a name on the window manager's lists.
    const std::string title = caption.empty() ? m_applicationName : caption;
    XChangeProperty(m_display, m_window, m_atoms.netWmName, m_atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // WM_NAME for window managers that predate _NET_WM_NAME: Latin-1 as STRING where the title
    // fits, UTF-8 otherwise (what such managers accept in practice). Xlib's own conversion to
    // compound text would load its locale tables during start-up; this costs nothing.
    const std::optional<std::string> latin1 = Latin1FromUtf8(title);
    const bool fits = latin1.has_value();
    const std::string& value = fits ? *latin1 : title;
    XChangeProperty(m_display, m_window, XA_WM_NAME, fits ? XA_STRING : m_atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
}

void X11Surface::SetIcon(const Image& icon, std::span<const Image> otherSizes) {
    // _NET_WM_ICON is a list of icons, each width, height, then 0xAARRGGBB pixels, each in a C long
    // as Xlib's format 32 wants. The window's own icon comes first; the other sizes follow, minus
    // any of its own size, and the window manager picks the one that fits its place best.
    std::vector<long> data;
    const auto append = [&data](const Image& image) {
        data.push_back(image.Width());
        data.push_back(image.Height());
        for (std::uint32_t pixel : image.Pixels()) {
            data.push_back(static_cast<long>(pixel));
        }
    };
    append(icon);
    for (const Image& other : otherSizes) {
        if (!other.IsEmpty() && (other.Width() != icon.Width() || other.Height() != icon.Height())) {
            append(other);
        }
    }
    XChangeProperty(m_display, m_window, m_atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void X11Surface::Show(bool visible) {
    if (visible) {
        XMapWindow(m_display, m_window);
    } else {
        // Withdrawing tells a window manager too, which a bare unmap may not.
        XWithdrawWindow(m_display, m_window, DefaultScreen(m_display));
    }
}

[[gnu::hot]] void X11Surface::Present(const Image& framebuffer, const RECT& damage) {
    const int width = std::min(m_width, framebuffer.Width());
    const int height = std::min(m_height, framebuffer.Height());
    const int left = std::clamp(damage.left, 0, width);
    const int top = std::clamp(damage.top, 0, height);
    const int right = std::clamp(damage.right, left, width);
    const int bottom = std::clamp(damage.bottom, top, height);
    if (right <= left || bottom <= top) {
        return;
    }
    m_hasPicture = true;
    // The framebuffer's own rows go out, one pixel for one; Upload converts them for another visual.
    auto* pixels = const_cast<std::uint32_t*>(framebuffer.Row(top) + left);  // Xlib only reads them
    Upload(pixels, framebuffer.Width(), left, top, right - left, bottom - top);
    Repaint(left, top, right - left, bottom - top);
}

[[gnu::hot]] void X11Surface::Upload(std::uint32_t* pixels, int stride, int x, int y, int width, int height) {
    const int screen = DefaultScreen(m_display);
    Visual* visual = DefaultVisual(m_display, screen);
    const auto depth = static_cast<unsigned>(DefaultDepth(m_display, screen));
    if (m_visualIsRgb32) {
        // A header of our own over the framebuffer's rows, as XCreateImage would fill it: a
        // present allocates nothing, and Xlib reads the rows straight into the request.
        XImage image{};
        image.width = width;
        image.height = height;
        image.format = ZPixmap;
        image.data = reinterpret_cast<char*>(pixels);
        image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;  // host-order words
        image.bitmap_unit = BitmapUnit(m_display);
        image.bitmap_bit_order = BitmapBitOrder(m_display);
        image.bitmap_pad = 32;
        image.depth = static_cast<int>(depth);
        image.bytes_per_line = stride * 4;
        image.bits_per_pixel = 32;
        image.red_mask = visual->red_mask;
        image.green_mask = visual->green_mask;
        image.blue_mask = visual->blue_mask;
        if (XInitImage(&image) == 0) {
            return;
        }
        XPutImage(m_display, m_picture, m_gc, &image, 0, 0, x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
        return;
    }
    // Any other visual: each pixel is converted through its masks.
    XImage* image = XCreateImage(m_display, visual, depth, ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, 0);
    if (image == nullptr) {
        return;
    }
    std::vector<char> converted(static_cast<std::size_t>(image->bytes_per_line) * height);
    image->data = converted.data();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::uint32_t rgb = pixels[static_cast<std::size_t>(row) * stride + column];
            XPutPixel(image, column, row,
                      ShiftIntoMask((rgb >> 16) & 0xFF, visual->red_mask) |
                          ShiftIntoMask((rgb >> 8) & 0xFF, visual->green_mask) |
                          ShiftIntoMask(rgb & 0xFF, visual->blue_mask));
        }
    }
    XPutImage(m_display, m_picture, m_gc, image, 0, 0, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    image->data = nullptr;
    XDestroyImage(image);
}

[[gnu::hot]] void X11Surface::Repaint(int x, int y, int width, int height) {
    // Copying the grey placeholder into a mapped window does not count: only a real picture does.
    m_painted = m_painted || (m_mapped && m_hasPicture);
    const int windowWidth = m_width;
    const int windowHeight = m_height;
    const int left = std::clamp(x, 0, windowWidth);
    const int top = std::clamp(y, 0, windowHeight);
    const int right = std::clamp(x + width, left, windowWidth);
    const int bottom = std::clamp(y + height, top, windowHeight);
    if (right > left && bottom > top) {
        XCopyArea(m_display, m_picture, m_window, m_gc, left, top, static_cast<unsigned>(right - left),
                  static_cast<unsigned>(bottom - top), left, top);
    }
}
