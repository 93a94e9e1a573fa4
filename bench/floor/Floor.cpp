// The floor: the least a program shaped like the game's window can do in Xlib. 620 x 601 pixels
// (times an optional factor), sixteen cells, a clock redrawn each second, a click repainting its
// cell; a 32-bit framebuffer of its own whose damaged rectangles go by XPutImage to a pixmap.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    // The first argument is a whole scale factor; atoi gives 0 for text that is not a number, and
    // max raises that, or any negative value, to 1.
    const int k = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int width = 620 * k, height = 601 * k;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 0, 0);
    XStoreName(display, window, "floor");
    XSelectInput(display, window, ExposureMask | ButtonPressMask);
    // The pixmap keeps the finished picture on the server, so an Expose is answered by copying
    // from it without drawing anything again.
    const Pixmap picture = XCreatePixmap(display, window, width, height, DefaultDepth(display, screen));
    XGCValues values{};
    values.graphics_exposures = False;  // copies from the pixmap need no NoExpose events
    const GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);
    // The framebuffer holds one 32-bit value per pixel, row after row of `width` pixels, all
    // starting as the background colour.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xD4D0C8);
    // The XImage is built over the vector's own storage, with rows of width * 4 bytes, so
    // XPutImage reads whatever fill last wrote there.
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), width, height, 32, width * 4);
    std::vector<int> shade(16, 0);
    // Writes one rectangle into the framebuffer with no clipping, so callers keep every rectangle
    // inside width x height.
    const auto fill = [&](int x, int y, int w, int h, std::uint32_t colour) {
        for (int row = y; row < y + h; ++row) std::fill_n(&pixels[static_cast<std::size_t>(row) * width + x], w, colour);
    };
    const auto show = [&](int x, int y, int w, int h) {  // damaged rectangle: upload, then copy to the window
        XPutImage(display, picture, gc, image, x, y, x, y, w, h);
        XCopyArea(display, picture, window, gc, x, y, w, h, x, y);
    };
    // Cells run row by row in a 4 x 4 grid; cell 5 is column 1, row 1, at x = 56k and y = 60k,
    // with a border k pixels wide around a 43k x 47k inside.
    const auto drawCell = [&](int cell) {
        const int x = (11 + 45 * (cell % 4)) * k, y = (11 + 49 * (cell / 4)) * k;
        fill(x, y, 45 * k, 49 * k, 0x404040);
        fill(x + k, y + k, 43 * k, 47 * k, shade[cell] != 0 ? 0x3060A0 : 0xE0C040);
    };
    // The bar grows 2k pixels per second of the minute, reaching 118k of its 120k at 59 seconds,
    // then starts again from empty.
    const auto drawClock = [&](long seconds) {
        fill(300 * k, 20 * k, 120 * k, 20 * k, 0xFFFFFF);
        fill(300 * k, 20 * k, static_cast<int>(seconds % 60) * 2 * k, 20 * k, 0x000080);
    };
    for (int cell = 0; cell < 16; ++cell) drawCell(cell);
    drawClock(0);
    // The whole framebuffer is uploaded before the window is mapped, so the first Expose copies a
    // complete picture.
    XPutImage(display, picture, gc, image, 0, 0, 0, 0, width, height);
    XMapWindow(display, window);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    long shown = 0;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose) {
                XCopyArea(display, picture, window, gc, event.xexpose.x, event.xexpose.y, event.xexpose.width,
                          event.xexpose.height, event.xexpose.x, event.xexpose.y);
            } else if (event.type == ButtonPress) {
                // Example with k = 1: a click at x = 100 gives column (100 - 11) / 45 = 1. Integer
                // division truncates toward zero, so a click at x = 5 would also give column 0;
                // the test below on x and y keeps such clicks out.
                const int column = (event.xbutton.x / k - 11) / 45, row = (event.xbutton.y / k - 11) / 49;
                if (event.xbutton.x / k >= 11 && event.xbutton.y / k >= 11 && column < 4 && row < 4) {
                    shade[row * 4 + column] ^= 1;
                    drawCell(row * 4 + column);
                    show((11 + 45 * column) * k, (11 + 49 * row) * k, 45 * k, 49 * k);
                }
            }
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        // The clock is drawn and uploaded only when the whole second changes, not on every pass
        // through the loop.
        if (elapsed / 1000 != shown) {
            shown = elapsed / 1000;
            drawClock(shown);
            show(300 * k, 20 * k, 120 * k, 20 * k);
        }
        // Requests are sent now because the poll below only waits and sends nothing.
        XFlush(display);
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        // Sleeps until the server sends something or the next second begins; at 2300 ms elapsed
        // the timeout is 700 ms.
        poll(&descriptor, 1, static_cast<int>(1000 - elapsed % 1000));
    }
}
