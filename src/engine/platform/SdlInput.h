#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/Geometry.h"
#include "engine/events/EventKeyboard.h"

union SDL_Event;

namespace tf {

// Turns SDL events into engine input: the left mouse button is finger 0, SDL finger events
// are further fingers (ids from 1), Escape/Backspace/Android back are the back key, F1 and
// the menu key the menu key; accelerometer readings become acceleration events; window size
// changes, minimise/restore and quit reach the
// Director and the Application. Typed text (while the dispatcher's text entry is on) and files
// dropped onto the window reach the dispatcher's text and drop events.
class SdlInput {
  public:
    // Window size in the units of mouse coordinates (SDL window coordinates).
    void setWindowSize(int width, int height);
    // Called with the new window size after the window was resized.
    void setResizeHandler(std::function<void(int, int)> handler) {
        m_onResize = std::move(handler);
    }

    void handleEvent(const SDL_Event& event);

    // Window coordinates (origin top-left, y down) to design points (origin bottom-left, y up,
    // `designWidth` across the window).
    static Vec2 windowToDesign(const Vec2& windowPoint, const Size& windowSize, float designWidth);
    static std::optional<EventKeyboard::KeyCode> keyCodeFor(int32_t sdlKeycode);

  private:
    Vec2 toDesign(float windowX, float windowY) const;
    int touchIdForFinger(int64_t fingerId);
    // Ends every touch in progress: a finger that left with the window must not stay down.
    void cancelTouches();

    Size m_windowSize{1.f, 1.f};
    std::function<void(int, int)> m_onResize;
    bool m_mouseDown = false;
    Vec2 m_mousePoint;
    // SDL finger id -> our touch id and last point.
    struct Finger {
        int id;
        Vec2 point;
    };
    std::map<int64_t, Finger> m_fingers;
};

}  // namespace tf
