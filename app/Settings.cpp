// The player's settings file: where it is, and one key of it at a time.
#include "app/Settings.h"

#include "platform/classlib/System.h"

std::filesystem::path SettingsFilePath() { return GetUserConfigFolder() / kApplicationName / "settings.ini"; }

std::optional<std::string> ReadGameSetting(const char* key) { return ReadSetting(SettingsFilePath(), key); }
