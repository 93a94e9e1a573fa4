// RewritableFile on Windows: a locked file rewritten through a new file renamed over it.
#include "platform/classlib/RewritableFile.h"

#include <cerrno>
#include <chrono>

#include "platform/classlib/System.h"
#include "platform/classlib/WindowsFiles.h"

namespace {

// Another copy of the game holds the lock only while it writes a few lines; a lock held longer
// than this belongs to something else, and the save gives up rather than hang the game.
constexpr auto kLockPatience = std::chrono::seconds(2);

}  // namespace

RewritableFile::~RewritableFile() {
    Close();
}

RewritableFile::Status RewritableFile::Open(const char* path) {
    Close();
    m_error = 0;
    if (path == nullptr || path[0] == '\0') {
        m_error = ENOENT;
        return Status::Missing;
    }
    const windows_files::LockedFile file = windows_files::OpenAndLock(PathFromUtf8(path), kLockPatience);
    m_error = file.error;
    switch (file.outcome) {
    case windows_files::OpenOutcome::Open:
        break;
    case windows_files::OpenOutcome::Missing:
        return Status::Missing;
    case windows_files::OpenOutcome::WriteProtected:
        return Status::WriteProtected;
    case windows_files::OpenOutcome::Failed:
        return Status::Failed;
    }
    m_handle = file.handle;
    const std::u8string real = file.real.u8string();
    m_realPath.assign(real.begin(), real.end());
    return Status::Open;
}

BOOL RewritableFile::Replace(const std::string& bytes) {
    if (m_handle == nullptr) {
        m_error = EBADF;
        return FALSE;
    }
    m_error = windows_files::ReplaceDurably(m_handle, PathFromUtf8(m_realPath), bytes);
    return m_error == 0 ? TRUE : FALSE;
}

void RewritableFile::Close() {
    windows_files::CloseFile(m_handle);
    m_handle = nullptr;
}

BOOL CreateFileReplacing(const std::filesystem::path& path, const std::string& bytes, int* error) {
    const int failure = windows_files::CreateReplacing(path, bytes);
    if (error != nullptr) {
        *error = failure;
    }
    return failure == 0 ? TRUE : FALSE;
}
