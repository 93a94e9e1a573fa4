// RewritableFile: lock, fresh file with an unguessable name, fsync, rename, fsync of the folder;
// in a read-only folder, room reserved before the file is rewritten in place.
#include "platform/classlib/RewritableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

int OpenAt(int folder, const char* name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); }
int Fallocate(int descriptor, int mode, off_t offset, off_t length) {
    return ::fallocate(descriptor, mode, offset, length);
}

RewritableFileCalls g_calls{OpenAt, ::pwrite, ::fsync, ::ftruncate, Fallocate, ::flock, ::renameat};

// Another copy of the game holds the lock only while it writes a few lines; a lock held longer
// than this belongs to something else, and the save gives up rather than hang the game.
constexpr auto kLockPatience = std::chrono::seconds(2);

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_descriptor; }
    int Release() {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return descriptor;
    }
    void Reset(int descriptor = -1) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = descriptor;
    }

private:
    int m_descriptor;
};

bool WriteAll(int descriptor, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = g_calls.pwrite(descriptor, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

// Names of our fresh files: ".<name>.<random>.tmp" beside the file they replace.
std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName + "."; }

bool IsTemporaryOf(std::string_view entry, const std::string& fileName) {
    const std::string prefix = TemporaryPrefix(fileName);
    return entry.size() > prefix.size() + 4 && entry.starts_with(prefix) && entry.ends_with(".tmp");
}

std::string RandomSuffix() {
    unsigned char random[8] = {};
    if (::getrandom(random, sizeof(random), 0) != static_cast<ssize_t>(sizeof(random))) {
        // Without the kernel's randomness the name is still unique: O_EXCL refuses any that exists.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        for (std::size_t index = 0; index < sizeof(random); ++index) {
            random[index] = static_cast<unsigned char>((now >> (index * 8)) ^ ::getpid());
        }
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string suffix;
    for (const unsigned char byte : random) {
        suffix += kDigits[byte >> 4];
        suffix += kDigits[byte & 15];
    }
    return suffix;
}

// A fresh file in `folder`, made by us alone: O_EXCL with O_NOFOLLOW refuses anything planted under
// the name, a link included. -1 with errno set when the folder does not let a file be made.
int CreateTemporary(int folder, const std::string& fileName, std::string& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = TemporaryPrefix(fileName) + RandomSuffix() + ".tmp";
        const int descriptor =
            g_calls.openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

// Writes `bytes` to a fresh file in `folder`, puts it on the disk and renames it to `fileName`;
// the folder's entry is synced too, so that a power cut cannot bring the old name back empty.
// `prepare` may adjust the fresh file (its mode) before the rename. 0 on success, else the errno;
// `folderRefused` tells that the folder did not let the fresh file be made at all.
template <typename Prepare>
int WriteAndRename(int folder, const std::string& fileName, std::string_view bytes, Prepare prepare,
                   bool& folderRefused) {
    folderRefused = false;
    std::string name;
    Descriptor temporary(CreateTemporary(folder, fileName, name));
    if (temporary.Get() < 0) {
        const int error = errno;
        folderRefused = error == EACCES || error == EPERM || error == EROFS;
        return error;
    }
    int error = 0;
    prepare(temporary.Get());
    if (!WriteAll(temporary.Get(), bytes, 0) || g_calls.fsync(temporary.Get()) != 0) {
        error = errno;
    }
    if (::close(temporary.Release()) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && g_calls.renameat(folder, name.c_str(), folder, fileName.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlinkat(folder, name.c_str(), 0);
        return error;
    }
    // The rename is done; a folder that cannot be synced (some file systems refuse) changes nothing.
    g_calls.fsync(folder);
    return 0;
}

// Fresh files left behind by a copy of the game killed between writing and renaming. Called only
// under the lock, when no other copy is writing one.
void RemoveStaleTemporaries(int folder, const std::string& fileName) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (IsTemporaryOf(entry->d_name, fileName)) {
            // unlink removes a planted link itself, never what it points to.
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(entries);
}

}  // namespace

RewritableFile::~RewritableFile() {
    Close();
}

RewritableFile::Status RewritableFile::Open(const char* path) {
    Close();
    m_error = 0;
    char real[PATH_MAX];
    if (path == nullptr || path[0] == '\0' || ::realpath(path, real) == nullptr) {
        m_error = path == nullptr || path[0] == '\0' ? ENOENT : errno;
        if (m_error == ENOENT || m_error == ENOTDIR || m_error == ELOOP) {
            return Status::Missing;
        }
        return m_error == EACCES ? Status::WriteProtected : Status::Failed;
    }
    m_realPath = real;
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
        const Status status = OpenLocked();
        if (status != Status::Open || m_descriptor >= 0) {
            return status;
        }
        // Another copy replaced the file while this one waited for it: lock the new one.
        if (std::chrono::steady_clock::now() > deadline) {
            m_error = EWOULDBLOCK;
            return Status::Failed;
        }
    }
}

RewritableFile::Status RewritableFile::OpenLocked() {
    // Looked at before opening: opening a device or a FIFO can have effects of its own.
    struct stat status {};
    if (::stat(m_realPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return Status::Missing;
    }
    Descriptor file(g_calls.openat(AT_FDCWD, m_realPath.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0));
    if (file.Get() < 0) {
        m_error = errno;
        if (m_error == ENOENT || m_error == ELOOP) {
            return Status::Missing;
        }
        return m_error == EACCES || m_error == EPERM ? Status::WriteProtected : Status::Failed;
    }
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return Status::Missing;
    }
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    // Exclusive: a shared lock would let two saves, or a save and a reader that locks, overlap.
    while (g_calls.flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
            m_error = errno == EINTR ? EWOULDBLOCK : errno;
            return Status::Failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    struct stat now {};
    if (::stat(m_realPath.c_str(), &now) != 0 || now.st_dev != status.st_dev || now.st_ino != status.st_ino) {
        return Status::Open;  // replaced meanwhile; m_descriptor stays closed and Open tries again
    }
    m_mode = status.st_mode & 07777;
    m_owner = status.st_uid;
    m_group = status.st_gid;
    m_descriptor = file.Release();
    return Status::Open;
}

BOOL RewritableFile::Replace(const std::string& bytes) {
    if (m_descriptor < 0) {
        m_error = EBADF;
        return FALSE;
    }
    const std::filesystem::path real(m_realPath);
    const std::string fileName = real.filename().string();
    Descriptor folder(g_calls.openat(AT_FDCWD, real.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (folder.Get() < 0) {
        return ReplaceInPlace(bytes);
    }
    RemoveStaleTemporaries(folder.Get(), fileName);
    bool folderRefused = false;
    const int error = WriteAndRename(
        folder.Get(), fileName, bytes,
        [this](int fresh) {
            // The new file is the old one with new content: same permissions, same owner where allowed.
            ::fchmod(fresh, m_mode);
            if (::fchown(fresh, m_owner, m_group) != 0) {
                ::fchmod(fresh, m_mode & 0777);  // set-id bits never go to a file of another owner
            }
        },
        folderRefused);
    if (folderRefused) {
        // A read-only folder can still hold a writable file: it is rewritten where it stands.
        return ReplaceInPlace(bytes);
    }
    m_error = error;
    return error == 0 ? TRUE : FALSE;
}

BOOL RewritableFile::ReplaceInPlace(const std::string& bytes) {
    // The old bytes are overwritten only once the disk has room for every new one: the blocks are
    // reserved first (the size stays), so a full disk refuses before anything changes. The length
    // is cut last, after the write, so a failure never leaves the file emptied.
    const auto length = static_cast<off_t>(bytes.size());
    if (length > 0 && g_calls.fallocate(m_descriptor, FALLOC_FL_KEEP_SIZE, 0, length) != 0) {
        const int refusal = errno;
        if (refusal != EOPNOTSUPP && refusal != ENOSYS) {
            m_error = refusal;
            return FALSE;
        }
        // A file system that cannot reserve: only content that fits where the old one stands is
        // written, for it needs no new block.
        struct stat status {};
        if (::fstat(m_descriptor, &status) != 0 || length > status.st_size) {
            m_error = EOPNOTSUPP;
            return FALSE;
        }
    }
    if (!WriteAll(m_descriptor, bytes, 0) || g_calls.ftruncate(m_descriptor, length) != 0 ||
        g_calls.fsync(m_descriptor) != 0) {
        m_error = errno;
        return FALSE;
    }
    m_error = 0;
    return TRUE;
}

void RewritableFile::Close() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);  // releases the lock
        m_descriptor = -1;
    }
}

RewritableFileCalls& RewritableFileSystemCalls() {
    return g_calls;
}

BOOL CreateFileReplacing(const std::filesystem::path& path, const std::string& bytes, int* error) {
    int failure = ENOENT;
    if (!path.empty() && path.has_filename()) {
        const std::filesystem::path folderPath = path.has_parent_path() ? path.parent_path() : ".";
        Descriptor folder(g_calls.openat(AT_FDCWD, folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
        failure = errno;
        if (folder.Get() >= 0) {
            bool folderRefused = false;
            failure = WriteAndRename(folder.Get(), path.filename().string(), bytes, [](int) {}, folderRefused);
        }
    }
    if (error != nullptr) {
        *error = failure;
    }
    return failure == 0 ? TRUE : FALSE;
}
