// The code that unlocks auto-assembly: a setting of the player's, with the game's own default.
#pragma once

#include "platform/base/CString.h"

inline constexpr const char* kDefaultUnlockCode = "GolemWakesNow";
inline constexpr const char* kUnlockCodeKey = "unlock-code";

// The unlock code as the player set it, in code page 1251; the default when the file or the key
// is missing or unreadable, when the value is empty (an empty field must never unlock) or when
// it holds a character that no one can type into the field.
CString ReadUnlockCode();
