#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace tf::app {

// One line of a script. Points are design points, origin bottom-left.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Key, Type, Drop, Shot, Dump, Quit };
    // Enter and erase act like the return and backspace keys: on typed text while text entry
    // is on; otherwise erase is the back key and enter does nothing.
    enum class KeyName { Back, Menu, Enter, Erase };

    Kind kind = Kind::Quit;
    int line = 0;
    // wait: frames.
    int frames = 0;
    // tap, down, move, up.
    Vec2 point;
    KeyName key = KeyName::Back;
    // shot: the PNG; dump: the JSON file, empty for standard output; type: the text; drop: the
    // file dropped onto the window.
    std::string file;
};

}  // namespace tf::app
