// Roles, states and text pieces in the numbers and names of the AT-SPI2 protocol.
#include "platform/backend/atspi/AtspiNames.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace atspi {

namespace {

// Lookups scan the table linearly; a role not listed gives number 0 and name "unknown".
struct RoleEntry {
    AccessibleRole role;
    std::uint32_t number;
    const char* name;
};

constexpr std::array<RoleEntry, 16> kRoles = {{
    {AccessibleRole::Application, 75, "application"},
    {AccessibleRole::Frame, 23, "frame"},
    {AccessibleRole::Dialog, 16, "dialog"},
    {AccessibleRole::Alert, 2, "alert"},
    {AccessibleRole::PushButton, 43, "push button"},
    {AccessibleRole::RadioButton, 44, "radio button"},
    {AccessibleRole::Label, 29, "label"},
    {AccessibleRole::Panel, 39, "panel"},
    {AccessibleRole::Image, 27, "image"},
    {AccessibleRole::Filler, 20, "filler"},
    {AccessibleRole::Text, 61, "text"},
    {AccessibleRole::PasswordText, 40, "password text"},
    {AccessibleRole::ProgressBar, 42, "progress bar"},
    {AccessibleRole::MenuBar, 34, "menu bar"},
    {AccessibleRole::Menu, 33, "menu"},
    {AccessibleRole::MenuItem, 35, "menu item"},
}};

struct StateEntry {
    std::uint32_t bit;
    std::uint32_t number;  // AtspiStateType
    const char* name;
};

// Some bits appear twice, so one internal flag sets two protocol states: the enabled bit sets both
// "enabled" and "sensitive", the selected bit both "selected" and "selectable".
constexpr std::array<StateEntry, 16> kStates = {{
    {kAccessibleActive, 1, "active"},
    {kAccessibleChecked, 4, "checked"},
    {kAccessibleEditable, 7, "editable"},
    {kAccessibleEnabled, 8, "enabled"},
    {kAccessibleFocusable, 11, "focusable"},
    {kAccessibleFocused, 12, "focused"},
    {kAccessibleModal, 16, "modal"},
    {kAccessibleSelected, 23, "selected"},
    {kAccessibleEnabled, 24, "sensitive"},
    {kAccessibleShowing, 25, "showing"},
    {kAccessibleSingleLine, 26, "single-line"},
    {kAccessibleVisible, 30, "visible"},
    {kAccessibleDefault, 39, "is-default"},
    {kAccessibleCheckable, 41, "checkable"},
    {kAccessibleReadOnly, 43, "read-only"},
    {kAccessibleSelected, 22, "selectable"},
}};

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a character.
bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Byte positions of the characters' starts, and the text's end.
std::vector<std::size_t> Starts(const std::string& utf8) {
    // "aé", bytes 61 C3 A9, gives {0, 1, 3}: one entry per character plus the end, so the count is
    // size minus one.
    std::vector<std::size_t> starts;
    for (std::size_t index = 0; index < utf8.size(); ++index) {
        if (!IsContinuation(utf8[index])) {
            starts.push_back(index);
        }
    }
    starts.push_back(utf8.size());
    return starts;
}

}  // namespace

std::uint32_t RoleNumber(AccessibleRole role) {
    for (const RoleEntry& entry : kRoles) {
        if (entry.role == role) {
            return entry.number;
        }
    }
    return 0;
}

const char* RoleName(AccessibleRole role) {
    for (const RoleEntry& entry : kRoles) {
        if (entry.role == role) {
            return entry.name;
        }
    }
    return "unknown";
}

// The protocol's state set is two 32-bit words; state 39 lands in word 1 at bit 7. Every number in
// the table is below 64, so the index is 0 or 1.
void StateWords(std::uint32_t states, std::uint32_t words[2]) {
    words[0] = 0;
    words[1] = 0;
    for (const StateEntry& entry : kStates) {
        if ((states & entry.bit) != 0) {
            words[entry.number / 32] |= 1u << (entry.number % 32);
        }
    }
}

std::vector<const char*> StateNames(std::uint32_t state) {
    std::vector<const char*> names;
    for (const StateEntry& entry : kStates) {
        // A highlighted menu item is selectable whether or not it is selected.
        if ((state & entry.bit) != 0 && entry.number != 22) {
            names.push_back(entry.name);
        }
    }
    return names;
}

namespace {

// Lower-cases ASCII letters and drops hyphens and underscores, so "State-Changed", "state_changed"
// and "StateChanged" all fold to "statechanged".
std::string Folded(const std::string& word) {
    std::string folded;
    for (const char letter : word) {
        if (letter != '-' && letter != '_') {
            folded += static_cast<char>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
        }
    }
    return folded;
}

}  // namespace

// Splits the registration on ':' into category, member and detail; an empty part, or a part the
// registration lacks, matches anything. "Window::" accepts every window event, and
// "Object:StateChanged:Focused" matches only focus state changes.
bool ListenerWants(const std::string& registered, const char* interface, const char* member, const char* detail) {
    // The event's category is the last word of its interface: Object, Window, Focus.
    const std::string category = std::strrchr(interface, '.') != nullptr ? std::strrchr(interface, '.') + 1 : interface;
    const std::string parts[3] = {category, member, detail};
    std::size_t start = 0;
    for (const std::string& part : parts) {
        // After the last part end equals the size, so start becomes size plus one and the
        // remaining parts go unchecked.
        if (start > registered.size()) {
            break;
        }
        const std::size_t end = std::min(registered.find(':', start), registered.size());
        const std::string wanted = Folded(registered.substr(start, end - start));
        if (!wanted.empty() && wanted != Folded(part)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

int CharacterCount(const std::string& utf8) {
    return static_cast<int>(Starts(utf8).size()) - 1;
}

// Offsets are in characters; start is clamped into the text and end between start and the end, so
// "aé" from 1 to 5 gives bytes 1 to 3, the "é".
std::string Characters(const std::string& utf8, int start, int end) {
    const std::vector<std::size_t> starts = Starts(utf8);
    const int count = static_cast<int>(starts.size()) - 1;
    start = std::clamp(start, 0, count);
    end = std::clamp(end, start, count);
    return utf8.substr(starts[static_cast<std::size_t>(start)],
                       starts[static_cast<std::size_t>(end)] - starts[static_cast<std::size_t>(start)]);
}

// Boundary 0 maps to a character, 1 and 2 to a word, anything higher to a line.
Piece PieceOfBoundary(std::uint32_t boundary) {
    return boundary == 0 ? Piece::Character : boundary <= 2 ? Piece::Word : Piece::Line;
}

// Granularity 0 maps to a character, 1 to a word, anything else to a line.
Piece PieceOfGranularity(std::uint32_t granularity) {
    return granularity == 0 ? Piece::Character : granularity == 1 ? Piece::Word : Piece::Line;
}

// An empty text or an offset outside it gives an empty range at the clamped offset.
TextRange PieceAt(const std::string& utf8, int offset, Piece piece) {
    const std::vector<std::size_t> starts = Starts(utf8);
    const int count = static_cast<int>(starts.size()) - 1;
    if (count == 0 || offset < 0 || offset >= count) {
        const int at = std::clamp(offset, 0, count);
        return TextRange{at, at};
    }
    // Only a character's first byte is read; a multi-byte character's first byte is never a space,
    // tab or line feed, so it never separates.
    auto charAt = [&](int index) { return utf8[starts[static_cast<std::size_t>(index)]]; };
    if (piece == Piece::Character) {
        return TextRange{offset, offset + 1};
    }
    const auto separates = [&](int index) {
        const char byte = charAt(index);
        return piece == Piece::Line ? byte == '\n' : (byte == ' ' || byte == '\n' || byte == '\t');
    };
    // A word runs from its first letter to the next word's first letter; a line ends after its
    // line feed.
    int start = offset;
    // "ab cd" at offset 3 stops at once, since index 2 is a space and index 3 is not; in line mode
    // any preceding line feed stops it.
    while (start > 0 && !(separates(start - 1) && (piece == Piece::Line || !separates(start)))) {
        --start;
    }
    int end = offset;
    while (end < count && !separates(end)) {
        ++end;
    }
    // A word swallows all the separators after it, so "ab cd" at offset 1 gives {0, 3}; a line
    // takes only its single line feed, so "ab\ncd" at 0 gives {0, 3}.
    while (end < count && separates(end)) {
        ++end;
        if (piece == Piece::Line) {
            break;
        }
    }
    return TextRange{start, end};
}

}  // namespace atspi
