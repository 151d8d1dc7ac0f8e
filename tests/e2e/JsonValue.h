#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small JSON reader for the end-to-end tests: enough to walk the program's node dumps.
class JsonValue {
  public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    // Nothing when `text` is not exactly one JSON value (surrounding white space allowed).
    static std::optional<JsonValue> parse(std::string_view text);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool asBool() const { return m_bool; }
    double asNumber() const { return m_number; }
    const std::string& asString() const { return m_string; }
    // Array elements; empty for other types.
    const std::vector<JsonValue>& items() const { return m_items; }
    bool has(const std::string& key) const { return m_members.count(key) != 0; }
    // A member of an object, or null when it is missing.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;

  private:
    class Parser;

    Type m_type = Type::Null;
    bool m_bool = false;
    double m_number = 0.0;
    std::string m_string;
    std::vector<JsonValue> m_items;
    std::map<std::string, JsonValue> m_members;
};
