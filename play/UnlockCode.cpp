// Reading the unlock code from the settings file, falling back to the game's default.
#include "play/UnlockCode.h"

#include "app/Settings.h"

CString ReadUnlockCode() {
    const std::optional<std::string> setting = ReadGameSetting(kUnlockCodeKey);
    if (!setting || setting->empty()) {
        return CString(kDefaultUnlockCode);
    }
    const std::optional<std::string> code = Cp1251FromUtf8(*setting);
    if (!code) {
        return CString(kDefaultUnlockCode);
    }
    return CString::FromCp1251(*code);
}
