// The system's services for the game: calendar time, the user's folders, settings, log-off.
#include "platform/classlib/System.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/classlib/CWinApp.h"

namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    // Without HOME in the environment the account's entry still knows it.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr) {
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

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

BOOL CreateFolderPath(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error) ? TRUE : FALSE;
}

BOOL MoveFileReplacing(const char* from, const char* to) {
    return std::rename(from, to) == 0 ? TRUE : FALSE;
}

BOOL DeleteFile(const char* path) {
    return ::unlink(path) == 0 ? TRUE : FALSE;
}

std::optional<std::string> ReadSetting(const std::filesystem::path& file, const std::string& key) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string line;
    bool firstLine = true;
    while (std::getline(stream, line)) {
        std::string_view text = line;
        if (firstLine && text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);
        }
        firstLine = false;
        text = Trim(text);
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

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
    (void)flags;
    (void)reason;
    return AfxGetBackend().RequestLogOff() ? TRUE : FALSE;
}
