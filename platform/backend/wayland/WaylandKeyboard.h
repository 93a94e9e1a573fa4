// The seat's keyboard: xkbcommon's keymap and compose tables turn key codes into virtual keys and
// typed UTF-8, and held keys repeat at the rate the compositor gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend/wayland/WaylandContext.h"

struct wl_keyboard;
struct xkb_compose_state;
struct xkb_compose_table;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class WaylandKeyboard {
public:
    WaylandKeyboard(WaylandContext& context, wl_keyboard* keyboard);
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // When the held key next repeats, on the monotonic clock in milliseconds.
    std::optional<std::uint64_t> RepeatDeadline() const;
    // Queues the held key again when its time has come.
    void Repeat(std::uint64_t now);
    // The surface is going: no more keys for it.
    void Forget(int surface);
    // Where keys go now; 0 when no window of ours has the keyboard.
    int FocusedSurface() const { return m_focus; }

private:
    friend struct WaylandKeyboardListeners;
    void OnKeymap(std::uint32_t format, int descriptor, std::uint32_t size);
    // Compiles the keymap last sent; it waits for the first key or focus, as compiling costs
    // milliseconds that the first picture should not wait for.
    void CompileKeymap();
    void OnKey(std::uint32_t key, bool pressed, std::uint64_t now);
    void OnModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    // The virtual key of a key code: its symbol now, else the first level of each layout, so that
    // keys keep their Latin names under a Cyrillic layout.
    std::optional<unsigned> VirtualKey(std::uint32_t code) const;
    // What a press types, through the compose table where one is loaded.
    std::string TypedText(std::uint32_t code, std::uint32_t symbol);
    void QueueKey(std::uint32_t code, bool compose);

    WaylandContext& m_context;
    wl_keyboard* m_keyboard;
    xkb_context* m_xkb = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    std::string m_keymapText;  // sent and not yet compiled
    xkb_compose_table* m_composeTable = nullptr;
    xkb_compose_state* m_compose = nullptr;
    bool m_composeLoaded = false;  // tried once, at the first key: reading the table costs milliseconds
    int m_focus = 0;

    int m_repeatRate = 25;    // keys a second; 0 for no repeat
    int m_repeatDelay = 600;  // milliseconds before the first repeat
    std::uint32_t m_repeatCode = 0;
    std::optional<std::uint64_t> m_repeatAt;
};
