// The system's services for the game: calendar time, the user's folders, settings, log-off.
#include "platform/classlib/System.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/classlib/CWinApp.h"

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

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::time_t GetCalendarTime() {
    return AfxGetBackend().CalendarTime();
}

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

std::filesystem::path GetCurrentFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : folder;
}

bool IsSharedFolder(const std::filesystem::path& folder) {
    // Writable by everyone, sticky as shared folders are, or another user's: someone else could
    // plant files there. The system's own folders belong to root and are trusted.
    struct stat status {};
    return ::stat(folder.c_str(), &status) != 0 || (status.st_mode & (S_IWOTH | S_ISVTX)) != 0 ||
           (status.st_uid != ::getuid() && status.st_uid != 0);
}

BOOL CreateFolderPath(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error) ? TRUE : FALSE;
}

std::optional<std::string> ReadSetting(const std::filesystem::path& file, const std::string& key) {
    const std::optional<std::string> content = ReadSmallRegularFile(file, kMaxSettingsBytes);
    if (!content) {
        return std::nullopt;
    }
    std::string_view rest = *content;
    if (rest.starts_with("\xEF\xBB\xBF")) {
        rest.remove_prefix(3);
    }
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view text = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (text.empty() || text[0] == '#' || text[0] == ';' || text[0] == '[') {
            continue;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        if (Trim(text.substr(0, equals)) == key) {
            return std::string(Trim(text.substr(equals + 1)));
        }
    }
    return std::nullopt;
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

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
    (void)flags;
    (void)reason;
    return AfxGetBackend().RequestLogOff() ? TRUE : FALSE;
}
