#pragma once

// One log line per call, to standard error, prefixed with "tilefall:".
namespace tf {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A failed check in game code writes one line naming file, function and line; the game goes on.
void logAssert(const char* file, const char* function, int line, const char* expression);

}  // namespace tf

#define TF_ASSERT(cond)                                                    \
    do {                                                                   \
        if (!(cond)) ::tf::logAssert(__FILE__, __func__, __LINE__, #cond); \
    } while (0)
