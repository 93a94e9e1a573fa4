// The Windows file calls the class library's counterparts need, in standard types only: those
// files also see base's types, which <windows.h> would clash with. Failures are errno values.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace windows_files {

enum class OpenOutcome { Open, Missing, WriteProtected, Failed };

struct LockedFile {
    OpenOutcome outcome = OpenOutcome::Failed;
    void* handle = nullptr;        // the open file when Open
    std::filesystem::path real;    // the file's final path, links followed
    int error = 0;
};

// Opens an existing regular file for reading and writing and takes the lock that copies of the game
// take before they rewrite it, waiting at most `patience`. The lock is a byte far beyond the end of
// the file, so that readers of the content are never refused while it is held.
LockedFile OpenAndLock(const std::filesystem::path& path, std::chrono::milliseconds patience);
void CloseFile(void* handle);

// Replaces the content of the locked file at `real` by `bytes`: a new file made exclusively beside
// it, written, flushed, then renamed over it with ReplaceFileW or MoveFileExW (write-through). Where
// the folder refuses the new file, the locked file is rewritten in place. 0 or an errno.
int ReplaceDurably(void* locked, const std::filesystem::path& real, std::string_view bytes);
// Makes `path` a new file holding `bytes`, replacing whatever file has the name. 0 or an errno.
int CreateReplacing(const std::filesystem::path& path, std::string_view bytes);

// The errno that tells the same as a Windows error code.
int ErrnoFromSystemError(unsigned long error);

}  // namespace windows_files
