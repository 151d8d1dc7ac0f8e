#pragma once

#include <chrono>
#include <optional>
#include <string>

typedef struct _XDisplay Display;

// A mouse on an X display through the XTest extension, the way xdotool clicks, but in this
// process, so the moment of each click is known to the microsecond.
class XClicker {
  public:
    using Time = std::chrono::steady_clock::time_point;

    // Connects to `display` (":7"); connected() tells whether it worked.
    explicit XClicker(const std::string& display);
    ~XClicker();
    XClicker(const XClicker&) = delete;
    XClicker& operator=(const XClicker&) = delete;

    bool connected() const { return m_display != nullptr; }
    // Finds the shown top-level window whose class instance is `instance` and remembers where
    // its inside starts on the screen; false when there is none yet.
    bool findWindow(const std::string& instance);
    // Moves the pointer onto the window's pixel (x, y), origin top left, and settles.
    void moveTo(int x, int y);
    // Presses and releases the left button where the pointer is; the moment the press was sent.
    Time click();

  private:
    Display* m_display = nullptr;
    int m_originX = 0;
    int m_originY = 0;
};
