// The Wayland floor: the least a program shaped like the game's window can do on wl_shm. 620 x 601
// pixels (times an optional whole scale), sixteen cells, a clock redrawn each second, a click
// repainting its cell; a framebuffer of its own, two shm buffers reused, only the damaged
// rectangles copied and damaged, commits paced by frame callbacks.
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace {

// A rectangle in buffer pixels, already multiplied by the scale.
struct Rect {
    int x, y, w, h;
};

// One shared-memory buffer, mapped into this process; busy runs from a commit until the compositor
// releases the buffer, and until then its pixels must not change.
struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool busy = false;
    // Rectangles are added here for both buffers at every commit and cleared only when this buffer
    // is filled, so a reused buffer copies just what changed since it last showed.
    std::vector<Rect> stale;  // what it missed since it last showed
};

// Everything the listeners share; they receive null data and reach this state through the one
// global.
struct Floor {
    int k = 1, width = 0, height = 0;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    wl_surface* surface = nullptr;
    // Set by the first xdg_surface configure; no buffer is attached before it.
    bool configured = false;
    // True from a commit until its frame callback, so at most one frame is ever waiting.
    bool framePending = false;
    std::vector<std::uint32_t> pixels;
    Buffer buffers[2];
    // Rectangles drawn since the last commit.
    std::vector<Rect> damage;
    std::vector<int> shade = std::vector<int>(16, 0);
    // Last pointer position in surface coordinates, from enter and motion; the button handler
    // reads it.
    double pointerX = 0, pointerY = 0;
};

Floor floorState;

void Fill(int x, int y, int w, int h, std::uint32_t colour) {
    for (int row = y; row < y + h; ++row) std::fill_n(&floorState.pixels[static_cast<std::size_t>(row) * floorState.width + x], w, colour);
}

void DrawCell(int cell) {
    const int k = floorState.k, x = (11 + 45 * (cell % 4)) * k, y = (11 + 49 * (cell / 4)) * k;
    Fill(x, y, 45 * k, 49 * k, 0x404040);
    Fill(x + k, y + k, 43 * k, 47 * k, floorState.shade[static_cast<std::size_t>(cell)] != 0 ? 0x3060A0 : 0xE0C040);
    floorState.damage.push_back({x, y, 45 * k, 49 * k});
}

void DrawClock(long seconds) {
    const int k = floorState.k;
    Fill(300 * k, 20 * k, 120 * k, 20 * k, 0xFFFFFF);
    Fill(300 * k, 20 * k, static_cast<int>(seconds % 60) * 2 * k, 20 * k, 0x000080);
    floorState.damage.push_back({300 * k, 20 * k, 120 * k, 20 * k});
}

// Returns null when memfd_create or ftruncate fails. The buffer keeps the memory after the pool
// and the descriptor are closed. Rows are width * 4 bytes in XRGB8888.
Buffer* MakeBuffer(Buffer& buffer) {
    const std::size_t bytes = static_cast<std::size_t>(floorState.width) * floorState.height * 4;
    const int fd = memfd_create("floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) return nullptr;
    buffer.pixels = static_cast<std::uint32_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    wl_shm_pool* pool = wl_shm_create_pool(floorState.shm, fd, static_cast<std::int32_t>(bytes));
    buffer.buffer = wl_shm_pool_create_buffer(pool, 0, floorState.width, floorState.height, floorState.width * 4,
                                              WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    // The listener's data is the Buffer itself, which lives in floorState's array and so stays at
    // the same address.
    static const wl_buffer_listener listener = {.release = [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }};
    wl_buffer_add_listener(buffer.buffer, &listener, &buffer);
    // New memory holds none of the picture, so the whole surface counts as stale.
    buffer.stale.push_back({0, 0, floorState.width, floorState.height});
    return &buffer;
}

void Commit() {
    // Nothing is sent before the first configure, while a frame is pending, or with nothing drawn;
    // the damage stays queued for a later pass of the loop.
    if (!floorState.configured || floorState.framePending || floorState.damage.empty()) return;
    Buffer* target = nullptr;
    // Takes the first buffer not yet made, creating it, or the first one not busy. The first
    // commit makes buffer 0; the next, while 0 is still held, makes buffer 1.
    for (Buffer& buffer : floorState.buffers) {
        if (buffer.buffer == nullptr) { target = MakeBuffer(buffer); break; }
        if (!buffer.busy) { target = &buffer; break; }
    }
    // Both buffers are held or the new one could not be made; the damage waits for a later pass.
    if (target == nullptr) return;
    // The new damage goes to both stale lists, so the target copies it now and the other buffer
    // copies it when it is next chosen.
    for (Buffer& buffer : floorState.buffers) buffer.stale.insert(buffer.stale.end(), floorState.damage.begin(), floorState.damage.end());
    for (const Rect& rect : target->stale) {
        for (int row = rect.y; row < rect.y + rect.h; ++row) {
            const std::size_t offset = static_cast<std::size_t>(row) * floorState.width + rect.x;
            std::memcpy(target->pixels + offset, floorState.pixels.data() + offset, static_cast<std::size_t>(rect.w) * 4);
        }
    }
    target->stale.clear();
    wl_surface_attach(floorState.surface, target->buffer, 0, 0);
    // Damage is given in buffer coordinates, which the rectangles already are.
    for (const Rect& rect : floorState.damage) wl_surface_damage_buffer(floorState.surface, rect.x, rect.y, rect.w, rect.h);
    floorState.damage.clear();
    // The callback destroys itself and clears framePending, which lets the next Commit through.
    static const wl_callback_listener frameListener = {.done = [](void*, wl_callback* callback, std::uint32_t) {
        wl_callback_destroy(callback);
        floorState.framePending = false;
    }};
    wl_callback_add_listener(wl_surface_frame(floorState.surface), &frameListener, nullptr);
    floorState.framePending = true;
    wl_surface_commit(floorState.surface);
    target->busy = true;
}

// Pointer coordinates are in unscaled surface units, which is why the cell arithmetic here uses
// the grid without k, while DrawCell multiplies by k.
const wl_pointer_listener kPointer = {
    .enter = [](void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
        floorState.pointerX = wl_fixed_to_double(x); floorState.pointerY = wl_fixed_to_double(y); },
    .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    .motion = [](void*, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        floorState.pointerX = wl_fixed_to_double(x); floorState.pointerY = wl_fixed_to_double(y); },
    .button = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
        const int x = static_cast<int>(floorState.pointerX), y = static_cast<int>(floorState.pointerY);
        const int column = (x - 11) / 45, row = (y - 11) / 49;
        // As in the X11 version, the test on 11 keeps out clicks that truncation would put in
        // column or row 0.
        if (button == BTN_LEFT && state == WL_POINTER_BUTTON_STATE_PRESSED && x >= 11 && y >= 11 && column < 4 && row < 4) {
            floorState.shade[static_cast<std::size_t>(row * 4 + column)] ^= 1;
            // DrawCell only records damage; the main loop's Commit sends it.
            DrawCell(row * 4 + column);
        } },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = nullptr, .axis_source = nullptr, .axis_stop = nullptr, .axis_discrete = nullptr, .axis_value120 = nullptr,
};

const wl_seat_listener kSeat = {
    .capabilities = [](void*, wl_seat* seat, std::uint32_t capabilities) {
        if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0) wl_pointer_add_listener(wl_seat_get_pointer(seat), &kPointer, nullptr);
    },
    .name = [](void*, wl_seat*, const char*) {},
};

// Binds the compositor at version 4 and shm and the shell at version 1; a seat is bound only for
// the first one announced.
const wl_registry_listener kRegistry = {
    .global = [](void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
        if (std::strcmp(interface, wl_compositor_interface.name) == 0)
            floorState.compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
        else if (std::strcmp(interface, wl_shm_interface.name) == 0)
            floorState.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
            floorState.shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        else if (std::strcmp(interface, wl_seat_interface.name) == 0 && floorState.seat == nullptr) {
            floorState.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            wl_seat_add_listener(floorState.seat, &kSeat, nullptr);
        }
    },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

}  // namespace

int main(int argc, char** argv) {
    floorState.k = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    floorState.width = 620 * floorState.k;
    floorState.height = 601 * floorState.k;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return 1;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, nullptr);
    // The roundtrip returns after the registry has announced its globals, so the checks below see
    // every one that was bound.
    wl_display_roundtrip(display);
    if (floorState.compositor == nullptr || floorState.shm == nullptr || floorState.shell == nullptr) return 1;
    // xdg-shell requires every ping to be answered with a pong.
    static const xdg_wm_base_listener shellListener = {.ping = [](void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }};
    xdg_wm_base_add_listener(floorState.shell, &shellListener, nullptr);
    floorState.pixels.assign(static_cast<std::size_t>(floorState.width) * floorState.height, 0xD4D0C8);
    // The first commit must send the whole picture; the cell and clock rectangles added below
    // overlap it.
    floorState.damage.push_back({0, 0, floorState.width, floorState.height});
    for (int cell = 0; cell < 16; ++cell) DrawCell(cell);
    DrawClock(0);
    floorState.surface = wl_compositor_create_surface(floorState.compositor);
    // A buffer of 620k x 601k pixels at buffer scale k shows at 620 x 601 surface units.
    wl_surface_set_buffer_scale(floorState.surface, floorState.k);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(floorState.shell, floorState.surface);
    static const xdg_surface_listener surfaceListener = {.configure = [](void*, xdg_surface* surface, std::uint32_t serial) {
        xdg_surface_ack_configure(surface, serial);
        floorState.configured = true;
    }};
    xdg_surface_add_listener(xdgSurface, &surfaceListener, nullptr);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    static const xdg_toplevel_listener toplevelListener = {
        .configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
        .close = [](void*, xdg_toplevel*) { std::exit(0); },
        .configure_bounds = nullptr, .wm_capabilities = nullptr};
    xdg_toplevel_add_listener(toplevel, &toplevelListener, nullptr);
    xdg_toplevel_set_title(toplevel, "floor");
    // Equal minimum and maximum sizes keep the window at its one size in surface units.
    xdg_toplevel_set_min_size(toplevel, 620, 601);
    xdg_toplevel_set_max_size(toplevel, 620, 601);
    // This first commit has no buffer; the compositor answers with the configure that Commit waits
    // for.
    wl_surface_commit(floorState.surface);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    long shown = 0;
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed / 1000 != shown) {
            shown = elapsed / 1000;
            DrawClock(shown);
        }
        Commit();
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        wl_display_flush(display);
        pollfd descriptor{wl_display_get_fd(display), POLLIN, 0};
        // Waits for events or for the next second; without input the prepared read is cancelled,
        // as libwayland requires.
        if (poll(&descriptor, 1, static_cast<int>(1000 - elapsed % 1000)) > 0) {
            if (wl_display_read_events(display) < 0) return 1;
        } else {
            wl_display_cancel_read(display);
        }
        // Runs the listeners for the events just read; a broken connection ends the program.
        if (wl_display_dispatch_pending(display) < 0) return 1;
    }
}
