// What the bridge answers a screen reader: each AT-SPI2 interface's methods and properties, read
// from the accessible tree at the moment of the request.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/atspi/AtspiBridge.h"
#include "platform/backend/atspi/AtspiNames.h"
#include "platform/backend/atspi/SdBusFunctions.h"

namespace {

// These are the interface names that requests arrive with and that GetInterfaces reports.
// OnRequest compares the incoming interface with them as std::string, so each must match the bus
// name exactly.
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kEditableText = "org.a11y.atspi.EditableText";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// Each interface's properties, for GetAll.
struct InterfaceProperties {
    const char* interface;
    std::vector<const char*> names;
};
// The list is built on the first call and shared after that. GetAll walks it to learn which names
// to answer for an interface and passes each name to AppendProperty. Component and EditableText
// have empty lists, so GetAll on them gives an empty dictionary.
const std::vector<InterfaceProperties>& AllProperties() {
    static const std::vector<InterfaceProperties> properties = {
        {kAccessible, {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId", "HelpText"}},
        {kApplication, {"ToolkitName", "Version", "AtspiVersion", "Id"}},
        {kAction, {"NActions"}},
        {kText, {"CharacterCount", "CaretOffset"}},
        {kValue, {"MinimumValue", "MaximumValue", "MinimumIncrement", "CurrentValue", "Text"}},
        {kComponent, {}},
        {kEditableText, {}},
    };
    return properties;
}

// The order of the result is the order GetInterfaces sends. The application node gets only
// Accessible and Application and stops there. Every other node always has Component and gains
// Action, Text, EditableText or Value from its clickable, text, editableText and value fields.
std::vector<const char*> InterfacesOf(const AccessibleNode& node) {
    std::vector<const char*> interfaces{kAccessible};
    if (node.role == AccessibleRole::Application) {
        interfaces.push_back(kApplication);
        return interfaces;
    }
    interfaces.push_back(kComponent);
    if (node.clickable) {
        interfaces.push_back(kAction);
    }
    if (node.text) {
        interfaces.push_back(kText);
    }
    if (node.editableText) {
        interfaces.push_back(kEditableText);
    }
    if (node.value) {
        interfaces.push_back(kValue);
    }
    return interfaces;
}

// Every node offers Properties, because InterfacesOf always returns at least Accessible, so any_of
// sees an element and the second test is true for it. A node without text therefore gets
// UnknownMethod for Text calls instead of reaching AnswerText, which dereferences node.text.
bool Offers(const AccessibleNode& node, const std::string& interface) {
    const std::vector<const char*> interfaces = InterfacesOf(node);
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [&](const char* each) { return interface == each || interface == kProperties; });
}

// Coordinates of AT-SPI: 0 the screen, 1 the object's top-level window, 2 its parent.
constexpr std::uint32_t kScreenCoordinates = 0;
// Any coordinate type other than these two, including 2, makes Origin use the node's parent as the
// reference.
constexpr std::uint32_t kWindowCoordinates = 1;

}  // namespace

// Only GetItems is answered here; any other member, or a null one, returns 0 and the call is not
// claimed. The reply is an array of cache items with an element count of 0. If building the reply
// fails, nothing is sent but the call still counts as handled.
int AtspiBridge::OnCacheRequest(sd_bus_message* call) {
    const char* member = m_sdBus->getMember(call);
    if (member == nullptr || std::strcmp(member, "GetItems") != 0) {
        return 0;
    }
    // Screen readers ask each object for what they need; the cache starts empty.
    BusMessage reply(*m_sdBus, nullptr);
    if (m_sdBus->newMethodReturn(call, reply.Out()) >= 0 &&
        m_sdBus->append(reply.Get(), "a((so)(so)(so)iiassusau)", 0) >= 0) {
        Send(reply.Get());
    }
    return 1;
}

// Every request on an accessible path passes through here. The path gives an id, the tree is
// described afresh, and the interface picks one Answer method, which appends to the method return.
// The reply is sent only when that method reports success. An unknown path, interface or member
// returns 0.
int AtspiBridge::OnRequest(sd_bus_message* call) {
    const std::optional<AccessibleId> id = IdOfPath(m_sdBus->getPath(call));
    const char* interface = m_sdBus->getInterface(call);
    const char* member = m_sdBus->getMember(call);
    if (!id || interface == nullptr || member == nullptr) {
        return 0;
    }
    // Describe answers nothing once the id no longer names an object in the tree, and the caller
    // then gets UnknownObject.
    std::optional<AccessibleNode> node = m_tree.Describe(*id);
    if (!node) {
        m_sdBus->replyError(call, "org.freedesktop.DBus.Error.UnknownObject", "the window is gone");
        return 1;
    }
    // The application's name in the tree is replaced by the name the bridge holds, so Name and
    // GetAll report that name.
    if (node->role == AccessibleRole::Application) {
        node->name = m_applicationName;
    }
    BusMessage reply(*m_sdBus, nullptr);
    if (m_sdBus->newMethodReturn(call, reply.Out()) < 0) {
        return 1;
    }
    const std::string name = interface;
    bool answered = false;
    // This check comes first, so a method on an interface the node lacks, such as Text on a
    // button, ends in UnknownMethod. It never reaches a handler that assumes the node's text or
    // value exists.
    if (!Offers(*node, name)) {
        answered = false;
    } else if (name == kAccessible) {
        answered = AnswerAccessible(call, member, *node, reply);
    } else if (name == kComponent) {
        answered = AnswerComponent(call, member, *node, reply);
    } else if (name == kAction) {
        answered = AnswerAction(call, member, *node, reply);
    } else if (name == kText) {
        answered = AnswerText(call, member, *node, reply);
    } else if (name == kEditableText) {
        answered = AnswerEditableText(call, member, *node, reply);
    } else if (name == kApplication) {
        answered = AnswerApplication(call, member, reply);
    } else if (name == kProperties) {
        answered = AnswerProperties(call, member, *node, reply);
    }
    // A reply that was created but never sent is released by BusMessage at the end of the scope.
    if (!answered) {
        m_sdBus->replyError(call, "org.freedesktop.DBus.Error.UnknownMethod", "%s.%s is not answered here", interface,
                            member);
        return 1;
    }
    Send(reply.Get());
    return 1;
}

// A reference is the pair of this connection's unique bus name and the object's path, which is how
// AT-SPI names an object.
void AtspiBridge::AppendReference(sd_bus_message* message, AccessibleId id) {
    const std::string path = PathOf(id);
    m_sdBus->append(message, "(so)", m_uniqueName.c_str(), path.c_str());
}

// The application's parent is the desktop. Its name and path come from stored members, not from
// this connection's own name.
void AtspiBridge::AppendDesktop(sd_bus_message* message) {
    m_sdBus->append(message, "(so)", m_desktopName.c_str(), m_desktopPath.c_str());
}

bool AtspiBridge::AnswerAccessible(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                                   BusMessage& reply) {
    sd_bus_message* out = reply.Get();
    // If the read fails, index stays -1 and the answer is the null reference, the same as for an
    // index past the last child.
    if (member == "GetChildAtIndex") {
        int index = -1;
        m_sdBus->read(call, "i", &index);
        if (index >= 0 && index < static_cast<int>(node.children.size())) {
            AppendReference(out, node.children[static_cast<std::size_t>(index)]);
        } else {
            m_sdBus->append(out, "(so)", m_uniqueName.c_str(), atspi::kNullPath);
        }
    } else if (member == "GetChildren") {
        m_sdBus->openContainer(out, 'a', "(so)");
        for (const AccessibleId child : node.children) {
            AppendReference(out, child);
        }
        m_sdBus->closeContainer(out);
    } else if (member == "GetIndexInParent") {
        // The result is -1 for the application node, for a parent the tree cannot describe, and
        // for a parent that does not list this node. Example: parent children {4, 9, 7} and node 9
        // gives 1.
        int index = -1;
        if (node.role != AccessibleRole::Application) {
            if (const std::optional<AccessibleNode> parent = m_tree.Describe(node.parent)) {
                const auto found = std::find(parent->children.begin(), parent->children.end(), node.id);
                index = found != parent->children.end() ? static_cast<int>(found - parent->children.begin()) : -1;
            }
        }
        m_sdBus->append(out, "i", index);
    } else if (member == "GetRelationSet") {
        // The relation set is empty; 0 is the array's element count.
        m_sdBus->append(out, "a(ua(so))", 0);
    } else if (member == "GetRole") {
        m_sdBus->append(out, "u", atspi::RoleNumber(node.role));
    } else if (member == "GetRoleName" || member == "GetLocalizedRoleName") {
        m_sdBus->append(out, "s", atspi::RoleName(node.role));
    } else if (member == "GetState") {
        std::uint32_t words[2];
        atspi::StateWords(node.states, words);
        // The count 2 is followed by both words, so the array always holds exactly two.
        m_sdBus->append(out, "au", 2, words[0], words[1]);
    } else if (member == "GetAttributes") {
        // There is one attribute pair, which reports the application name as the toolkit.
        m_sdBus->append(out, "a{ss}", 1, "toolkit", m_applicationName.c_str());
    } else if (member == "GetApplication") {
        // Every object names the same application object, whatever its own place in the tree.
        AppendReference(out, kApplicationId);
    } else if (member == "GetInterfaces") {
        m_sdBus->openContainer(out, 'a', "s");
        for (const char* interface : InterfacesOf(node)) {
            m_sdBus->append(out, "s", interface);
        }
        m_sdBus->closeContainer(out);
    } else {
        // Returning false makes OnRequest answer UnknownMethod.
        return false;
    }
    return true;
}

namespace {

// The top-left of the frame of reference of a coordinate type.
POINT Origin(AccessibleTree& tree, const AccessibleNode& node, std::uint32_t coordinates) {
    if (coordinates == kScreenCoordinates) {
        return POINT{0, 0};
    }
    // For parent coordinates, and for any type other than 0 and 1, the reference is the node's
    // parent.
    AccessibleId reference = node.parent;
    if (coordinates == kWindowCoordinates) {
        // For window coordinates the walk climbs from the node until it reaches one whose parent
        // is the application, which is the top-level window. A top-level node is its own
        // reference. Example: node 12 under 5 under the application gives 5. If Describe fails
        // partway, the last parent reached is used.
        reference = node.id;
        for (std::optional<AccessibleNode> each = tree.Describe(node.id); each && each->parent != kApplicationId;
             each = tree.Describe(each->parent)) {
            reference = each->parent;
        }
    }
    const std::optional<AccessibleNode> frame = tree.Describe(reference);
    // A reference the tree cannot describe falls back to the screen origin (0, 0).
    return frame ? POINT{frame->extents.left, frame->extents.top} : POINT{0, 0};
}

}  // namespace

bool AtspiBridge::AnswerComponent(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                                  BusMessage& reply) {
    sd_bus_message* out = reply.Get();
    const RECT& extents = node.extents;
    // Incoming points are relative to the chosen frame and become screen points by adding its
    // origin, the frame that extents are compared against. Example: a window at left 200 and x =
    // 15 in window coordinates gives screen x 215.
    if (member == "Contains" || member == "GetAccessibleAtPoint") {
        int x = 0;
        int y = 0;
        std::uint32_t coordinates = 0;
        m_sdBus->read(call, "iiu", &x, &y, &coordinates);
        const POINT origin = Origin(m_tree, node, coordinates);
        const POINT point{origin.x + x, origin.y + y};
        if (member == "Contains") {
            m_sdBus->append(out, "b", CRect(extents).PtInRect(point) ? 1 : 0);
        } else if (const std::optional<AccessibleId> found = m_tree.ObjectAt(node.id, point);
                   found && *found != node.id) {
            // Only an object other than this node is named; finding this node itself, or nothing,
            // gives the null reference.
            AppendReference(out, *found);
        } else {
            m_sdBus->append(out, "(so)", m_uniqueName.c_str(), atspi::kNullPath);
        }
    } else if (member == "GetExtents" || member == "GetPosition") {
        std::uint32_t coordinates = 0;
        m_sdBus->read(call, "u", &coordinates);
        const POINT origin = Origin(m_tree, node, coordinates);
        // Extents go out relative to the frame, the reverse of the addition in Contains. Example:
        // extents left 215 with the window at 200 gives x 15.
        const int x = extents.left - origin.x;
        const int y = extents.top - origin.y;
        if (member == "GetExtents") {
            m_sdBus->append(out, "(iiii)", x, y, extents.right - extents.left, extents.bottom - extents.top);
        } else {
            m_sdBus->append(out, "ii", x, y);
        }
    } else if (member == "GetSize") {
        // A size needs no frame, so no coordinate type is read.
        m_sdBus->append(out, "ii", extents.right - extents.left, extents.bottom - extents.top);
    } else if (member == "GetLayer") {
        // A top-level window is a window; a control, a widget.
        m_sdBus->append(out, "u", node.parent == kApplicationId ? 7u : 3u);
    } else if (member == "GetMDIZOrder") {
        m_sdBus->append(out, "n", static_cast<std::int16_t>(0));
    } else if (member == "GrabFocus") {
        // The answer tells whether the tree accepted the focus change.
        m_sdBus->append(out, "b", m_tree.Focus(node.id) ? 1 : 0);
    } else if (member == "GetAlpha") {
        m_sdBus->append(out, "d", 1.0);
    } else if (member == "ScrollTo" || member == "ScrollToPoint" || member == "SetExtents" || member == "SetPosition" ||
               member == "SetSize") {
        // Nothing scrolls, and the windows keep the place the player gave them.
        m_sdBus->append(out, "b", 0);
    } else {
        return false;
    }
    return true;
}

bool AtspiBridge::AnswerAction(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                               BusMessage& reply) {
    sd_bus_message* out = reply.Get();
    int index = 0;
    // GetActions takes no argument, so it is answered before the index is read. The single action
    // is "click", with an empty description and key binding.
    if (member == "GetActions") {
        m_sdBus->append(out, "a(sss)", 1, "click", "", "");
        return true;
    }
    // All remaining members take an action index; one that cannot be read gives UnknownMethod.
    if (m_sdBus->read(call, "i", &index) < 0) {
        return false;
    }
    if (member == "DoAction") {
        // Only index 0 exists. Any other index answers false without clicking, because && skips
        // Click.
        m_sdBus->append(out, "b", index == 0 && m_tree.Click(node.id) ? 1 : 0);
    } else if (member == "GetName" || member == "GetLocalizedName") {
        m_sdBus->append(out, "s", index == 0 ? "click" : "");
    } else if (member == "GetDescription" || member == "GetKeyBinding") {
        m_sdBus->append(out, "s", "");
    } else {
        return false;
    }
    return true;
}

bool AtspiBridge::AnswerText(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                             BusMessage& reply) {
    sd_bus_message* out = reply.Get();
    // OnRequest reaches here only when Offers found kText, which InterfacesOf adds only when
    // node.text is set.
    const std::string& text = *node.text;
    const int count = atspi::CharacterCount(text);
    const RECT& extents = node.extents;
    // Characters are given an equal share of the object's width: the tree knows no glyphs.
    const auto characterLeft = [&](int offset) {
        // Offsets are clamped to [0, count], and an empty text puts every offset at the left edge.
        // Example: width 120, 6 characters and offset 2 give left + 40.
        return extents.left + (count == 0 ? 0 : (extents.right - extents.left) * std::clamp(offset, 0, count) / count);
    };
    if (member == "GetText") {
        int start = 0;
        // An end of -1, which is kept if the read fails, or any negative end, means the rest of
        // the text.
        int end = -1;
        m_sdBus->read(call, "ii", &start, &end);
        m_sdBus->append(out, "s", atspi::Characters(text, start, end < 0 ? count : end).c_str());
    } else if (member == "SetCaretOffset") {
        int offset = 0;
        m_sdBus->read(call, "i", &offset);
        m_sdBus->append(out, "b", m_tree.SetCaret(node.id, offset) ? 1 : 0);
    } else if (member == "GetTextAtOffset" || member == "GetTextBeforeOffset" || member == "GetTextAfterOffset" ||
               member == "GetStringAtOffset") {
        int offset = 0;
        std::uint32_t kind = 0;
        m_sdBus->read(call, "iu", &offset, &kind);
        const atspi::Piece piece =
            member == "GetStringAtOffset" ? atspi::PieceOfGranularity(kind) : atspi::PieceOfBoundary(kind);
        atspi::TextRange range = atspi::PieceAt(text, offset, piece);
        if (member == "GetTextBeforeOffset") {
            // The piece before is the one holding the character just left of the current piece's
            // start. At the text's start it is the empty range [0, 0].
            range = range.start > 0 ? atspi::PieceAt(text, range.start - 1, piece) : atspi::TextRange{0, 0};
        } else if (member == "GetTextAfterOffset") {
            // The piece after is the one starting at the current piece's end. At the text's end it
            // is the empty range [count, count].
            range = range.end < count ? atspi::PieceAt(text, range.end, piece) : atspi::TextRange{count, count};
        }
        m_sdBus->append(out, "sii", atspi::Characters(text, range.start, range.end).c_str(), range.start, range.end);
    } else if (member == "GetCharacterAtOffset") {
        int offset = 0;
        m_sdBus->read(call, "i", &offset);
        // An offset outside the text gives an empty string, which is answered as code point 0.
        const std::string character = atspi::Characters(text, offset, offset + 1);
        // The code point of one UTF-8 character.
        std::int32_t codePoint = 0;
        if (!character.empty()) {
            const auto lead = static_cast<unsigned char>(character[0]);
            const int length = static_cast<int>(character.size());
            // For a multibyte character the lead byte keeps 7 - length bits: mask 0x1F for two
            // bytes, 0x0F for three, 0x07 for four. Each following byte adds its low six bits.
            // Example: bytes C3 A9 give 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
            codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
            for (int index = 1; index < length; ++index) {
                codePoint =
                    (codePoint << 6) | (static_cast<unsigned char>(character[static_cast<std::size_t>(index)]) & 0x3F);
            }
        }
        m_sdBus->append(out, "i", codePoint);
    } else if (member == "GetAttributeValue") {
        m_sdBus->append(out, "s", "");
    } else if (member == "GetAttributes" || member == "GetAttributeRun") {
        // There are no attributes, and the run covers the whole text [0, count).
        m_sdBus->append(out, "a{ss}ii", 0, 0, count);
    } else if (member == "GetDefaultAttributes" || member == "GetDefaultAttributeSet") {
        m_sdBus->append(out, "a{ss}", 0);
    } else if (member == "GetCharacterExtents" || member == "GetRangeExtents") {
        int start = 0;
        int end = 0;
        std::uint32_t coordinates = 0;
        if (member == "GetCharacterExtents") {
            m_sdBus->read(call, "iu", &start, &coordinates);
            // One character is the range [start, start + 1).
            end = start + 1;
        } else {
            m_sdBus->read(call, "iiu", &start, &end, &coordinates);
        }
        const POINT origin = Origin(m_tree, node, coordinates);
        const int left = characterLeft(start);
        // The width comes from the equal shares and the height is the whole object's. Example:
        // shares of 20 pixels with start 2 and end 5 give a width of 60.
        m_sdBus->append(out, "iiii", left - origin.x, extents.top - origin.y, characterLeft(end) - left,
                        extents.bottom - extents.top);
    } else if (member == "GetOffsetAtPoint") {
        int x = 0;
        int y = 0;
        std::uint32_t coordinates = 0;
        m_sdBus->read(call, "iiu", &x, &y, &coordinates);
        const POINT origin = Origin(m_tree, node, coordinates);
        // The width is at least 1 so that an object of zero width cannot divide by zero.
        const int width = std::max(1, static_cast<int>(extents.right - extents.left));
        const int offset = count * (origin.x + x - extents.left) / width;
        // Example: 10 characters in 200 pixels and a point 50 pixels right of the left edge give
        // 10 * 50 / 200 = 2. A point exactly at the right edge gives count, which is answered as
        // the last character. A result below 0 or above count gives -1, and so does any point on
        // an empty text.
        m_sdBus->append(out, "i", offset < 0 || offset > count ? -1 : std::min(offset, count - 1));
    } else if (member == "GetNSelections") {
        // No selections are kept, so the count is 0 and the selection is the empty range [0, 0].
        m_sdBus->append(out, "i", 0);
    } else if (member == "GetSelection") {
        m_sdBus->append(out, "ii", 0, 0);
    } else if (member == "AddSelection" || member == "RemoveSelection" || member == "SetSelection" ||
               member == "ScrollSubstringTo" || member == "ScrollSubstringToPoint") {
        // Selection and scrolling requests are refused with false.
        m_sdBus->append(out, "b", 0);
    } else if (member == "GetBoundedRanges") {
        m_sdBus->append(out, "a(iisv)", 0);
    } else {
        return false;
    }
    return true;
}

bool AtspiBridge::AnswerEditableText(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                                     BusMessage& reply) {
    sd_bus_message* out = reply.Get();
    // This is the length of the whole text, which SetTextContents replaces.
    const int count = atspi::CharacterCount(*node.text);
    bool done = false;
    if (member == "SetTextContents") {
        const char* text = nullptr;
        m_sdBus->read(call, "s", &text);
        // A failed read leaves text null and answers false without editing. EditText gets the
        // start offset, a number of characters to replace and the new text, as all three calls
        // here pass them.
        done = text != nullptr && m_tree.EditText(node.id, 0, count, text);
    } else if (member == "InsertText") {
        int offset = 0;
        const char* text = nullptr;
        int length = 0;
        m_sdBus->read(call, "isi", &offset, &text, &length);
        // Only the first `length` characters of the sent text are inserted.
        done = text != nullptr && m_tree.EditText(node.id, offset, 0, atspi::Characters(text, 0, length));
    } else if (member == "DeleteText") {
        int start = 0;
        int end = 0;
        m_sdBus->read(call, "ii", &start, &end);
        // The range [start, end) becomes a count of end - start characters removed, with nothing
        // inserted. Example: start 2 and end 5 remove 3.
        done = m_tree.EditText(node.id, start, end - start, "");
    } else if (member == "CopyText") {
        return true;  // no answer is sent back, and the clipboard is the player's
    } else if (member == "CutText" || member == "PasteText") {
        // Cut and paste would touch the clipboard, so they answer false.
        done = false;
    } else {
        return false;
    }
    // Every editing member that reaches here answers one boolean.
    m_sdBus->append(out, "b", done ? 1 : 0);
    return true;
}

bool AtspiBridge::AnswerApplication(sd_bus_message* call, const std::string& member, BusMessage& reply) {
    // Both members answer an empty string, and the call's arguments are never read.
    if (member == "GetLocale") {
        m_sdBus->append(reply.Get(), "s", "");
    } else if (member == "GetApplicationBusAddress") {
        m_sdBus->append(reply.Get(), "s", "");
    } else {
        return false;
    }
    return true;
}

bool AtspiBridge::AnswerProperties(sd_bus_message* call, const std::string& member, const AccessibleNode& node,
                                   BusMessage& reply) {
    sd_bus_message* out = reply.Get();
    if (member == "Get") {
        const char* interface = nullptr;
        const char* name = nullptr;
        // Get refuses a property of an interface the node does not offer. A name AppendProperty
        // does not know also gives false, which becomes UnknownMethod.
        if (m_sdBus->read(call, "ss", &interface, &name) < 0 || !Offers(node, interface)) {
            return false;
        }
        return AppendProperty(out, interface, name, node);
    }
    if (member == "GetAll") {
        const char* interface = nullptr;
        if (m_sdBus->read(call, "s", &interface) < 0) {
            return false;
        }
        m_sdBus->openContainer(out, 'a', "{sv}");
        for (const InterfaceProperties& each : AllProperties()) {
            // Only the list for the asked interface is used, and only if the node offers it. An
            // unknown or unoffered interface gives an empty dictionary, not an error.
            if (std::strcmp(each.interface, interface) != 0 || !Offers(node, interface)) {
                continue;
            }
            for (const char* name : each.names) {
                // Each property is a dictionary entry holding a name and a variant; AppendProperty
                // writes the variant.
                m_sdBus->openContainer(out, 'e', "sv");
                m_sdBus->append(out, "s", name);
                AppendProperty(out, interface, name, node);
                m_sdBus->closeContainer(out);
            }
        }
        m_sdBus->closeContainer(out);
        return true;
    }
    if (member == "Set") {
        // The registry numbers the application; nothing else is written from outside.
        const char* interface = nullptr;
        const char* name = nullptr;
        int id = 0;
        // The value must be a variant holding an int32, and any other interface or property is
        // refused. The stored number is what the Id property reports.
        if (m_sdBus->read(call, "ssv", &interface, &name, "i", &id) < 0 || std::strcmp(interface, kApplication) != 0 ||
            std::strcmp(name, "Id") != 0) {
            return false;
        }
        m_applicationId = id;
        return true;
    }
    return false;
}

bool AtspiBridge::AppendProperty(sd_bus_message* message, const std::string& interface, const std::string& name,
                                 const AccessibleNode& node) {
    // Each known property appends one variant and returns whether the append worked. An unknown
    // combination returns false, which Get turns into UnknownMethod.
    if (interface == kAccessible) {
        if (name == "Name") {
            return m_sdBus->append(message, "v", "s", node.name.c_str()) >= 0;
        }
        if (name == "Description") {
            return m_sdBus->append(message, "v", "s", node.description.c_str()) >= 0;
        }
        if (name == "Parent") {
            // Parent is a variant holding a reference, and the application's parent is the
            // desktop.
            m_sdBus->openContainer(message, 'v', "(so)");
            if (node.role == AccessibleRole::Application) {
                AppendDesktop(message);
            } else {
                AppendReference(message, node.parent);
            }
            return m_sdBus->closeContainer(message) >= 0;
        }
        if (name == "ChildCount") {
            return m_sdBus->append(message, "v", "i", static_cast<int>(node.children.size())) >= 0;
        }
        if (name == "Locale" || name == "AccessibleId" || name == "HelpText") {
            return m_sdBus->append(message, "v", "s", "") >= 0;
        }
    } else if (interface == kApplication) {
        if (name == "ToolkitName") {
            return m_sdBus->append(message, "v", "s", m_applicationName.c_str()) >= 0;
        }
        if (name == "Version") {
            // Version and AtspiVersion are fixed strings.
            return m_sdBus->append(message, "v", "s", "1") >= 0;
        }
        if (name == "AtspiVersion") {
            return m_sdBus->append(message, "v", "s", "2.1") >= 0;
        }
        if (name == "Id") {
            return m_sdBus->append(message, "v", "i", m_applicationId) >= 0;
        }
    } else if (interface == kAction && name == "NActions") {
        return m_sdBus->append(message, "v", "i", 1) >= 0;
    } else if (interface == kText && node.text) {
        if (name == "CharacterCount") {
            return m_sdBus->append(message, "v", "i", atspi::CharacterCount(*node.text)) >= 0;
        }
        if (name == "CaretOffset") {
            return m_sdBus->append(message, "v", "i", node.caret) >= 0;
        }
    } else if (interface == kValue && node.value) {
        if (name == "MinimumValue") {
            return m_sdBus->append(message, "v", "d", node.value->minimum) >= 0;
        }
        if (name == "MaximumValue") {
            return m_sdBus->append(message, "v", "d", node.value->maximum) >= 0;
        }
        if (name == "MinimumIncrement") {
            // The increment is fixed at 1.0.
            return m_sdBus->append(message, "v", "d", 1.0) >= 0;
        }
        if (name == "CurrentValue") {
            return m_sdBus->append(message, "v", "d", node.value->current) >= 0;
        }
        if (name == "Text") {
            return m_sdBus->append(message, "v", "s", "") >= 0;
        }
    }
    return false;
}
