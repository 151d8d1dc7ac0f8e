/*
 * Converts text between standard UTF-8 and the Java VM's form, one character at a time. Both
 * directions are loops that read at a cursor with one helper and append to a new string with
 * another. The readers move the cursor by at least one byte even on bad input, so the loops end
 * and decoding picks up again at the next byte.
 */
#include "java/ModifiedUtf8.h"

#include <cstdint>

namespace tf::java {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// One character of standard UTF-8 at `at`, which moves past it. Overlong forms, surrogates
// and values past U+10FFFF are not text: the first byte alone becomes U+FFFD.
char32_t readUtf8(std::string_view text, size_t& at) {
    // char may be signed, so bytes are compared as unsigned; otherwise 0xE4 could turn negative
    // and pass for ASCII.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Indexed by length: the least value that needs that many bytes. 0xC0 0xAF decodes to 0x2F,
    // below the 0x80 for two bytes, and is refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The size is checked before any continuation byte is read, so a sequence cut off by the end
    // of the text is not read past it.
    if (length == 0 || lead > 0xF4 || at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    // Keeps the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(i))) {
            ++at;
            return kReplacement;
        }
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if (c < kSmallest[length] || c > 0x10FFFF || isSurrogate(c)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return c;
}

// One UTF-16 unit of modified UTF-8 at `at` (one to three bytes), which moves past it.
char16_t readModifiedUnit(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0 && at + 1 < text.size() && isContinuation(byte(1))) {
        // Overlong forms are accepted here, since 0xC0 0x80 has to come out as 0.
        const auto unit = static_cast<char16_t>(((lead & 0x1F) << 6) | (byte(1) & 0x3F));
        at += 2;
        return unit;
    }
    if ((lead & 0xF0) == 0xE0 && at + 2 < text.size() && isContinuation(byte(1)) &&
        isContinuation(byte(2))) {
        const auto unit = static_cast<char16_t>(((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) |
                                                (byte(2) & 0x3F));
        at += 3;
        return unit;
    }
    ++at;
    return kReplacement;
}

// Up to three bytes: the form both encodings share below U+10000, with NUL as 0xC0 0x80.
void appendUnit(std::string& out, char32_t c) {
    if (c != 0 && c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    // NUL is handled before appendUnit, which would write it as two bytes.
    if (c == 0) {
        out += '\0';
    } else if (c < 0x10000) {
        appendUnit(out, c);
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ModifiedUtf8::fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const char32_t c = readUtf8(utf8, at);
        if (c < 0x10000) {
            appendUnit(out, c);
        } else {
            // U+1F3B9 gives offset 0xF3B9, so the halves are 0xD83C and 0xDFB9; at three bytes
            // each, four bytes of input become six.
            const char32_t offset = c - 0x10000;
            appendUnit(out, 0xD800 + (offset >> 10));
            appendUnit(out, 0xDC00 + (offset & 0x3FF));
        }
    }
    return out;
}

std::string ModifiedUtf8::toUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t at = 0; at < modified.size();) {
        const char16_t unit = readModifiedUnit(modified, at);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The unit after a high half is read with a cursor of its own. If it is not a low
            // half, `at` stays put, the lone high half becomes U+FFFD and the next round reads
            // that unit again in its own right.
            size_t next = at;
            const char16_t low = next < modified.size() ? readModifiedUnit(modified, next) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                at = next;
                appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        appendUtf8(out, isSurrogate(unit) ? kReplacement : unit);
    }
    return out;
}

}  // namespace tf::java
