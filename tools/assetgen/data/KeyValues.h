#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

// The "name=value" words of an input line. Readers take what they know; whatever no reader
// asked for is a typo in the input and is reported by unused().
class KeyValues {
  public:
    // Fails on a word without '=' or a name given twice.
    bool parse(const std::vector<std::string>& words, std::string& error);

    bool has(const std::string& name) const { return m_values.count(name) != 0; }
    std::string text(const std::string& name, const std::string& fallback = "");
    // Numbers that do not parse are reported through ok().
    double number(const std::string& name, double fallback);
    int integer(const std::string& name, int fallback);
    bool flag(const std::string& name, bool fallback);  // "true"/"false"/"1"/"0"

    // Empty when every value parsed and every name was read; else a message naming the culprit.
    std::string problem() const;

  private:
    std::map<std::string, std::string> m_values;
    std::set<std::string> m_used;
    std::string m_badValue;
};

}  // namespace assetgen
