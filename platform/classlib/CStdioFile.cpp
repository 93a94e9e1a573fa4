// CStdioFile: text-mode files, with the CR LF line ends of the records file.
#include "platform/classlib/CStdioFile.h"

#include <cstring>
#include <string>

#include "platform/base/ProgrammerError.h"

CStdioFile::~CStdioFile() {
    Close();
}

BOOL CStdioFile::ReadString(CString& line) {
    Require(m_file != nullptr, "ReadString needs an open file");
    std::string bytes;
    if (m_file == nullptr || m_atEnd) {
        line = CString();
        return FALSE;
    }
    bool lineEnded = false;
    int character = 0;
    while ((character = std::getc(m_file)) != EOF) {
        if (character == '\n') {
            lineEnded = true;
            break;
        }
        if (character == '\r') {
            const int next = std::getc(m_file);
            if (next == '\n') {
                lineEnded = true;
                break;
            }
            if (next != EOF) {
                std::ungetc(next, m_file);
            }
        }
        if (bytes.size() == kMaxLineBytes) {
            break;
        }
        bytes.push_back(static_cast<char>(character));
    }
    if (!lineEnded) {
        // The end of the file, a read error or a line beyond the limit: what was read is the last
        // line, and no read follows.
        m_atEnd = true;
        if (bytes.empty()) {
            line = CString();
            return FALSE;
        }
    }
    line = CString::FromCp1251(bytes);
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR text) {
    Require(m_file != nullptr, "WriteString needs an open file");
    if (m_file == nullptr) {
        m_writeError = true;
        return;
    }
    const char* piece = text;
    while (*piece != '\0') {
        const char* lineEnd = std::strchr(piece, '\n');
        const std::size_t length = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - piece) : std::strlen(piece);
        if (length > 0 && std::fwrite(piece, 1, length, m_file) != length) {
            m_writeError = true;
        }
        if (lineEnd == nullptr) {
            break;
        }
        if (std::fwrite("\r\n", 1, 2, m_file) != 2) {
            m_writeError = true;
        }
        piece = lineEnd + 1;
    }
}

BOOL CStdioFile::Flush() {
    if (m_file == nullptr) {
        return m_writeError ? FALSE : TRUE;
    }
    if (std::fflush(m_file) != 0 || std::ferror(m_file) != 0) {
        m_writeError = true;
    }
    return m_writeError ? FALSE : TRUE;
}

void CStdioFile::Close() {
    if (m_file == nullptr) {
        return;
    }
    // Buffered bytes reach the disk only here; a failure now is a write error like any other.
    if (std::fclose(m_file) != 0) {
        m_writeError = true;
    }
    m_file = nullptr;
}
