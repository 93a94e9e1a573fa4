// Keys from the compositor: keymap, focus, modifiers, presses with their text, and repeat.
#include "platform/backend/wayland/WaylandKeyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/backend/wayland/WaylandHeaders.h"
#include "platform/backend/wayland/WaylandKeyMap.h"
#include "platform/backend/wayland/WaylandSurface.h"

namespace {

// Evdev key codes are the keymap's less 8, as the protocol says.
constexpr std::uint32_t kEvdevOffset = 8;

// Typed text carries characters only; Enter, Tab, Backspace and Escape arrive as keys.
bool IsPrintable(const std::string& text) {
    // Empty text is refused, and so are C0 control bytes and DEL; bytes from 0x80 up, the parts of
    // multi-byte UTF-8, pass.
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char character) {
        const auto byte = static_cast<unsigned char>(character);
        return byte < 0x20 || byte == 0x7F;
    });
}

// The locale whose compose table applies, as the C library would choose it.
const char* ComposeLocale() {
    // The first variable that is set and non-empty wins, LC_ALL over LC_CTYPE over LANG; if none
    // is set, the C locale is used.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

}  // namespace

struct WaylandKeyboardListeners {
    static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t descriptor, std::uint32_t size) {
        static_cast<WaylandKeyboard*>(data)->OnKeymap(format, descriptor, size);
    }
    static void Enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*) {
        auto* self = static_cast<WaylandKeyboard*>(data);
        const WaylandSurface* window = WaylandSurface::FromHandle(surface);
        // Surfaces that FromHandle does not know are ignored, and they take no focus.
        if (window == nullptr) {
            return;
        }
        self->m_context.inputSerial = serial;
        // A keymap that arrived before the focus is compiled now, before any key needs it.
        self->CompileKeymap();
        self->m_focus = window->Id();
        self->m_context.Queue(BackendEvent::Type::FocusIn, self->m_focus);
    }
    static void Leave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
        auto* self = static_cast<WaylandKeyboard*>(data);
        // Repeat stops on any leave, so a key held while the focus goes away does not keep typing.
        self->m_repeatAt.reset();
        const WaylandSurface* window = WaylandSurface::FromHandle(surface);
        // A surface unknown to FromHandle, or a null one, counts as the focused surface; a focus
        // of 0 means none and queues nothing.
        const int leaving = window != nullptr ? window->Id() : self->m_focus;
        if (leaving != 0) {
            self->m_context.Queue(BackendEvent::Type::FocusOut, leaving);
        }
        if (leaving == self->m_focus) {
            self->m_focus = 0;
        }
    }
    static void Key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t, std::uint32_t key,
                    std::uint32_t state) {
        auto* self = static_cast<WaylandKeyboard*>(data);
        self->m_context.inputSerial = serial;
        // The local monotonic clock, not the event's own time, stamps the press, because repeat
        // deadlines are compared with that clock.
        self->OnKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED, MonotonicMilliseconds());
    }
    static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                          std::uint32_t locked, std::uint32_t group) {
        static_cast<WaylandKeyboard*>(data)->OnModifiers(depressed, latched, locked, group);
    }
    static void RepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        auto* self = static_cast<WaylandKeyboard*>(data);
        // Negative values clamp to 0; a rate of 0 turns repeat off in both OnKey and Repeat.
        self->m_repeatRate = std::max(rate, 0);
        self->m_repeatDelay = std::max(delay, 0);
    }
};

WaylandKeyboard::WaylandKeyboard(WaylandContext& context, wl_keyboard* keyboard)
    : m_context(context), m_keyboard(keyboard), m_xkb(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    static const wl_keyboard_listener listener = {
        .keymap = WaylandKeyboardListeners::Keymap,
        .enter = WaylandKeyboardListeners::Enter,
        .leave = WaylandKeyboardListeners::Leave,
        .key = WaylandKeyboardListeners::Key,
        .modifiers = WaylandKeyboardListeners::Modifiers,
        .repeat_info = WaylandKeyboardListeners::RepeatInfo,
    };
    wl_keyboard_add_listener(m_keyboard, &listener, this);
}

WaylandKeyboard::~WaylandKeyboard() {
    xkb_compose_state_unref(m_compose);
    xkb_compose_table_unref(m_composeTable);
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_xkb);
    // Release also tells the compositor; a keyboard of an older version only has the client-side
    // destroy.
    if (wl_keyboard_get_version(m_keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
        wl_keyboard_release(m_keyboard);
    } else {
        wl_keyboard_destroy(m_keyboard);
    }
}

void WaylandKeyboard::OnKeymap(std::uint32_t format, int descriptor, std::uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || m_xkb == nullptr || size == 0) {
        // The descriptor is closed on every path, whether or not the map is used.
        close(descriptor);
        return;
    }
    // The map is private and read-only: since version 7 the compositor shares one file with everybody.
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    close(descriptor);
    if (mapped == MAP_FAILED) {
        return;
    }
    // strnlen stops at the first NUL or at size, so a map without a terminator is not read past
    // its end. The text is only kept here; CompileKeymap compiles it later.
    m_keymapText.assign(static_cast<const char*>(mapped), strnlen(static_cast<const char*>(mapped), size));
    munmap(mapped, size);
}

void WaylandKeyboard::CompileKeymap() {
    if (m_keymapText.empty()) {
        return;
    }
    xkb_keymap* keymap = xkb_keymap_new_from_string(m_xkb, m_keymapText.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The text is dropped whether or not it compiled, so a bad map is not compiled again on every
    // event.
    m_keymapText.clear();
    m_keymapText.shrink_to_fit();
    if (keymap == nullptr) {
        return;  // the old map, if any, stays
    }
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    // A fresh state starts with no modifiers set; the next modifiers event fills them in.
    m_state = xkb_state_new(keymap);
}

void WaylandKeyboard::OnModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                                  std::uint32_t group) {
    CompileKeymap();
    if (m_state == nullptr) {
        return;
    }
    // The depressed and latched layouts are passed as 0, and the group becomes the locked layout.
    xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
    unsigned modifiers = 0;
    // Effective modifiers combine the held, latched and locked ones; only Shift, Control and Alt
    // are reported, so Caps Lock alone sets none of these bits.
    if (xkb_state_mod_name_is_active(m_state, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0) {
        modifiers |= BackendEvent::Shift;
    }
    if (xkb_state_mod_name_is_active(m_state, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0) {
        modifiers |= BackendEvent::Control;
    }
    if (xkb_state_mod_name_is_active(m_state, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) {
        modifiers |= BackendEvent::Alt;
    }
    // Queue stamps these bits on every event queued after this.
    m_context.modifiers = modifiers;
}

void WaylandKeyboard::OnKey(std::uint32_t key, bool pressed, std::uint64_t now) {
    CompileKeymap();
    if (m_state == nullptr || m_focus == 0) {
        return;
    }
    // Example: evdev code 30 becomes keymap code 38.
    const std::uint32_t code = key + kEvdevOffset;
    if (!pressed) {
        // Only the repeating key's release stops repeat, so letting go of Shift while A is held
        // keeps A repeating.
        if (code == m_repeatCode) {
            m_repeatAt.reset();
        }
        // A release queues only KeyUp, never text.
        if (const std::optional<unsigned> virtualKey = VirtualKey(code)) {
            m_context.Queue(BackendEvent::Type::KeyUp, m_focus).key = *virtualKey;
        }
        return;
    }
    QueueKey(code, true);
    // Repeat needs a positive rate and a key that the keymap marks as repeating. The first repeat
    // comes after the delay: a press at 5000 with a 600 ms delay repeats at 5600. Any later press
    // replaces the repeating key.
    if (m_repeatRate > 0 && xkb_keymap_key_repeats(m_keymap, code) != 0) {
        m_repeatCode = code;
        m_repeatAt = now + static_cast<std::uint64_t>(m_repeatDelay);
    } else {
        m_repeatAt.reset();
    }
}

void WaylandKeyboard::QueueKey(std::uint32_t code, bool compose) {
    const unsigned modifiers = m_context.modifiers;
    const std::optional<unsigned> virtualKey = VirtualKey(code);
    // Without a window manager of its own to take Alt+F4, the window closes on it as elsewhere.
    if (virtualKey == VK_F4 && (modifiers & BackendEvent::Alt) != 0) {
        m_context.Queue(BackendEvent::Type::Close, m_focus);
        return;
    }
    if (virtualKey) {
        m_context.Queue(BackendEvent::Type::KeyDown, m_focus).key = *virtualKey;
    }
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(m_state, code);
    // compose is false for repeats: they skip the compose state, so a repeated key does not feed a
    // sequence again, and they take the key's plain UTF-8.
    std::string text = compose ? TypedText(code, symbol) : std::string();
    if (!compose) {
        char buffer[64] = {};
        xkb_state_key_get_utf8(m_state, code, buffer, sizeof(buffer));
        text = buffer;
    }
    // With Control or Alt held, only the key is queued and no text; by this point the compose
    // state has already been fed.
    if ((modifiers & (BackendEvent::Control | BackendEvent::Alt)) == 0 && IsPrintable(text)) {
        m_context.Queue(BackendEvent::Type::Text, m_focus).text = std::move(text);
    }
}

std::string WaylandKeyboard::TypedText(std::uint32_t code, std::uint32_t symbol) {
    if (!m_composeLoaded) {
        // Set before the attempt, so a locale without a compose table is tried only once, and
        // later keys take the plain UTF-8.
        m_composeLoaded = true;
        m_composeTable = xkb_compose_table_new_from_locale(m_xkb, ComposeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
        m_compose = m_composeTable != nullptr ? xkb_compose_state_new(m_composeTable, XKB_COMPOSE_STATE_NO_FLAGS) : nullptr;
    }
    char buffer[64] = {};
    // Keys the compose state does not accept, and every key when there is no table, fall through
    // to the plain UTF-8 below.
    if (m_compose != nullptr && xkb_compose_state_feed(m_compose, symbol) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(m_compose)) {
        case XKB_COMPOSE_COMPOSING:
            return std::string();  // a dead key or the compose key: the character comes later
        case XKB_COMPOSE_COMPOSED:
            xkb_compose_state_get_utf8(m_compose, buffer, sizeof(buffer));
            xkb_compose_state_reset(m_compose);
            return buffer;
        // The key that broke the sequence yields no text of its own.
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(m_compose);
            return std::string();
        case XKB_COMPOSE_NOTHING:
            break;
        }
    }
    xkb_state_key_get_utf8(m_state, code, buffer, sizeof(buffer));
    return buffer;
}

std::optional<unsigned> WaylandKeyboard::VirtualKey(std::uint32_t code) const {
    // The symbol under the current modifiers is tried first. When the window system has no key for
    // it, for example Shift+1 giving '!', the base level of each layout is tried, starting with
    // the active one.
    if (const std::optional<UINT> direct = VirtualKeyFromSymbol(xkb_state_key_get_one_sym(m_state, code))) {
        return direct;
    }
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(m_keymap, code);
    const xkb_layout_index_t active = xkb_state_key_get_layout(m_state, code);
    for (xkb_layout_index_t offset = 0; offset < layouts; ++offset) {
        // The order wraps around from the active layout: with 3 layouts and layout 2 active, it is
        // 2, 0, 1. A Cyrillic letter on one layout can so find its Latin key on another.
        const xkb_layout_index_t layout = (active + offset) % layouts;
        const xkb_keysym_t* symbols = nullptr;
        if (xkb_keymap_key_get_syms_by_level(m_keymap, code, layout, 0, &symbols) > 0) {
            if (const std::optional<UINT> virtualKey = VirtualKeyFromSymbol(symbols[0])) {
                return virtualKey;
            }
        }
    }
    return std::nullopt;
}

// nullopt while no key repeats.
std::optional<std::uint64_t> WaylandKeyboard::RepeatDeadline() const { return m_repeatAt; }

void WaylandKeyboard::Repeat(std::uint64_t now) {
    if (!m_repeatAt || now < *m_repeatAt || m_focus == 0 || m_repeatRate <= 0) {
        return;
    }
    // The repeat goes through QueueKey with its plain text. The next deadline below follows the
    // old deadline by the interval, not the current time, which keeps a steady pace.
    QueueKey(m_repeatCode, false);
    // Example: 25 per second gives 40 ms; a rate above 1000 would give 0, so 1 is used.
    const auto interval = static_cast<std::uint64_t>(std::max(1000 / m_repeatRate, 1));
    // A loop that was busy for a while repeats once, not as often as it missed.
    m_repeatAt = std::max(*m_repeatAt + interval, now + 1);
}

void WaylandKeyboard::Forget(int surface) {
    // When the focused surface goes away, the focus and any repeat go with it, so no event is
    // queued for its id.
    if (m_focus == surface) {
        m_focus = 0;
        m_repeatAt.reset();
    }
}
