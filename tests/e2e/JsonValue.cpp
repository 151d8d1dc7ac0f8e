/*
 * Turns JSON text into a tree of JsonValue nodes by recursive descent and answers look-ups in that
 * tree. One cursor moves forward through the text: parseValue picks a branch by the next
 * character, and arrays and objects call it again for their children. A failure at any depth comes
 * back as false through the callers, and parse then gives no value instead of a partial tree. The
 * look-up operators give a shared null node for what is absent.
 */
#include "JsonValue.h"

#include <charconv>
#include <cstdint>

// Writes straight into the private fields of the nodes. The parse methods expect a freshly made
// JsonValue, since they set only what differs from its defaults.
class JsonValue::Parser {
  public:
    explicit Parser(std::string_view text) : m_text(text) {}

    bool parseDocument(JsonValue& value) {
        if (!parseValue(value, 0)) return false;
        skipSpace();
        // Anything but white space after the first value fails the parse, so "1 2" is refused.
        return m_pos == m_text.size();
    }

  private:
    // The outermost value has depth 0 and each array or object adds one, so a value at depth 256
    // is read and one at 257 is refused. This bounds the recursion and so the stack.
    static constexpr int kMaxDepth = 256;

    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    bool consume(std::string_view word) {
        // Near the end of the text substr gives a shorter piece, which cannot equal the word. The
        // cursor moves only on a match.
        if (m_text.substr(m_pos, word.size()) != word) return false;
        m_pos += word.size();
        return true;
    }
    // Moves the cursor past white space, but leaves the character itself for the caller to step
    // over.
    bool peek(char c) {
        skipSpace();
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }

    bool parseValue(JsonValue& value, int depth) {
        if (depth > kMaxDepth) return false;
        skipSpace();
        if (m_pos >= m_text.size()) return false;
        char c = m_text[m_pos];
        if (c == '{') return parseObject(value, depth);
        if (c == '[') return parseArray(value, depth);
        if (c == '"') {
            value.m_type = Type::String;
            return parseString(value.m_string);
        }
        if (consume("true")) {
            value.m_type = Type::Bool;
            value.m_bool = true;
            return true;
        }
        if (consume("false")) {
            value.m_type = Type::Bool;
            // m_bool keeps its default of false, just as null below keeps the default type.
            return true;
        }
        if (consume("null")) return true;
        return parseNumber(value);
    }

    bool parseNumber(JsonValue& value) {
        const char* begin = m_text.data() + m_pos;
        const char* end = m_text.data() + m_text.size();
        auto [ptr, ec] = std::from_chars(begin, end, value.m_number);
        // A number too large for a double, such as 1e999, sets ec and fails the parse. So does
        // text that starts no known value.
        if (ec != std::errc() || ptr == begin) return false;
        value.m_type = Type::Number;
        m_pos += static_cast<size_t>(ptr - begin);
        return true;
    }

    // Code 0x20AC, for example, takes the three-byte branch and becomes E2 82 AC.
    static void appendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    bool parseHex4(uint32_t& code) {
        if (m_pos + 4 > m_text.size()) return false;
        auto [ptr, ec] =
            std::from_chars(m_text.data() + m_pos, m_text.data() + m_pos + 4, code, 16);
        // from_chars stops at the first non-hex character, so "12G4" leaves ptr after two digits
        // and is refused.
        if (ec != std::errc() || ptr != m_text.data() + m_pos + 4) return false;
        m_pos += 4;
        return true;
    }

    // Expects the cursor on the opening quote and leaves it after the closing one.
    bool parseString(std::string& out) {
        ++m_pos;  // opening quote
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"') return true;
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed,
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) return false;
            char e = m_text[m_pos++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t code = 0;
                    if (!parseHex4(code)) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        uint32_t low = 0;
                        if (!consume("\\u") || !parseHex4(low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                        // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    bool parseArray(JsonValue& value, int depth) {
        ++m_pos;
        value.m_type = Type::Array;
        // The empty array is settled here, so the loop needs a value after each comma and "[1,]"
        // fails.
        if (peek(']')) {
            ++m_pos;
            return true;
        }
        for (;;) {
            JsonValue item;
            if (!parseValue(item, depth + 1)) return false;
            value.m_items.push_back(std::move(item));
            if (peek(',')) {
                ++m_pos;
            } else if (peek(']')) {
                ++m_pos;
                return true;
            } else {
                return false;
            }
        }
    }

    bool parseObject(JsonValue& value, int depth) {
        ++m_pos;
        value.m_type = Type::Object;
        if (peek('}')) {
            ++m_pos;
            return true;
        }
        for (;;) {
            std::string key;
            // The order matters: peek puts the cursor on the quote that parseString steps over.
            if (!peek('"') || !parseString(key) || !peek(':')) return false;
            ++m_pos;
            JsonValue member;
            if (!parseValue(member, depth + 1)) return false;
            // When a key repeats, the last value replaces the earlier one.
            value.m_members[key] = std::move(member);
            if (peek(',')) {
                ++m_pos;
            } else if (peek('}')) {
                ++m_pos;
                return true;
            } else {
                return false;
            }
        }
    }

    // Not owned: the text must outlive the parser. The tree holds its own copies of the strings.
    std::string_view m_text;
    size_t m_pos = 0;
};

std::optional<JsonValue> JsonValue::parse(std::string_view text) {
    JsonValue value;
    if (!Parser(text).parseDocument(value)) return std::nullopt;
    return value;
}

// A missing key adds nothing to the map, and chained look-ups through absent members end in null.
const JsonValue& JsonValue::operator[](const std::string& key) const {
    static const JsonValue kNull;
    auto found = m_members.find(key);
    return found == m_members.end() ? kNull : found->second;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    static const JsonValue kNull;
    return index < m_items.size() ? m_items[index] : kNull;
}
