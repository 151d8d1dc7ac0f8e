#pragma once

#include <map>

#include "engine/core/Geometry.h"
#include "engine/events/EventKeyboard.h"

// The keyboard standing in for a finger in a game played with one finger: what a key does
// is what a finger does there, so the game itself is none the wiser.
class CKeyTouches {
  public:
    enum class Kind {
        // The game takes no keys.
        None,
        // Space and Up hold a finger in the middle of the window for as long as they are down:
        // a tap, or a press held as long as the key.
        Hold,
        // The arrow keys swipe from the middle of the window the way they point.
        Swipe,
        // Left and Right tap the middle of the window's left or right half.
        Sides,
    };

    void setKind(Kind kind) { m_kind = kind; }
    Kind getKind() const { return m_kind; }

    // False for a key this kind of game does not take.
    bool press(tf::EventKeyboard::KeyCode code);
    bool release(tf::EventKeyboard::KeyCode code);

  private:
    // Clear of the mouse (0), the touch screen's fingers (from 1) and the tile keys (from 100).
    static constexpr int kTouchId = 200;
    // Far enough for any swipe the games tell apart from a tap.
    static constexpr float kSwipeLength = 160.f;

    Kind m_kind = Kind::None;
    bool m_holding = false;
};
