// CStdioFile: a text file of code page 1251 lines; CR LF written for every line end.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/base/CString.h"
#include "platform/windowing/WinTypes.h"

class CStdioFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
    };

    // Far above any name a person types, and small enough that no file can fill the memory.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    CStdioFile() = default;
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // modeCreate makes or empties the file (modeNoTruncate keeps an existing one); without it
    // the file must exist, and opening it for writing discards its old content unless
    // modeNoTruncate is given.
    BOOL Open(const char* path, UINT flags);
    // Only a regular file opens; anything else (a FIFO, a device, a folder) counts as missing.
    // Reads up to the next line end (CR LF or LF), without it; FALSE and an empty line at the end
    // of the file and at every read after it. A read error counts as the end of the file, and so does
    // a line longer than kMaxLineBytes: its first kMaxLineBytes are the last line read.
    BOOL ReadString(CString& line);
    // Writes the text, each "\n" as CR LF.
    void WriteString(LPCTSTR text);
    // Flushes to the disk; FALSE when anything written since opening failed.
    BOOL Flush();
    BOOL HasWriteError() const { return m_writeError; }
    void Close();
    BOOL IsOpen() const { return m_file != nullptr; }

private:
    std::FILE* m_file = nullptr;
    bool m_writeError = false;
    bool m_atEnd = false;
};
