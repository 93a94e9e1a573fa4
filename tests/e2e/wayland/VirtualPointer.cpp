// A pointer for a compositor whose seat has none: it reads "move X Y", "press", "release" and
// "click X Y" (layout pixels) from its input, one a line, and answers "ok" once the compositor
// has taken each; the end-to-end test clicks the game's tiles and menus through it.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// These are filled by OnGlobal during the first roundtrip. The seat may stay null; it is passed on
// as it is when the pointer is created.
struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    // Only the first seat offered is bound, at version 1.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

// Removed globals are ignored.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT (the layout's size in logical pixels)\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is no number. Both values become the extent of every absolute
    // motion, so "move 310 0" with a width of 620 lands halfway across.
    const auto width = static_cast<std::uint32_t>(std::atoi(argv[1]));
    const auto height = static_cast<std::uint32_t>(std::atoi(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "virtual pointer: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {.global = OnGlobal, .global_remove = OnGlobalRemove};
    wl_registry_add_listener(registry, &listener, &globals);
    // The roundtrip makes OnGlobal run for every global the compositor advertises before the
    // manager is checked.
    wl_display_roundtrip(display);
    if (globals.manager == nullptr) {
        std::fprintf(stderr, "virtual pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    // The seat has the device before the first command, so that no press is lost to its arrival.
    wl_display_roundtrip(display);
    // Each event gets a timestamp 10 ms later than the one before, so the compositor sees them in
    // order.
    std::uint32_t time = 0;
    // A frame follows each event so the compositor handles it as one complete pointer event.
    const auto move = [&](std::uint32_t x, std::uint32_t y) {
        zwlr_virtual_pointer_v1_motion_absolute(pointer, time += 10, x, y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
    };
    const auto button = [&](bool pressed) {
        zwlr_virtual_pointer_v1_button(pointer, time += 10, BTN_LEFT,
                                       pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        // Missing numbers leave x and y at 0. Press and release do not read them.
        words >> command >> x >> y;
        if (command == "move") {
            move(x, y);
        } else if (command == "press" || command == "release") {
            button(command == "press");
        } else if (command == "click") {
            move(x, y);
            // Roundtrips between move, press and release make the compositor take the move before
            // the press, and the press before the release.
            wl_display_roundtrip(display);
            button(true);
            wl_display_roundtrip(display);
            button(false);
        } else {
            // An unknown command ends the program with status 2, the same status as a wrong
            // argument count.
            std::fprintf(stderr, "virtual pointer: unknown command \"%s\"\n", line.c_str());
            return 2;
        }
        // "ok" is written only after the compositor has answered a roundtrip, so it has taken
        // every request of the command. std::endl flushes so the reader sees the answer at once.
        if (wl_display_roundtrip(display) < 0) {
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    // At the end of input, the roundtrip makes sure the destroy reaches the compositor before the
    // connection closes.
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
