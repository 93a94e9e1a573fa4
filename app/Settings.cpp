// The player's settings file: where it is, and one key of it at a time.
#include "app/Settings.h"

#include <algorithm>

#include "platform/classlib/System.h"

std::filesystem::path SettingsFilePath() {
    // The same rules as for the records: an absolute folder of the user's own, never one that
    // others can write to, so that no file planted there can hand the game its settings.
    const std::filesystem::path config = GetUserConfigFolder();
    if (config.empty() || !config.is_absolute() || IsSharedFolder(config)) {
        return {};
    }
    const std::filesystem::path folder = config / kApplicationName;
    if (IsSharedFolder(folder)) {
        return {};
    }
    return folder / "settings.ini";
}

std::optional<std::string> ReadGameSetting(const char* key) {
    const std::filesystem::path file = SettingsFilePath();
    if (file.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> value = ReadSetting(file, key);
    // A NUL or another control character is nothing a player can type into a field, and a NUL
    // would cut the value short: such a value counts as missing, and the default holds.
    if (value && std::any_of(value->begin(), value->end(), [](char character) {
            const auto byte = static_cast<unsigned char>(character);
            return byte < 0x20 || byte == 0x7F;
        })) {
        return std::nullopt;
    }
    return value;
}
