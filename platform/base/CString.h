// A string of code page 1251 bytes, the encoding of every window text and of the records file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/TextEncoding.h"
#include "platform/base/Types.h"

class CString {
public:
    CString() = default;
    // Source files are UTF-8: a literal or any UTF-8 text is converted to code page 1251 here.
    // A character that the code page cannot hold becomes '?'; use Cp1251FromUtf8 to refuse it instead.
    CString(const char* utf8Text);
    CString(const std::string& utf8Text) : CString(utf8Text.c_str()) {}
    // Bytes that are already code page 1251, such as a line read from a file.
    static CString FromCp1251(std::string_view bytes);

    const char* GetString() const { return m_bytes.c_str(); }
    operator LPCTSTR() const { return m_bytes.c_str(); }
    const std::string& Bytes() const { return m_bytes; }
    std::string ToUtf8() const;

    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }
    void Empty() { m_bytes.clear(); }
    char GetAt(int index) const { return m_bytes.at(static_cast<std::size_t>(index)); }
    // Loads a string resource; FALSE when the id names none.
    BOOL LoadString(UINT id);

    // printf-style formatting; the format is UTF-8 and converted first, %s arguments are
    // code page 1251 texts (pass a CString through GetString()).
    void Format(const char* utf8Format, ...) __attribute__((format(printf, 2, 3)));

    CString& operator+=(const CString& other) { m_bytes += other.m_bytes; return *this; }
    friend CString operator+(CString left, const CString& right) { left += right; return left; }
    friend bool operator==(const CString& left, const CString& right) { return left.m_bytes == right.m_bytes; }
    friend bool operator!=(const CString& left, const CString& right) { return !(left == right); }

private:
    std::string m_bytes;
};


// Exact, case-sensitive byte comparison, as the classic runtime's multibyte compare.
int _mbscmp(const unsigned char* left, const unsigned char* right);
inline int _mbscmp(const CString& left, const CString& right) {
    return _mbscmp(reinterpret_cast<const unsigned char*>(left.GetString()),
                   reinterpret_cast<const unsigned char*>(right.GetString()));
}
