// What the game asks of the system: the calendar clock, its folders, its settings, log-off.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/win/WinTypes.h"

// The calendar time in whole seconds, as time() gives it; virtual in tests.
std::time_t GetCalendarTime();

// Folders, from the environment of the process (XDG base directories, HOME).
std::filesystem::path GetUserDataFolder();    // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path GetUserConfigFolder();  // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path GetExecutableFolder();

// A key of a "key = value" settings file; nothing when the file or the key is missing or unreadable.
// Spaces around keys and values are trimmed, whole lines starting with '#' or ';' are comments,
// [section] lines are ignored, and the first line with the key wins.
std::optional<std::string> ReadSetting(const std::filesystem::path& file, const std::string& key);

// Asks the desktop session to log the user off, politely; FALSE when nobody took the request.
BOOL ExitWindowsEx(UINT flags, DWORD reason);
inline constexpr UINT EWX_LOGOFF = 0;
