#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct TextLine {
    int number;  // line number in the file, for messages
    std::string text;
};

// The hand-written inputs share one line syntax: '#' at the start of a line or after a blank
// starts a comment (so "F#4" stays a note), blank lines are skipped, and a line that starts with
// blanks continues the line above (right after a trailing ',', so long lists can wrap).
class TextLines {
  public:
    static bool read(const std::string& path, std::vector<TextLine>& lines, std::string& error);
    static std::vector<std::string> words(const std::string& text);
    static std::string trim(const std::string& text);
};

}  // namespace assetgen
