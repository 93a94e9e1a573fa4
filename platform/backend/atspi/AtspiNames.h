// The words of the AT-SPI2 protocol: paths, interfaces, role and state numbers, and the pieces of
// a text that a screen reader asks for by offset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/Accessibility.h"

namespace atspi {

inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* kAccessiblePathPrefix = "/org/a11y/atspi/accessible";
inline constexpr const char* kCachePath = "/org/a11y/atspi/cache";
inline constexpr const char* kNullPath = "/org/a11y/atspi/null";
inline constexpr const char* kEventObject = "org.a11y.atspi.Event.Object";
inline constexpr const char* kEventWindow = "org.a11y.atspi.Event.Window";
inline constexpr const char* kEventFocus = "org.a11y.atspi.Event.Focus";

// AtspiRole's number and its name.
std::uint32_t RoleNumber(AccessibleRole role);
const char* RoleName(AccessibleRole role);
// The two words of AtspiStateType bits that GetState answers.
void StateWords(std::uint32_t states, std::uint32_t words[2]);
// The names of a state bit in StateChanged events; "enabled" goes with "sensitive".
std::vector<const char*> StateNames(std::uint32_t state);

// Whether an event a screen reader registered for with the registry ("Object:StateChanged:Focused",
// "Window::", "Object:TextChanged:") takes a signal of `interface`'s `member` with `detail`: letter
// case and dashes do not count, and an empty or missing part takes anything.
bool ListenerWants(const std::string& registered, const char* interface, const char* member, const char* detail);

// Texts are UTF-8 and offsets count characters (code points).
int CharacterCount(const std::string& utf8);
// Characters [start, end) of a text, clamped to it.
std::string Characters(const std::string& utf8, int start, int end);

// The piece of a text around `offset` that a boundary or granularity asks for, as [start, end).
struct TextRange {
    int start = 0;
    int end = 0;
};
enum class Piece { Character, Word, Line };
// Boundary types of GetTextAtOffset (character, word start and end, sentence start and end, line
// start and end) and granularities of GetStringAtOffset (character, word, sentence, line,
// paragraph) as a piece; sentences and paragraphs are lines in the game's texts.
Piece PieceOfBoundary(std::uint32_t boundary);
Piece PieceOfGranularity(std::uint32_t granularity);
TextRange PieceAt(const std::string& utf8, int offset, Piece piece);

}  // namespace atspi
