// Clipboard offers in and out: the text type chosen, read through a pipe with a time limit.
#include "platform/backend/wayland/WaylandClipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/backend/wayland/WaylandHeaders.h"

namespace {

// Listed best first: Prefers ranks by position here, and SetText offers all three names for the
// same UTF-8 bytes, so a reader asking for any of them gets the text.
constexpr std::array<const char*, 3> kTextTypes = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};
// Each single wait on a clipboard pipe, for reading or for writing, gives up after this long.
constexpr int kTransferMilliseconds = 1000;
constexpr std::size_t kLargestText = 1u << 20;  // no edit of the game holds more

// The better of two text types: the earlier in kTextTypes.
bool Prefers(const std::string& candidate, const std::string& current) {
    // Whichever of the two comes first in the list decides. Example: with current "UTF8_STRING"
    // and candidate "text/plain;charset=utf-8", the candidate matches the first entry and wins;
    // swapped, the current one matches first and the candidate loses.
    for (const char* type : kTextTypes) {
        if (current == type) {
            return false;
        }
        if (candidate == type) {
            return true;
        }
    }
    // A type outside kTextTypes never wins, so an offer of only non-text types keeps an empty
    // type.
    return false;
}

}  // namespace

struct WaylandClipboardListeners {
    static void Offer(void* data, wl_data_offer* offer, const char* type) {
        auto* self = static_cast<WaylandClipboard*>(data);
        // operator[] makes the entry if DataOffer has not; the empty string it starts with loses
        // to any known text type.
        std::string& best = self->m_offers[offer];
        if (Prefers(type, best)) {
            best = type;
        }
    }
    static void SourceActions(void*, wl_data_offer*, std::uint32_t) {}
    static void Action(void*, wl_data_offer*, std::uint32_t) {}
    static void DataOffer(void* data, wl_data_device*, wl_data_offer* offer) {
        auto* self = static_cast<WaylandClipboard*>(data);
        static const wl_data_offer_listener listener = {
            .offer = Offer, .source_actions = SourceActions, .action = Action};
        // The entry exists from the start, empty, so ForgetOffer and the destructor also find
        // offers that name no text type.
        self->m_offers[offer];
        wl_data_offer_add_listener(offer, &listener, self);
    }
    // Dragging into the game's windows is not taken: the offer goes at once.
    static void Enter(void* data, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                      wl_data_offer* offer) {
        // ForgetOffer ignores a null offer, and enter may carry none.
        static_cast<WaylandClipboard*>(data)->ForgetOffer(offer);
    }
    static void Leave(void*, wl_data_device*) {}
    static void Motion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void Drop(void*, wl_data_device*) {}
    static void Selection(void* data, wl_data_device*, wl_data_offer* offer) {
        auto* self = static_cast<WaylandClipboard*>(data);
        // The previous selection is destroyed when a new one replaces it, or null for an empty
        // clipboard; the same offer sent twice stays alive.
        if (self->m_selection != offer) {
            self->ForgetOffer(self->m_selection);
        }
        self->m_selection = offer;
    }
    static void Target(void*, wl_data_source*, const char*) {}
    static void Send(void* data, wl_data_source*, const char*, std::int32_t descriptor) {
        // A reader that does not read cannot hold the game: the writes give up after a second.
        const std::string& text = static_cast<WaylandClipboard*>(data)->m_text;
        // Non-blocking, so a full pipe makes write fail with EAGAIN instead of stopping the event
        // loop.
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
            if (count > 0) {
                written += static_cast<std::size_t>(count);
                continue;
            }
            pollfd out{descriptor, POLLOUT, 0};
            // Short-circuit: a hard write error ends the transfer at once; otherwise poll waits up
            // to kTransferMilliseconds for room, and a timeout or a poll failure ends it with the
            // text cut short.
            if ((count < 0 && errno != EAGAIN && errno != EINTR) || poll(&out, 1, kTransferMilliseconds) <= 0) {
                break;
            }
        }
        // The descriptor is closed on every path, and that close is what tells the reader the text
        // has ended.
        close(descriptor);
    }
    static void Cancelled(void* data, wl_data_source* source) {
        auto* self = static_cast<WaylandClipboard*>(data);
        // Cancelled comes when another program takes the clipboard; m_source going back to null
        // makes Text read through the compositor again.
        wl_data_source_destroy(source);
        if (self->m_source == source) {
            self->m_source = nullptr;
        }
    }
    static void DndDropPerformed(void*, wl_data_source*) {}
    static void DndFinished(void*, wl_data_source*) {}
    static void SourceAction(void*, wl_data_source*, std::uint32_t) {}
};

WaylandClipboard::WaylandClipboard(WaylandContext& context, wl_data_device* device)
    : m_context(context), m_device(device) {
    static const wl_data_device_listener listener = {
        .data_offer = WaylandClipboardListeners::DataOffer,
        .enter = WaylandClipboardListeners::Enter,
        .leave = WaylandClipboardListeners::Leave,
        .motion = WaylandClipboardListeners::Motion,
        .drop = WaylandClipboardListeners::Drop,
        .selection = WaylandClipboardListeners::Selection,
    };
    wl_data_device_add_listener(m_device, &listener, this);
}

WaylandClipboard::~WaylandClipboard() {
    // The map holds every offer not yet forgotten, the current selection included, so each one is
    // destroyed once here.
    for (const auto& [offer, type] : m_offers) {
        wl_data_offer_destroy(offer);
    }
    if (m_source != nullptr) {
        wl_data_source_destroy(m_source);
    }
    // Release also tells the compositor; a device of an older version only has the client-side
    // destroy.
    if (wl_data_device_get_version(m_device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
        wl_data_device_release(m_device);
    } else {
        wl_data_device_destroy(m_device);
    }
}

void WaylandClipboard::ForgetOffer(wl_data_offer* offer) {
    if (offer == nullptr) {
        return;
    }
    // Erased before the destroy, so the map never holds a dead pointer.
    m_offers.erase(offer);
    wl_data_offer_destroy(offer);
    if (m_selection == offer) {
        m_selection = nullptr;
    }
}

std::string WaylandClipboard::Text() {
    if (m_source != nullptr) {
        return m_text;  // our own offer: asking ourselves through the compositor would wait on us
    }
    const auto found = m_offers.find(m_selection);
    // An empty type means the holder offered none of kTextTypes, so there is nothing to read.
    if (m_selection == nullptr || found == m_offers.end() || found->second.empty()) {
        return std::string();
    }
    int pipe[2] = {-1, -1};
    // Non-blocking reads and close-on-exec; if the pipe cannot be made, the result is empty text.
    if (pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return std::string();
    }
    wl_data_offer_receive(m_selection, found->second.c_str(), pipe[1]);
    // Our copy of the write end is closed so that read returns 0 once the holder closes its own.
    close(pipe[1]);
    // The receive request must reach the compositor now, because nothing else flushes the
    // connection while this function waits.
    wl_display_flush(m_context.display);
    std::string text;
    char chunk[4096];
    for (;;) {
        pollfd in{pipe[0], POLLIN, 0};
        // The limit applies to each wait, so a holder that keeps sending is read for longer than
        // one second.
        if (poll(&in, 1, kTransferMilliseconds) <= 0) {
            break;  // the holder did not answer in time: no text rather than a frozen game
        }
        const ssize_t count = read(pipe[0], chunk, sizeof(chunk));
        // Interrupted by a signal, or readable with nothing there yet: wait again.
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // End of data, a read error, or a chunk that would pass kLargestText ends the read; the
        // chunks already appended are returned.
        if (count <= 0 || text.size() + static_cast<std::size_t>(count) > kLargestText) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(count));
    }
    close(pipe[0]);
    return text;
}

void WaylandClipboard::SetText(const std::string& utf8) {
    if (m_context.dataDeviceManager == nullptr) {
        return;
    }
    // m_source is non-null only while we hold the clipboard, so the old source is dropped before a
    // new one takes its place.
    if (m_source != nullptr) {
        wl_data_source_destroy(m_source);
    }
    // Stored before the source exists, because Send reads m_text whenever a reader asks.
    m_text = utf8;
    m_source = wl_data_device_manager_create_data_source(m_context.dataDeviceManager);
    static const wl_data_source_listener listener = {
        .target = WaylandClipboardListeners::Target,
        .send = WaylandClipboardListeners::Send,
        .cancelled = WaylandClipboardListeners::Cancelled,
        .dnd_drop_performed = WaylandClipboardListeners::DndDropPerformed,
        .dnd_finished = WaylandClipboardListeners::DndFinished,
        .action = WaylandClipboardListeners::SourceAction,
    };
    wl_data_source_add_listener(m_source, &listener, this);
    for (const char* type : kTextTypes) {
        wl_data_source_offer(m_source, type);
    }
    // set_selection takes an input serial; this is the context's inputSerial, the serial of the
    // last key or button event.
    wl_data_device_set_selection(m_device, m_source, m_context.inputSerial);
}
