// One top-level X window: its properties for the window manager and the picture it shows.
#pragma once

#include "platform/backend/x11/XlibHeaders.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Atoms.h"

class X11InputMethod;

class X11Surface {
public:
    // Creates the window, unmapped, at the description's place in screen pixels.
    // `applicationName` is the window's class for the window manager (WM_CLASS). A window with an
    // icon also offers `otherIconSizes` (the application's icon in more sizes).
    X11Surface(Display* display, const X11Atoms& atoms, const SurfaceDescription& description,
               const std::string& applicationName, XWindow ownerWindow,
               std::span<const Image> otherIconSizes = {});
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    XWindow Handle() const { return m_window; }
    XWindow OwnerHandle() const { return m_ownerWindow; }
    // The input context for text typed into the window, from `inputMethod`; made once.
    void AttachInputContext(const X11InputMethod& inputMethod);
    XIC InputContext() const { return m_inputContext; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void SetTitle(const std::string& title);
    // Takes a new fixed size (the factor changed) and a kept picture of that size.
    void Resize(int width, int height);
    void Show(bool visible);
    bool IsMapped() const { return m_mapped; }
    // TRUE once the mapped window has shown a presented picture, not just the placeholder.
    bool IsPainted() const { return m_painted; }
    void SetMapped(bool mapped) { m_mapped = mapped; }

    // Copies the damaged part of the framebuffer into the kept picture and shows it.
    void Present(const Image& framebuffer, const RECT& damage);
    // Shows a part of the kept picture again, in window pixels (after an Expose).
    void Repaint(int x, int y, int width, int height);
    // TRUE when framebuffer pixels go to the server as they are: no scaling, a 0x00RRGGBB visual.
    bool SendsFramebufferAsIs() const { return m_visualIsRgb32; }

    // The window's top-left on the root window.
    POINT RootOrigin() const { return m_rootOrigin; }
    void SetRootOrigin(POINT origin) { m_rootOrigin = origin; }
    bool IsReparented() const { return m_reparented; }
    void SetReparented(bool reparented) { m_reparented = reparented; }

private:
    void SetFixedSizeHints();
    void SetWindowManagerProperties(const SurfaceDescription& description, const std::string& applicationName);
    void SetIcon(const Image& icon, std::span<const Image> otherSizes);
    // Puts window pixels 0x00RRGGBB, `width` x `height` with `stride` pixels a row, into the kept picture.
    void Upload(std::uint32_t* pixels, int stride, int x, int y, int width, int height);

    Display* m_display;
    const X11Atoms& m_atoms;
    XWindow m_window = XlibNone;
    XWindow m_ownerWindow = XlibNone;
    std::string m_applicationName;  // also the title of a window without a caption
    GC m_gc = nullptr;
    XIC m_inputContext = nullptr;
    long m_eventMask;
    int m_width;   // framebuffer pixels
    int m_height;
    bool m_mapped = false;
    bool m_painted = false;
    bool m_hasPicture = false;  // something was presented: the kept picture is no placeholder
    bool m_reparented = false;
    POINT m_rootOrigin{};

    // The last presented picture, kept by the server, so that an Expose costs no upload.
    Pixmap m_picture = XlibNone;
    bool m_visualIsRgb32 = false;
};
