// RewritableFile: an existing file rewritten whole, safely against crashes, links and other copies.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/windowing/WinTypes.h"

class RewritableFile {
public:
    enum class Status {
        Open,
        Missing,         // no such file, or no regular file: a folder, a FIFO, a device, a dangling link
        WriteProtected,  // the file exists but the user may not write it
        Failed,          // anything else; Error() tells what
    };

    RewritableFile() = default;
    ~RewritableFile();
    RewritableFile(const RewritableFile&) = delete;
    RewritableFile& operator=(const RewritableFile&) = delete;

    // Opens the file that `path` names, following links to the real file, and holds an advisory
    // lock on it until Close: two programs that rewrite the file through this class take turns, so
    // that what one reads before its rewrite is what the file holds at the rewrite.
    Status Open(const char* path);
    // The real file behind the path given to Open: the place to read the current content from.
    const std::string& RealPath() const { return m_realPath; }
    // Replaces the whole content with `bytes` and waits until they are on the disk. Where the folder
    // lets a file be made, a fresh file with the old one's mode is renamed over it, so a crash leaves
    // the old content or the new, whole; else the file is rewritten in place. FALSE on failure.
    BOOL Replace(const std::string& bytes);
    // The errno of the last failure.
    int Error() const { return m_error; }
    void Close();

private:
    Status OpenLocked();
    BOOL ReplaceInPlace(const std::string& bytes);

    int m_descriptor = -1;
    std::string m_realPath;
    mode_t m_mode = 0;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    int m_error = 0;
};

// The system calls through which RewritableFile touches the disk. Tests put their own in place to
// watch the order of writes, syncs and renames and the flags of each open, or to make one fail;
// the program never changes them.
struct RewritableFileCalls {
    int (*openat)(int folder, const char* name, int flags, mode_t mode);
    ssize_t (*pwrite)(int descriptor, const void* bytes, std::size_t count, off_t offset);
    int (*fsync)(int descriptor);
    int (*ftruncate)(int descriptor, off_t length);
    // Linux's fallocate(2): 0 or -1 with errno, as the others.
    int (*fallocate)(int descriptor, int mode, off_t offset, off_t length);
    int (*flock)(int descriptor, int operation);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
};
RewritableFileCalls& RewritableFileSystemCalls();

// Makes `path` a new file holding `bytes`, replacing whatever stands under that name (a link
// itself, never the file it points to), by way of a fresh file renamed into place. FALSE on failure,
// with the errno in `error` when given.
BOOL CreateFileReplacing(const std::filesystem::path& path, const std::string& bytes, int* error = nullptr);
