/*
 * Reduces a text file to logical lines: read() cuts comments, drops blank lines and joins
 * continuations, keeping the number of the line where each entry began.
 */
#include "TextLines.h"

#include <fstream>
#include <sstream>

namespace assetgen {

bool TextLines::read(const std::string& path, std::vector<TextLine>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    lines.clear();
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A '#' inside a word does not end the search: "F#4 # high" passes over the first and is
        // cut at the second.
        for (size_t hash = raw.find('#'); hash != std::string::npos; hash = raw.find('#', hash + 1))
            if (hash == 0 || raw[hash - 1] == ' ' || raw[hash - 1] == '\t') {
                raw.erase(hash);
                break;
            }
        const std::string text = trim(raw);
        if (text.empty()) continue;
        // The blank-line check above guarantees that raw[0] exists. An indented line with nothing
        // before it starts an entry of its own.
        if ((raw[0] == ' ' || raw[0] == '\t') && !lines.empty())
            lines.back().text += (lines.back().text.back() == ',' ? "" : " ") + text;
        else
            lines.push_back({number, text});
    }
    return true;
}

std::vector<std::string> TextLines::words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

std::string TextLines::trim(const std::string& text) {
    // Counting '\r' as a blank lets files with Windows line ends read the same.
    const size_t b = text.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const size_t e = text.find_last_not_of(" \t\r");
    return text.substr(b, e - b + 1);
}

}  // namespace assetgen
