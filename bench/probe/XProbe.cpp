// Times a program from its start to its first mapped window and to that window's final picture,
// and a click to the first changed pixel.
// Built by bench/run.sh; only Xlib, and XTest and Damage loaded at run time (xdotool brings XTest along).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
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

// The damage extension tells of every drawing into a window as it happens, which no polling of
// the pixels can match for a large window. Loaded at run time, like XTest, with its documented
// prototypes: XDamageQueryExtension and XDamageCreate (level 0 reports each drawn rectangle).
struct DamageFunctions {
    using QueryExtension = Bool (*)(Display*, int*, int*);
    using Create = unsigned long (*)(Display*, Drawable, int);
    QueryExtension queryExtension = nullptr;
    Create create = nullptr;
    int eventBase = 0;  // DamageNotify is the extension's first event; its drawable is xany.window
};

bool LoadDamage(Display* display, DamageFunctions& damage) {
    void* library = dlopen("libXdamage.so.1", RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "xprobe: libXdamage.so.1 is missing (the package libxdamage1)\n");
        return false;
    }
    damage.queryExtension = reinterpret_cast<DamageFunctions::QueryExtension>(dlsym(library, "XDamageQueryExtension"));
    damage.create = reinterpret_cast<DamageFunctions::Create>(dlsym(library, "XDamageCreate"));
    int errorBase = 0;
    return damage.queryExtension != nullptr && damage.create != nullptr &&
           damage.queryExtension(display, &damage.eventBase, &errorBase);
}

// launch PROGRAM ARGS...: starts the program, reports when its first top-level window is mapped
// and when that window got its final picture (the last drawing into it before a quiet while),
// then keeps the program running until our standard input closes, and ends it.
int Launch(Display* display, char** command) {
    DamageFunctions damage;
    if (!LoadDamage(display, damage)) {
        return 1;
    }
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
    double changed = 0;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            const double now = NowMilliseconds() - start;
            if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display)) {
                damage.create(display, event.xcreatewindow.window, 0);  // watched before anything is drawn
            } else if (event.type == MapNotify && mapped == None && event.xmap.event == DefaultRootWindow(display) &&
                       !event.xmap.override_redirect) {
                mapped = event.xmap.window;
                changed = now;
                std::printf("mapped %.3f %d %lu\n", now, static_cast<int>(child), mapped);
                std::fflush(stdout);
            } else if (event.type == damage.eventBase && mapped != None && event.xany.window == mapped) {
                changed = now;
            }
        }
        const double now = NowMilliseconds() - start;
        if (mapped != None && (now - changed >= kQuietMilliseconds || now >= kLongestWatch)) {
            break;
        }
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, mapped == None ? -1 : static_cast<int>(kQuietMilliseconds - (now - changed)) + 1);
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
