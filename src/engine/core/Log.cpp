/*
 * Formats printf-style messages to standard error between a fixed prefix and a newline;
 * logAssert() goes through log() with its own format.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace tf {

void log(const char* format, ...) {
    std::fputs("tilefall: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

void logAssert(const char* file, const char* function, int line, const char* expression) {
    log("assertion failed in %s, %s(), line %d: %s", file, function, line, expression);
}

}  // namespace tf
