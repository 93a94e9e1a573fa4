// The player's settings file and the game's name, which names its folders and its windows' class.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* kApplicationName = "pyatnashki";

// $XDG_CONFIG_HOME/pyatnashki/settings.ini (by default ~/.config/pyatnashki/settings.ini); empty
// when no absolute config folder is known or when it, or the game's folder in it, is shared.
std::filesystem::path SettingsFilePath();

// The value of `key` in the settings file, read when asked, so that a change takes effect at
// the next request; nothing when the file or the key is missing or cannot be read, or when the
// value holds a control character (a NUL included).
std::optional<std::string> ReadGameSetting(const char* key);
