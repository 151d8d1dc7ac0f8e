#pragma once

#include <string>

namespace tf::app {

// Hands a web address or mail link to the desktop's default handler (xdg-open), without a
// shell and without waiting for it.
class SystemOpener {
  public:
    // True when the handler was started. Nothing is started without a display (DISPLAY or
    // WAYLAND_DISPLAY), without xdg-open on the PATH, or for a target that is empty or would
    // read as an option.
    static bool open(const std::string& target);
    static bool hasDisplay();
    // Whether `program` is an executable file in one of the PATH's folders.
    static bool onPath(const std::string& program);
};

}  // namespace tf::app
