/*
 * Escapes text byte by byte for logging; the limit counts input bytes, so with limit 3 "ab", a
 * newline and "cd" become ab\n... in the output.
 */
#include "engine/core/PrintableText.h"

#include <cstdio>

namespace tf {

std::string printableText(std::string_view text, size_t limit) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == limit) {
            shown += "...";
            break;
        }
        // Unsigned, or bytes from 0x80 up could turn negative and print as more than two hex
        // digits.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

}  // namespace tf
