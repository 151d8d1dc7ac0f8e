/*
 * Holds the settings of one input line and remembers how they were read. parse replaces all
 * earlier state, the getters mark names as used and keep the first bad value, and problem sums up
 * both. It must therefore be asked last, or names not yet read are reported as unknown.
 */
#include "KeyValues.h"

#include <cstdlib>

namespace assetgen {

bool KeyValues::parse(const std::vector<std::string>& words, std::string& error) {
    m_values.clear();
    m_used.clear();
    m_badValue.clear();
    for (const std::string& word : words) {
        // Splits at the first '=': "a=b=c" stores "b=c" under a, and "a=" stores an empty text,
        // which number() later rejects.
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "expected name=value, got '" + word + "'";
            return false;
        }
        if (!m_values.emplace(word.substr(0, eq), word.substr(eq + 1)).second) {
            error = "'" + word.substr(0, eq) + "' is given twice";
            return false;
        }
    }
    return true;
}

std::string KeyValues::text(const std::string& name, const std::string& fallback) {
    auto it = m_values.find(name);
    if (it == m_values.end()) return fallback;
    m_used.insert(name);
    return it->second;
}

double KeyValues::number(const std::string& name, double fallback) {
    auto it = m_values.find(name);
    if (it == m_values.end()) return fallback;
    m_used.insert(name);
    const char* begin = it->second.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // The whole text must be consumed, so "1.5x" is refused just like an empty value.
    if (end == begin || *end != '\0') {
        if (m_badValue.empty()) m_badValue = name + "=" + it->second + " is not a number";
        return fallback;
    }
    return value;
}

int KeyValues::integer(const std::string& name, int fallback) {
    const double value = number(name, fallback);
    // For 2.5 the problem is recorded and 2 returned, so callers have to check problem().
    if (value != static_cast<int>(value) && m_badValue.empty())
        m_badValue = name + " must be a whole number";
    return static_cast<int>(value);
}

bool KeyValues::flag(const std::string& name, bool fallback) {
    const std::string value = text(name, fallback ? "true" : "false");
    if (value == "true" || value == "1") return true;
    if (value != "false" && value != "0" && m_badValue.empty())
        m_badValue = name + "=" + value + " is not true or false";
    return false;
}

std::string KeyValues::problem() const {
    // A bad value takes precedence over unknown names. Note that has() does not mark a name as
    // used.
    if (!m_badValue.empty()) return m_badValue;
    for (const auto& [name, value] : m_values)
        if (!m_used.count(name)) return "unknown setting '" + name + "'";
    return "";
}

}  // namespace assetgen
