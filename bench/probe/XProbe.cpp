// Times a program from its start to its first mapped window and to that window's final picture,
// and a click to the first changed pixel.
// Built by bench/run.sh; only Xlib, and XTest loaded at run time (xdotool brings the library along).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double NowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A picture that stays this long is final: shorter than the blink of a caret (530 ms).
constexpr double kQuietMilliseconds = 300;
constexpr double kLongestWatch = 5000;

std::vector<char> Capture(Display* display, Window window, int left, int top, int width, int height);

// launch PROGRAM ARGS...: starts the program, reports when its first top-level window is mapped
// and when that window got its final picture, then keeps the program running until our standard
// input closes, and ends it.
int Launch(Display* display, char** command) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double start = NowMilliseconds();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    Window mapped = None;
    while (mapped == None) {
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display) &&
            !event.xmap.override_redirect) {
            mapped = event.xmap.window;
            std::printf("mapped %.3f %d %lu\n", NowMilliseconds() - start, static_cast<int>(child), mapped);
            std::fflush(stdout);
        }
    }
    // The final picture: the window is watched until it has not changed for a while; the time
    // of its last change is when it got the picture it keeps.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, mapped, &attributes);
    std::vector<char> shown = Capture(display, mapped, 0, 0, attributes.width, attributes.height);
    double changed = NowMilliseconds() - start;
    for (double now = changed; now - changed < kQuietMilliseconds && now < kLongestWatch; now = NowMilliseconds() - start) {
        std::vector<char> picture = Capture(display, mapped, 0, 0, attributes.width, attributes.height);
        if (picture != shown) {
            shown = std::move(picture);
            changed = now;
        }
    }
    std::printf("final %.3f\n", changed);
    std::fflush(stdout);
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    kill(child, SIGTERM);
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            return 0;
        }
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 0;
}

std::vector<char> Capture(Display* display, Window window, int left, int top, int width, int height) {
    XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<char> bytes;
    if (image != nullptr) {
        bytes.assign(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * height);
        XDestroyImage(image);
    }
    return bytes;
}

// click WINDOW X Y LEFT TOP RIGHT BOTTOM TIMEOUT: clicks at X,Y of the window and reports how long
// until a pixel of the rectangle changed, or that none did within TIMEOUT milliseconds.
int Click(Display* display, char** arguments) {
    const Window window = std::strtoul(arguments[0], nullptr, 0);
    const int x = std::atoi(arguments[1]);
    const int y = std::atoi(arguments[2]);
    const int left = std::atoi(arguments[3]);
    const int top = std::atoi(arguments[4]);
    const int width = std::atoi(arguments[5]) - left;
    const int height = std::atoi(arguments[6]) - top;
    const double timeout = std::atof(arguments[7]);
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "xprobe: libXtst.so.6 is missing (it comes with xdotool)\n");
        return 1;
    }
    // The documented prototype of XTestFakeButtonEvent.
    using FakeButtonEvent = int (*)(Display*, unsigned int, Bool, unsigned long);
    auto fakeButton = reinterpret_cast<FakeButtonEvent>(dlsym(library, "XTestFakeButtonEvent"));
    if (fakeButton == nullptr) {
        return 1;
    }
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
    usleep(100000);  // whatever the pointer's arrival repaints is not the click's doing
    const std::vector<char> before = Capture(display, window, left, top, width, height);
    const double start = NowMilliseconds();
    fakeButton(display, 1, True, CurrentTime);
    fakeButton(display, 1, False, CurrentTime);
    XFlush(display);
    while (NowMilliseconds() - start < timeout) {
        if (Capture(display, window, left, top, width, height) != before) {
            std::printf("changed %.3f\n", NowMilliseconds() - start);
            return 0;
        }
    }
    std::printf("unchanged\n");
    return 0;
}

}  // namespace

int IgnoreError(Display*, XErrorEvent*) { return 0; }  // a window that went while watched: no picture

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xprobe: cannot open display %s\n", XDisplayName(nullptr));
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    if (argc >= 3 && std::strcmp(argv[1], "launch") == 0) {
        return Launch(display, argv + 2);
    }
    if (argc == 10 && std::strcmp(argv[1], "click") == 0) {
        return Click(display, argv + 2);
    }
    std::fprintf(stderr,
                 "usage: xprobe launch PROGRAM [ARGUMENTS...]\n"
                 "       xprobe click WINDOW X Y LEFT TOP RIGHT BOTTOM TIMEOUT-MS\n");
    return 2;
}
