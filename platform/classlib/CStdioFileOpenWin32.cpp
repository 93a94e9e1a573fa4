// CStdioFile::Open on Windows: a UTF-8 path opened through the wide API; only a regular file opens.
#include "platform/classlib/CStdioFile.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include "platform/classlib/System.h"

BOOL CStdioFile::Open(const char* path, UINT flags) {
    Close();
    m_writeError = false;
    m_atEnd = false;
    if (path == nullptr || path[0] == '\0') {
        return FALSE;
    }
    const bool create = (flags & modeCreate) != 0;
    const bool keepContent = (flags & modeNoTruncate) != 0;
    const bool write = (flags & (modeWrite | modeReadWrite)) != 0;
    // Binary: the class writes its own CR LF and reads either line end.
    int openFlags = _O_BINARY | _O_NOINHERIT;
    const char* streamMode = "rb";
    if ((flags & modeReadWrite) != 0) {
        openFlags |= _O_RDWR;
        streamMode = "r+b";
    } else if ((flags & modeWrite) != 0) {
        openFlags |= _O_WRONLY;
        streamMode = "wb";
    } else {
        openFlags |= _O_RDONLY;
    }
    if (create) {
        openFlags |= _O_CREAT;
    }
    // A file created for reading is made empty too, as modeCreate says.
    if ((write || create) && !keepContent) {
        openFlags |= _O_TRUNC;
    }
    if ((openFlags & _O_TRUNC) != 0 && (openFlags & (_O_RDWR | _O_WRONLY)) == 0) {
        openFlags = (openFlags & ~_O_RDONLY) | _O_RDWR;
    }
    int descriptor = -1;
    // Shared with other readers and writers, as files are on other systems.
    if (_wsopen_s(&descriptor, PathFromUtf8(path).c_str(), openFlags, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0 ||
        descriptor < 0) {
        return FALSE;
    }
    // Only a regular file holds lines: a pipe or a device such as NUL counts as missing.
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        _close(descriptor);
        return FALSE;
    }
    m_file = _fdopen(descriptor, streamMode);
    if (m_file == nullptr) {
        _close(descriptor);
        return FALSE;
    }
    return TRUE;
}
