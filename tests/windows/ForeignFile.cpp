// Another program's hold on a file through the Windows API, for the tests of the save.
#include "ForeignFile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

ForeignFile::ForeignFile(const std::filesystem::path& path, Sharing sharing) {
    // Nothing denies every other open; ReadOnly lets others read but refuses any open for writing.
    const DWORD share = sharing == Sharing::Nothing ? 0 : FILE_SHARE_READ;
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open is kept as null, which IsOpen reports and the destructor skips.
    m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

ForeignFile::~ForeignFile() {
    if (m_handle != nullptr) {
        CloseHandle(m_handle);
    }
}

bool SetReadOnlyAttribute(const std::filesystem::path& path, bool readOnly) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    // Only the read-only bit changes; the other attributes are written back as they were.
    const DWORD changed = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    return SetFileAttributesW(path.c_str(), changed) != 0;
}

bool CanOpenForWriting(const std::filesystem::path& path) {
    // Even sharing reading and writing, this open fails when the attribute, the permissions or a
    // handle that does not share writing, such as either ForeignFile, stands in the way.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}
