// Conversions between the encodings the program meets: UTF-8 (the desktop and the source files),
// code page 1251 (window texts and the records file) and Latin-1 (X's STRING properties).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What NextCodePoint gives for a malformed sequence.
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Decodes the UTF-8 sequence at `position` and moves past it. A malformed sequence (overlong
// forms, surrogates and values past U+10FFFF included) gives kInvalidCodePoint and skips one byte.
char32_t NextCodePoint(std::string_view utf8Text, std::size_t& position);
void AppendUtf8(std::string& out, char32_t codePoint);

// What a conversion does with a character that the target encoding cannot hold.
enum class Unmappable { Refuse, Question };

// Code page 1251: one byte a character. Every byte has a code point, so bytes survive a round trip.
char32_t CodePointFromCp1251(unsigned char byte);
// The byte of a code point; nothing when the code page has no place for it.
std::optional<unsigned char> Cp1251ByteFromCodePoint(char32_t codePoint);
// With Unmappable::Refuse, nothing when a character has no place in the code page (or the text is
// not UTF-8); with Unmappable::Question such a character becomes '?'.
std::optional<std::string> Cp1251FromUtf8(std::string_view utf8Text, Unmappable unmappable = Unmappable::Refuse);
std::string Utf8FromCp1251(std::string_view bytes);

// Latin-1, the code points U+0000 to U+00FF as bytes.
std::optional<std::string> Latin1FromUtf8(std::string_view utf8Text, Unmappable unmappable = Unmappable::Refuse);
std::string Utf8FromLatin1(std::string_view bytes);
