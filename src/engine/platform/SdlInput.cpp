/*
 * Turns SDL events into the engine's touches, keys, text, file drops, accelerometer readings and
 * background changes. handleEvent() takes one event at a time, converts its position to design
 * coordinates with the last known window size, and calls the Director's event dispatcher directly.
 * The mouse is touch 0 and fingers get ids from 1 up; the pressed flag and the finger map remember
 * which touches are open, so moves and releases without a beginning are dropped. Going to the
 * background cancels the open touches before the application is told.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/events/Acceleration.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"

namespace tf {

namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

void toBackground() {
    // getInstance() is null while no application object lives, and the change is then dropped.
    if (Application* app = Application::getInstance()) app->enterBackground();
}

void toForeground() {
    if (Application* app = Application::getInstance()) app->enterForeground();
}

// Keys that edit typed text while text entry is on.
bool isEditKey(SDL_Keycode key) {
    return key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

}  // namespace

void SdlInput::setWindowSize(int width, int height) {
    // Keeps the last usable size, since a width of 0 would reach the division in windowToDesign().
    if (width > 0 && height > 0) m_windowSize = Size(float(width), float(height));
}

// Scales both axes by the width ratio and flips y. With an 800 x 600 window and a design width of
// 400 the scale is 0.5, so window point (200, 100) becomes (100, 250).
Vec2 SdlInput::windowToDesign(const Vec2& windowPoint, const Size& windowSize, float designWidth) {
    float scale = designWidth / windowSize.width;
    return {windowPoint.x * scale, (windowSize.height - windowPoint.y) * scale};
}

// Backspace doubles as the back key, but handleEvent() takes it as erasing first while text entry
// is on.
std::optional<EventKeyboard::KeyCode> SdlInput::keyCodeFor(int32_t sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return EventKeyboard::KeyCode::KEY_BACK;
        case SDLK_F1:
        case SDLK_MENU:
            return EventKeyboard::KeyCode::KEY_MENU;
        default:
            return std::nullopt;
    }
}

Vec2 SdlInput::toDesign(float windowX, float windowY) const {
    return windowToDesign({windowX, windowY}, m_windowSize,
                          Director::getInstance()->getVisibleSize().width);
}

// Returns the id a finger already holds, or registers the finger under a new one. If ids 1 and 3
// are taken, the next finger gets 2.
int SdlInput::touchIdForFinger(int64_t fingerId) {
    auto found = m_fingers.find(fingerId);
    if (found != m_fingers.end()) return found->second.id;
    // Lowest free id from 1 up: 0 belongs to the mouse.
    int id = 1;
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [id](const auto& entry) { return entry.second.id == id; }))
        ++id;
    // The zero point is a placeholder; handleEvent() stores the real position right after this
    // call.
    m_fingers[fingerId] = Finger{id, Vec2::ZERO};
    return id;
}

// Ends each open touch at its last known point. State is cleared before the dispatcher is called,
// so a listener that leads back here finds nothing left to cancel.
void SdlInput::cancelTouches() {
    if (m_mouseDown) {
        m_mouseDown = false;
        dispatcher()->handleTouchCancelled(0, m_mousePoint);
    }
    auto fingers = std::move(m_fingers);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    m_fingers.clear();
    for (const auto& [sdlId, finger] : fingers)
        dispatcher()->handleTouchCancelled(finger.id, finger.point);
}

void SdlInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send emulated mouse events; their fingers already count.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            m_mouseDown = true;
            m_mousePoint = toDesign(float(event.button.x), float(event.button.y));
            dispatcher()->handleTouchBegan(0, m_mousePoint);
            break;
        case SDL_MOUSEMOTION:
            // Without a pressed left button, motion is mere hovering and no touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
            m_mousePoint = toDesign(float(event.motion.x), float(event.motion.y));
            dispatcher()->handleTouchMoved(0, m_mousePoint);
            break;
        // A release after cancelTouches() finds the flag already down and is ignored, so a
        // cancelled touch does not also end.
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !m_mouseDown)
                break;
            m_mouseDown = false;
            m_mousePoint = toDesign(float(event.button.x), float(event.button.y));
            dispatcher()->handleTouchEnded(0, m_mousePoint);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Mouse-emulated fingers would double the mouse's own touch.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            bool known = m_fingers.count(event.tfinger.fingerId) != 0;
            // Only a press may open a touch. A finger still down after cancelTouches() is unknown
            // here, and its later moves and release are dropped.
            if (event.type != SDL_FINGERDOWN && !known) break;
            int id = touchIdForFinger(event.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they are scaled up first:
            // 0.5 in an 800 wide window is x = 400.
            Vec2 point = toDesign(event.tfinger.x * m_windowSize.width,
                                  event.tfinger.y * m_windowSize.height);
            m_fingers[event.tfinger.fingerId].point = point;
            if (event.type == SDL_FINGERDOWN) {
                dispatcher()->handleTouchBegan(id, point);
            } else if (event.type == SDL_FINGERMOTION) {
                dispatcher()->handleTouchMoved(id, point);
            } else {
                // Erased before the dispatch, so the id is already free when listeners run; id and
                // point are local copies.
                m_fingers.erase(event.tfinger.fingerId);
                dispatcher()->handleTouchEnded(id, point);
            }
            break;
        }
        case SDL_KEYDOWN:
            // Comes before the repeat check so that held edit keys keep acting, and before
            // keyCodeFor() so that backspace does not also count as the back key.
            if (dispatcher()->isTextEntry() && isEditKey(event.key.keysym.sym)) {
                // Held down, erasing goes on.
                dispatcher()->handleTextInput(event.key.keysym.sym == SDLK_BACKSPACE
                                                  ? EventDispatcher::kEraseText
                                                  : EventDispatcher::kEnterText);
                break;
            }
            if (event.key.repeat) break;  // a held key is one press
            if (auto code = keyCodeFor(event.key.keysym.sym)) dispatcher()->handleKeyPressed(*code);
            break;
        case SDL_KEYUP:
            // Mirrors the key-down case: while text entry is on, an edit key's release is no key
            // event for the game.
            if (dispatcher()->isTextEntry() && isEditKey(event.key.keysym.sym)) break;
            if (auto code = keyCodeFor(event.key.keysym.sym))
                dispatcher()->handleKeyReleased(*code);
            break;
        case SDL_TEXTINPUT:
            if (dispatcher()->isTextEntry()) dispatcher()->handleTextInput(event.text.text);
            break;
        case SDL_DROPFILE:
            if (event.drop.file) dispatcher()->handleFileDrop(event.drop.file);
            // SDL hands the path over to the receiver of the event, so it is freed here once the
            // dispatcher is done with it.
            SDL_free(event.drop.file);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Stored before the resize handler runs, so positions converted from then on
                    // use the new size.
                    setWindowSize(event.window.data1, event.window.data2);
                    if (m_onResize) m_onResize(event.window.data1, event.window.data2);
                    break;
                // Hidden and shown, not focus: a window behind another one keeps playing.
                case SDL_WINDOWEVENT_MINIMIZED:
                // Minimising may also report hidden. The second pass finds no open touches, and
                // the application ignores the repeated call.
                case SDL_WINDOWEVENT_HIDDEN:
                    cancelTouches();
                    toBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    toForeground();
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            cancelTouches();
            toBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            toForeground();
            break;
        case SDL_SENSORUPDATE: {
            // Null when the sensor is no longer open, in which case the reading is dropped.
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
            if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) break;
            // SDL reports m/s^2; the engine speaks in g.
            Acceleration reading;
            reading.x = event.sensor.data[0] / SDL_STANDARD_GRAVITY;
            reading.y = event.sensor.data[1] / SDL_STANDARD_GRAVITY;
            reading.z = event.sensor.data[2] / SDL_STANDARD_GRAVITY;
            // SDL counts milliseconds, so 1500 becomes 1.5 seconds.
            reading.timestamp = event.sensor.timestamp / 1000.0;
            dispatcher()->handleAcceleration(reading);
            break;
        }
        case SDL_QUIT:
            // Only marks the end: Application::stepFrame() sees it after polling and skips the
            // Director's main loop.
            Director::getInstance()->end();
            break;
        default:
            break;
    }
}

}  // namespace tf
