/*
 * Turns the lines of a text file into a key-to-text map, stopping at the first malformed line, and
 * answers lookups from that map.
 */
#include "pictures/TextBook.h"

#include <sstream>

namespace assetgen {

namespace {

std::string trim(const std::string& s) {
    // Counting '\r' as blank lets files with Windows line ends parse like the rest.
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

bool TextBook::parse(const std::string& content, const std::string& fileName, std::string& error) {
    std::istringstream in(content);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' splits the line, so "a = b=c" stores "b=c" under "a".
        const size_t eq = t.find('=');
        if (eq == std::string::npos || trim(t.substr(0, eq)).empty()) {
            error = fileName + ":" + std::to_string(number) + ": expected \"key = text\"";
            return false;
        }
        std::string value = trim(t.substr(eq + 1));
        std::string unescaped;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
                unescaped += '\n';
                ++i;
            } else {
                unescaped += value[i];
            }
        }
        // A repeated key keeps its last text, and entries stored before a malformed line stay in
        // the map.
        m_texts[trim(t.substr(0, eq))] = unescaped;
    }
    return true;
}

const std::string& TextBook::get(const std::string& key) const {
    // Static, because the returned reference must outlive the call when the key is missing.
    static const std::string empty;
    auto it = m_texts.find(key);
    return it == m_texts.end() ? empty : it->second;
}

}  // namespace assetgen
