// Programmers' errors: printed to stderr and then the program stops, in every build.
#include "platform/base/ProgrammerError.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void FailProgrammerError(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("programmer error: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    std::fflush(stderr);
    std::abort();
}
