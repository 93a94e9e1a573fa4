// The system's folders and files on POSIX systems: XDG base directories, the executable's folder.
#include "platform/classlib/System.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace {

// Only an absolute path counts: a relative one would name a folder under wherever the program
// happens to run.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    // Without HOME in the environment the account's entry still knows it.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/') {
        return result->pw_dir;
    }
    return {};
}

// A base directory variable counts only when it holds an absolute path, as the XDG rules say.
std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        return {};
    }
    return home / fallbackUnderHome;
}

}  // namespace

std::filesystem::path GetUserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path GetUserConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path GetExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return executable.parent_path();
}

bool IsSharedFolder(const std::filesystem::path& folder) {
    // Writable by everyone, sticky as shared folders are, or another user's: someone else could
    // plant files there. The system's own folders belong to root and are trusted.
    struct stat status {};
    return ::stat(folder.c_str(), &status) != 0 || (status.st_mode & (S_IWOTH | S_ISVTX)) != 0 ||
           (status.st_uid != ::getuid() && status.st_uid != 0);
}

std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& file, std::size_t limit) {
    // Opened without blocking and looked at before reading: a FIFO, a device or a folder is no
    // settings file, and counts as missing.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    std::string content(limit, '\0');
    std::size_t filled = 0;
    while (filled < limit) {
        const ssize_t got = ::read(descriptor, content.data() + filled, limit - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    content.resize(filled);
    return content;
}
