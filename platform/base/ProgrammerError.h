// Checks for programmers' errors that stay on in every build and name what is wrong.
#pragma once

// Stops the program with a message such as "dialog has no control 1015"; printf-style.
[[noreturn]] void FailProgrammerError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Stops the program with `reason` when `condition` is false.
inline void Require(bool condition, const char* reason) {
    if (!condition) {
        FailProgrammerError("%s", reason);
    }
}
