#pragma once

#include <string>
#include <string_view>

namespace tf::java {

// The Java VM's own text encoding for names and strings ("modified UTF-8"): UTF-8, except that
// the NUL character takes two bytes and a character beyond U+FFFF is written as its two UTF-16
// halves of three bytes each. The game's texts are plain UTF-8, so every string crossing to or
// from the VM goes through here. Bytes that are not valid text become U+FFFD on either way.
class ModifiedUtf8 {
  public:
    static std::string fromUtf8(std::string_view utf8);
    static std::string toUtf8(std::string_view modified);
};

}  // namespace tf::java
