#pragma once

#include "engine/events/Event.h"

namespace tf {

class EventKeyboard : public Event {
  public:
    // KEY_BACK stands for every "go back" key: Backspace and the phone's back button. The
    // desktop's Escape has a code of its own: it goes back too, but in a running game it pauses.
    enum class KeyCode {
        KEY_NONE,
        KEY_BACK,
        KEY_ESCAPE,
        KEY_MENU,
        KEY_SPACE,
        KEY_ENTER,
        KEY_TAB,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_0,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_A,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
    };

    EventKeyboard(KeyCode code, bool pressed)
        : Event(Type::Keyboard), m_keyCode(code), m_pressed(pressed) {}

    KeyCode getKeyCode() const { return m_keyCode; }
    bool isPressed() const { return m_pressed; }

  private:
    KeyCode m_keyCode;
    bool m_pressed;
};

}  // namespace tf
