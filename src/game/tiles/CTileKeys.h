#pragma once

#include <map>

#include "engine/core/Geometry.h"
#include "engine/events/EventKeyboard.h"

class CColorRow;

// The keyboard as four fingers over a tile board: D F J K, or 1 2 3 4, put a finger on the
// tiles of the row the game expects next and lift it when the key comes up, so a key plays
// exactly what a finger on that tile would. The tiles count in the order the player sees them:
// from the left, or from the top on a board turned on its side, however the board is turned or
// flipped.
class CTileKeys {
  public:
    // The tile a key stands for, 0 to 3, or -1 for any other key.
    static int columnOf(tf::EventKeyboard::KeyCode code);
    // Where tile `column`, counted as seen, of `row` is on the window; nothing when the row
    // has no such tile.
    static bool tileOnWindow(const CColorRow* row, int column, tf::Vec2& at);

    // False for a key that is none of the board's, or a row without that tile. A key pressed
    // again while its finger is down (its release went to a pause panel) lifts that finger
    // first.
    bool press(const CColorRow* row, tf::EventKeyboard::KeyCode code);
    // False for a key whose finger is not down.
    bool release(tf::EventKeyboard::KeyCode code);

  private:
    // Clear of the mouse (0) and the touch screen's fingers (from 1).
    static constexpr int kFirstTouchId = 100;

    std::map<int, tf::Vec2> m_down;
};
