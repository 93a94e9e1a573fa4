// What the game asks of the system: the calendar clock, its folders, its settings, log-off.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/windowing/WinTypes.h"

// The calendar time in whole seconds, as time() gives it; virtual in tests.
std::time_t GetCalendarTime();

// Folders, from the environment of the process (XDG base directories, HOME, else the account's
// entry); always absolute, or empty when no absolute one is known.
std::filesystem::path GetUserDataFolder();    // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path GetUserConfigFolder();  // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path GetExecutableFolder();
std::filesystem::path GetCurrentFolder();     // empty when it cannot be found

// A folder that other users may write to, such as /tmp, or that belongs to another user (root
// aside), or that cannot be looked at: no place for the user's own files.
bool IsSharedFolder(const std::filesystem::path& folder);

// Files and folders.
// Makes a folder and every missing folder above it; TRUE when the folder stands afterwards.
BOOL CreateFolderPath(const std::filesystem::path& folder);

// A key of a "key = value" settings file; nothing when the file or the key is missing or unreadable.
// Spaces around keys and values are trimmed, whole lines starting with '#' or ';' are comments,
// [section] lines are ignored, and the first line with the key wins. Only the first
// kMaxSettingsBytes of the file are read; a file that is not a regular one counts as missing.
inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
std::optional<std::string> ReadSetting(const std::filesystem::path& file, const std::string& key);
// Up to `limit` bytes of a regular file; nothing for a missing file, a FIFO, a device or a folder.
std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& file, std::size_t limit);

// Asks the desktop session to log the user off, politely, without waiting for its answer; FALSE
// when the request could not be sent. A refused or unanswered request is followed by nothing.
BOOL ExitWindowsEx(UINT flags, DWORD reason);
inline constexpr UINT EWX_LOGOFF = 0;
