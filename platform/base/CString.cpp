// CString: code page 1251 text, made from UTF-8 literals, formatted and loaded from the string table.
#include "platform/base/CString.h"

#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/Resources.h"
#include "platform/base/TextEncoding.h"

CString::CString(const char* utf8Text) {
    if (utf8Text != nullptr) {
        m_bytes = *Cp1251FromUtf8(utf8Text, Unmappable::Question);
    }
}

[[gnu::hot]] CString CString::FromCp1251(std::string_view bytes) {
    CString result;
    result.m_bytes.assign(bytes.data(), bytes.size());
    return result;
}

std::string CString::ToUtf8() const {
    return Utf8FromCp1251(m_bytes);
}

BOOL CString::LoadString(UINT id) {
    const StringResource* resource = FindStringResource(id);
    if (resource == nullptr) {
        return FALSE;
    }
    *this = CString(resource->text);
    return TRUE;
}

namespace {

// Writes `format` with its plain %d, %s and %% into `out` and gives the length; nothing when the
// format holds anything else (a flag, a width, another conversion) or the text outgrows `out`,
// which vsnprintf then writes. The clock is formatted every second, and printf's machinery is
// most of what that second costs.
[[gnu::hot]] std::optional<std::size_t> FormatPlainly(const std::string& format, va_list arguments,
                                                   std::span<char> out) {
    std::size_t length = 0;
    const auto append = [&](std::string_view text) {
        if (text.size() > out.size() - length) {
            return false;
        }
        std::memcpy(out.data() + length, text.data(), text.size());
        length += text.size();
        return true;
    };
    for (std::size_t index = 0; index < format.size(); ++index) {
        bool fits = true;
        if (format[index] != '%') {
            fits = append(std::string_view(&format[index], 1));
        } else if (++index == format.size()) {
            return std::nullopt;
        } else if (format[index] == 'd') {
            std::array<char, 12> digits{};
            const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), va_arg(arguments, int));
            fits = append(std::string_view(digits.data(), written.ptr));
        } else if (format[index] == 's') {
            const char* text = va_arg(arguments, const char*);
            fits = append(text != nullptr ? text : "(null)");
        } else if (format[index] == '%') {
            fits = append("%");
        } else {
            return std::nullopt;
        }
        if (!fits) {
            return std::nullopt;
        }
    }
    return length;
}

}  // namespace

[[gnu::hot]] void CString::Format(const char* utf8Format, ...) {
    const std::string format = *Cp1251FromUtf8(utf8Format, Unmappable::Question);
    va_list arguments;
    va_start(arguments, utf8Format);
    va_list plain;
    va_copy(plain, arguments);
    va_list again;
    va_copy(again, arguments);
    // The result goes to a buffer of its own first, since an argument may be this string's own
    // text; short results, such as the clock's every second, need no memory from the heap.
    std::array<char, 128> local{};
    if (const auto plainLength = FormatPlainly(format, plain, local)) {
        m_bytes.assign(local.data(), *plainLength);
    } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const int length = std::vsnprintf(local.data(), local.size(), format.c_str(), arguments);
        if (length < 0) {
            m_bytes.clear();
        } else if (static_cast<std::size_t>(length) < local.size()) {
            m_bytes.assign(local.data(), static_cast<std::size_t>(length));
        } else {
            std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
            std::vsnprintf(buffer.data(), buffer.size(), format.c_str(), again);
            m_bytes.assign(buffer.data(), static_cast<std::size_t>(length));
        }
#pragma GCC diagnostic pop
    }
    va_end(again);
    va_end(plain);
    va_end(arguments);
}

int _mbscmp(const unsigned char* left, const unsigned char* right) {
    const int result = std::strcmp(reinterpret_cast<const char*>(left), reinterpret_cast<const char*>(right));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}
