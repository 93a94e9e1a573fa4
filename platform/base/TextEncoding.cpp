// The conversions between UTF-8, code page 1251 and Latin-1, over one UTF-8 decoder.
#include "platform/base/TextEncoding.h"

#include <array>

namespace {

// Code points of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are the Russian alphabet U+0410 to U+044F
// and 0x00 to 0x7F are ASCII. Byte 0x98 has no character in the code page; it keeps the C1 control
// U+0098 so that every byte survives a round trip.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

// Converts each code point of `utf8Text` with `toByte`, which gives nothing for one it cannot hold.
template <typename ToByte>
std::optional<std::string> BytesFromUtf8(std::string_view utf8Text, Unmappable unmappable, ToByte toByte) {
    // Each code point takes at least one input byte and gives exactly one output byte, so the
    // input's size is an upper bound.
    std::string bytes;
    bytes.reserve(utf8Text.size());
    std::size_t position = 0;
    while (position < utf8Text.size()) {
        // NextCodePoint always moves position forward at least one byte, so the loop ends; a
        // malformed sequence is treated like a code point the target cannot hold.
        const char32_t codePoint = NextCodePoint(utf8Text, position);
        const std::optional<unsigned char> byte =
            codePoint == kInvalidCodePoint ? std::nullopt : toByte(codePoint);
        if (byte) {
            bytes.push_back(static_cast<char>(*byte));
        } else if (unmappable == Unmappable::Question) {
            bytes.push_back('?');
        } else {
            // Any policy other than Question gives up on the whole text rather than returning part
            // of it.
            return std::nullopt;
        }
    }
    return bytes;
}

template <typename ToCodePoint>
std::string Utf8FromBytes(std::string_view bytes, ToCodePoint toCodePoint) {
    std::string out;
    // Bytes above 0x7F need two or three UTF-8 bytes (U+2026 takes three), so this is only a first
    // guess; the string grows when it is short.
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        AppendUtf8(out, toCodePoint(static_cast<unsigned char>(byte)));
    }
    return out;
}

}  // namespace

// Requires position < text.size(). Any malformed sequence advances only one byte, so decoding
// picks up again at the next byte. For D0 90: the lead gives length 2 and bits 0x10; the next byte
// adds 0x10, and (0x10 << 6) | 0x10 is U+0410.
[[gnu::hot]] char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    int length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++position;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2; codePoint = lead & 0x1F; minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3; codePoint = lead & 0x0F; minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4; codePoint = lead & 0x07; minimum = 0x10000;
    } else {
        // Lone continuation bytes (0x80 to 0xBF) and leads 0xF8 and above end here.
        ++position;
        return kInvalidCodePoint;
    }
    // A sequence cut off by the end of the text.
    if (position + length > text.size()) {
        ++position;
        return kInvalidCodePoint;
    }
    for (int index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[position + index]);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return kInvalidCodePoint;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogate halves are
    // refused too.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++position;
        return kInvalidCodePoint;
    }
    position += length;
    return codePoint;
}

// Mirrors NextCodePoint's four lengths: U+2026 becomes E2 80 A6.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

char32_t CodePointFromCp1251(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        // 0xC0 gives U+0410 and 0xFF gives U+044F.
        return 0x0410 + (byte - 0xC0);
    }
    // Only 0x80 to 0xBF reach here, indexing the table from 0.
    return kUpperHalf[byte - 0x80];
}

[[gnu::hot]] std::optional<unsigned char> Cp1251ByteFromCodePoint(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<unsigned char>(codePoint);
    }
    // The inverse of the 0xC0 to 0xFF range above.
    if (codePoint >= 0x0410 && codePoint <= 0x044F) {
        return static_cast<unsigned char>(codePoint - 0x0410 + 0xC0);
    }
    // A linear search of the 64 entries; the first match gives the byte 0x80 + index.
    for (std::size_t index = 0; index < kUpperHalf.size(); ++index) {
        if (kUpperHalf[index] == codePoint) {
            return static_cast<unsigned char>(0x80 + index);
        }
    }
    return std::nullopt;
}

[[gnu::hot]] std::optional<std::string> Cp1251FromUtf8(std::string_view utf8Text, Unmappable unmappable) {
    return BytesFromUtf8(utf8Text, unmappable, Cp1251ByteFromCodePoint);
}

std::string Utf8FromCp1251(std::string_view bytes) { return Utf8FromBytes(bytes, CodePointFromCp1251); }

std::optional<std::string> Latin1FromUtf8(std::string_view utf8Text, Unmappable unmappable) {
    return BytesFromUtf8(utf8Text, unmappable, [](char32_t codePoint) -> std::optional<unsigned char> {
        // Latin-1 is the first 256 code points, so the byte equals the code point.
        if (codePoint <= 0xFF) {
            return static_cast<unsigned char>(codePoint);
        }
        return std::nullopt;
    });
}

std::string Utf8FromLatin1(std::string_view bytes) {
    return Utf8FromBytes(bytes, [](unsigned char byte) { return static_cast<char32_t>(byte); });
}
