#pragma once

#include <map>
#include <string>

namespace assetgen {

// The words drawn on pictures in one language: assets/texts/<language>.txt, lines
// "key = text" ("\n" in a text breaks the line; '#' starts a comment line).
class TextBook {
  public:
    // False, with `error` naming the file and line, when a line is malformed.
    bool parse(const std::string& content, const std::string& fileName, std::string& error);
    bool has(const std::string& key) const { return m_texts.count(key) != 0; }
    const std::string& get(const std::string& key) const;
    const std::map<std::string, std::string>& all() const { return m_texts; }

  private:
    std::map<std::string, std::string> m_texts;
};

}  // namespace assetgen
