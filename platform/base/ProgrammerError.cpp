// Programmers' errors: printed to stderr and then the program stops, in every build.
#include "platform/base/ProgrammerError.h"

#include <errno.h>  // program_invocation_short_name

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void FailProgrammerError(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // Named after the program, as every message on a terminal is.
    std::fprintf(stderr, "%s: programmer error: ", program_invocation_short_name);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    std::fflush(stderr);
    std::abort();
}
