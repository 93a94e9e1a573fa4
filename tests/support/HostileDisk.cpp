// Read-only folders through permissions or the immutable attribute, tmpfs mounts, file size limits.
#include "HostileDisk.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>

namespace {

// Reads the inode flags, changes only the immutable bit and writes them back, so other flags are
// kept; false when the path cannot be opened or either ioctl fails, as on a file system without
// the attribute.
bool SetImmutable(const std::filesystem::path& path, bool immutable) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

}  // namespace

WriteProtection::WriteProtection(std::filesystem::path path, mode_t mode) : m_path(std::move(path)) {
    struct stat status {};
    if (::stat(m_path.c_str(), &status) != 0 || ::chmod(m_path.c_str(), mode) != 0) {
        return;
    }
    // The status was read before chmod, so this is the mode to restore; 07777 keeps the
    // permission, setuid, setgid and sticky bits and drops the file type.
    m_oldMode = status.st_mode & 07777;
    // Permission bits stop a non-root user; root passes them, so for root only the immutable
    // attribute protects, and Works follows whether it could be set.
    if (::geteuid() != 0) {
        m_works = true;
        return;
    }
    m_immutable = SetImmutable(m_path, true);
    m_works = m_immutable;
}

WriteProtection::~WriteProtection() {
    // The attribute is cleared first because while it is set even root cannot chmod the path.
    if (m_immutable) {
        SetImmutable(m_path, false);
    }
    // Zero means the constructor gave up before its chmod, so there is nothing to undo.
    if (m_oldMode != 0) {
        ::chmod(m_path.c_str(), m_oldMode);
    }
}

TinyDisk::TinyDisk(std::filesystem::path folder, int kilobytes) : m_folder(std::move(folder)) {
    std::filesystem::create_directories(m_folder);
    // For 64 kilobytes the options read "size=64k,mode=0755".
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

TinyDisk::~TinyDisk() {
    // A lazy unmount, so a file still open under the folder does not make it fail.
    if (m_mounted) {
        ::umount2(m_folder.c_str(), MNT_DETACH);
    }
}

void TinyDisk::Fill() {
    const std::filesystem::path filler = m_folder / "filler";
    const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string block(4096, 'x');
    // Whole blocks go in until write returns 0 or -1, as when the tmpfs has no space left.
    while (descriptor >= 0 && ::write(descriptor, block.data(), block.size()) > 0) {
    }
    // Whatever is left is less than a block: a byte at a time takes it.
    while (descriptor >= 0 && ::write(descriptor, "x", 1) > 0) {
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

void TinyDisk::Empty() {
    // A filler that is not there is no error: remove then returns false.
    std::filesystem::remove(m_folder / "filler");
}

bool TinyDisk::MakeReadOnly() {
    // Remounts the tmpfs in place, read-only, keeping nosuid and nodev; false when the kernel
    // refuses.
    return ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    // Beyond the limit the kernel also sends SIGXFSZ, which would end the test.
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    // Only the soft limit moves; the hard one stays, so the destructor can raise the soft one
    // back.
    const rlimit limit{bytes, m_old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no order, and sorting makes lists comparable; a folder that cannot
    // be read leaves the loop and the result empty.
    std::sort(names.begin(), names.end());
    return names;
}
