/*
 * Turns key presses into touch events sent through the director's dispatcher, all under one touch
 * id. press sends the touches and tells the caller whether the key was taken; release lifts a held
 * finger and claims the same keys as press. Hold is the only kind with state between calls, kept
 * in m_holding; the other kinds send a whole gesture in press.
 */
#include "game/catalogue/CKeyTouches.h"

#include <optional>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"

namespace {

using Key = tf::EventKeyboard::KeyCode;

tf::Vec2 middle() {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    return {win.width * 0.5f, win.height * 0.5f};
}

std::optional<tf::Vec2> direction(Key code) {
    switch (code) {
        case Key::KEY_LEFT_ARROW:
            return tf::Vec2(-1.f, 0.f);
        case Key::KEY_RIGHT_ARROW:
            return tf::Vec2(1.f, 0.f);
        case Key::KEY_UP_ARROW:
            return tf::Vec2(0.f, 1.f);
        case Key::KEY_DOWN_ARROW:
            return tf::Vec2(0.f, -1.f);
        default:
            return std::nullopt;
    }
}

// -1 for the left half, 1 for the right one.
std::optional<float> sideOf(Key code) {
    if (code == Key::KEY_LEFT_ARROW) return -1.f;
    if (code == Key::KEY_RIGHT_ARROW) return 1.f;
    return std::nullopt;
}

bool holds(Key code) {
    return code == Key::KEY_SPACE || code == Key::KEY_UP_ARROW;
}

tf::EventDispatcher* dispatcher() {
    return tf::Director::getInstance()->getEventDispatcher();
}

}  // namespace

bool CKeyTouches::press(Key code) {
    if (m_kind == Kind::Hold && holds(code)) {
        // Up pressed while Space is down lifts the first finger before a new one lands, so one id
        // never begins twice without an end.
        if (m_holding) dispatcher()->handleTouchEnded(kTouchId, middle());
        m_holding = true;
        dispatcher()->handleTouchBegan(kTouchId, middle());
        return true;
    }
    if (m_kind == Kind::Sides && sideOf(code)) {
        const tf::Size win = tf::Director::getInstance()->getWinSize();
        // A quarter of the width to either side of the middle: in a window 480 wide, x is 120 for
        // Left and 360 for Right.
        const tf::Vec2 at(win.width * (0.5f + 0.25f * *sideOf(code)), win.height * 0.5f);
        dispatcher()->handleTouchBegan(kTouchId, at);
        dispatcher()->handleTouchEnded(kTouchId, at);
        return true;
    }
    const std::optional<tf::Vec2> way = m_kind == Kind::Swipe ? direction(code) : std::nullopt;
    if (!way) return false;
    const tf::Vec2 from = middle();
    // From (240, 400), Up ends at (240, 560), since y grows upwards.
    const tf::Vec2 to(from.x + way->x * kSwipeLength, from.y + way->y * kSwipeLength);
    dispatcher()->handleTouchBegan(kTouchId, from);
    dispatcher()->handleTouchMoved(kTouchId, to);
    dispatcher()->handleTouchEnded(kTouchId, to);
    return true;
}

bool CKeyTouches::release(Key code) {
    // The gesture ended in press, so no touch is sent; the answer only keeps the release from the
    // game as its press was.
    if (m_kind == Kind::Swipe) return direction(code).has_value();
    if (m_kind == Kind::Sides) return sideOf(code).has_value();
    if (m_kind != Kind::Hold || !holds(code)) return false;
    // With Space and Up both down, the first release lifts the finger and the second sends
    // nothing, though it is still claimed.
    if (m_holding) dispatcher()->handleTouchEnded(kTouchId, middle());
    m_holding = false;
    return true;
}
