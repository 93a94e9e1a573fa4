// The clipboard through wl_data_device: UTF-8 text offered by us or taken from another program.
#pragma once

#include <map>
#include <string>

#include "platform/backend/wayland/WaylandContext.h"

struct wl_data_device;
struct wl_data_offer;
struct wl_data_source;

class WaylandClipboard {
public:
    WaylandClipboard(WaylandContext& context, wl_data_device* device);
    ~WaylandClipboard();
    WaylandClipboard(const WaylandClipboard&) = delete;
    WaylandClipboard& operator=(const WaylandClipboard&) = delete;

    // The clipboard's text, waiting at most a second for the program that holds it; empty when
    // it holds none, or no text.
    std::string Text();
    // Offers `utf8` as the clipboard's text until another program takes the clipboard.
    void SetText(const std::string& utf8);

private:
    friend struct WaylandClipboardListeners;
    void ForgetOffer(wl_data_offer* offer);

    WaylandContext& m_context;
    wl_data_device* m_device;
    std::map<wl_data_offer*, std::string> m_offers;  // offers and the text type each has, if any
    wl_data_offer* m_selection = nullptr;
    wl_data_source* m_source = nullptr;  // ours, while we hold the clipboard
    std::string m_text;
};
