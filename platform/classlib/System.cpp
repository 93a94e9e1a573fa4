// The system's services for the game that every platform shares: calendar time, settings, log-off.
#include "platform/classlib/System.h"

#include <string_view>
#include <system_error>

#include "platform/backend/Backend.h"
#include "platform/classlib/CWinApp.h"

namespace {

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

std::filesystem::path GetCurrentFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : folder;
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

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
    (void)flags;
    (void)reason;
    return AfxGetBackend().RequestLogOff() ? TRUE : FALSE;
}
