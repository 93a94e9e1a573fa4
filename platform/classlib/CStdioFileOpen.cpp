// CStdioFile::Open on POSIX systems: only a regular file opens, and a FIFO never blocks it.
#include "platform/classlib/CStdioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BOOL CStdioFile::Open(const char* path, UINT flags) {
    Close();
    m_writeError = false;
    m_atEnd = false;
    const bool create = (flags & modeCreate) != 0;
    const bool keepContent = (flags & modeNoTruncate) != 0;
    const bool write = (flags & (modeWrite | modeReadWrite)) != 0;
    if (create && !write && !keepContent) {
        // A file created for reading is made empty first; a read-only descriptor cannot truncate it.
        const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            return FALSE;
        }
        ::close(descriptor);
    }
    // Never blocking: a FIFO would otherwise wait for a writer forever.
    int openFlags = O_CLOEXEC | O_NONBLOCK;
    const char* streamMode = "rb";
    if ((flags & modeReadWrite) != 0) {
        openFlags |= O_RDWR;
        streamMode = "r+b";
    } else if ((flags & modeWrite) != 0) {
        openFlags |= O_WRONLY;
        streamMode = "wb";
    } else {
        openFlags |= O_RDONLY;
    }
    if (create) {
        openFlags |= O_CREAT;
    }
    if (write && !keepContent) {
        openFlags |= O_TRUNC;
    }
    const int descriptor = ::open(path, openFlags, 0644);
    if (descriptor < 0) {
        return FALSE;
    }
    // Only a regular file holds lines: a folder, a FIFO or a device such as /dev/zero counts as missing.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return FALSE;
    }
    m_file = ::fdopen(descriptor, streamMode);
    if (m_file == nullptr) {
        ::close(descriptor);
        return FALSE;
    }
    return TRUE;
}
