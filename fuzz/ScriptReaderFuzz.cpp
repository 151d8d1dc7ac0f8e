// Script text as a driver may send it: every line is a command or one error, and the reader
// always comes to the end of its input.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/ScriptReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    tf::app::ScriptReader reader(input);
    tf::app::ScriptCommand command;
    std::string error;
    // Each call reads at least one line, so there are never more calls than bytes.
    for (size_t calls = 0; calls <= size + 1; ++calls) {
        const tf::app::ScriptReader::Status status = reader.next(command, error);
        if (status == tf::app::ScriptReader::Status::End) return 0;
        if (status == tf::app::ScriptReader::Status::Error && error.rfind("script line ", 0) != 0)
            __builtin_trap();
    }
    __builtin_trap();
}
