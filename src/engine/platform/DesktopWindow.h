#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SdlInput.h"
#include "engine/platform/View.h"

struct SDL_Window;
struct _SDL_Sensor;

namespace tf {

// The resizable desktop window: SDL events become engine input the moment they arrive, frames are
// paced to 60 Hz.
class DesktopWindow : public View {
  public:
    // Starts SDL's video, events, timers and audio (the dummy audio driver, with one log line,
    // when there is no sound device). False, with `error` saying why, when there is no display.
    static bool startPlatform(std::string& error);
    // Needs startPlatform() first. Null, with one log line, when the window cannot be opened.
    static std::unique_ptr<DesktopWindow> create(const std::string& title, int widthPixels,
                                                 int heightPixels);
    ~DesktopWindow() override;

    Renderer* getRenderer() const override { return m_renderer.get(); }
    Size getFrameSize() const override;
    void pollEvents() override;
    // Handles input as it arrives until the next frame is due.
    void waitForNextFrame() override;
    // When the frame being waited for is due, in SDL performance-counter ticks.
    uint64_t getNextFrameTicks() const { return m_nextFrameTicks; }

  private:
    DesktopWindow() = default;

    SDL_Window* m_window = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    SdlInput m_input;
    uint64_t m_nextFrameTicks = 0;
    std::vector<_SDL_Sensor*> m_sensors;
};

}  // namespace tf
