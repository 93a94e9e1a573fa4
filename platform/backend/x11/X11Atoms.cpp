// Interns the backend's atoms in one request.
#include "platform/backend/x11/X11Atoms.h"

#include <array>

// Fills every member atom from a single XInternAtoms call and writes none of them unless that call
// returns a nonzero status, so a failure leaves each atom at its previous value.
bool X11Atoms::Load(Display* display) {
    struct NamedAtom {
        const char* name;
        Atom* atom;
    };
    // Each entry pairs an atom's name with the member it fills; the array's declared size must
    // equal the number of entries listed.
    const std::array<NamedAtom, 20> table = {{
        {"WM_PROTOCOLS", &wmProtocols},
        {"WM_DELETE_WINDOW", &wmDeleteWindow},
        {"WM_STATE", &wmState},
        {"_NET_WM_PING", &netWmPing},
        {"_NET_WM_NAME", &netWmName},
        {"_NET_WM_ICON", &netWmIcon},
        {"_NET_WM_PID", &netWmPid},
        {"_NET_WM_WINDOW_TYPE", &netWmWindowType},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &netWmWindowTypeNormal},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &netWmWindowTypeDialog},
        {"_NET_FRAME_EXTENTS", &netFrameExtents},
        {"_NET_WORKAREA", &netWorkarea},
        {"_NET_CURRENT_DESKTOP", &netCurrentDesktop},
        {"_MOTIF_WM_HINTS", &motifWmHints},
        {"UTF8_STRING", &utf8String},
        {"CLIPBOARD", &clipboard},
        {"TARGETS", &targets},
        {"TEXT", &text},
        {"INCR", &incr},
        {"PYATNASHKI_CLIPBOARD", &clipboardProperty},
    }};
    std::array<char*, table.size()> names{};
    std::array<Atom, table.size()> atoms{};
    for (std::size_t index = 0; index < table.size(); ++index) {
        names[index] = const_cast<char*>(table[index].name);  // Xlib's prototype predates const
    }
    // With only_if_exists False the server creates any name it lacks instead of answering None.
    if (XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data()) == 0) {
        return false;
    }
    // atoms[index] answers names[index], taken from table[index], so the table's order carries
    // each result to its member.
    for (std::size_t index = 0; index < table.size(); ++index) {
        *table[index].atom = atoms[index];
    }
    return true;
}
