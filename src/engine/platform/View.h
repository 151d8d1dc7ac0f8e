#pragma once

#include "engine/core/Geometry.h"

namespace tf {

class Renderer;

// Where frames go: a desktop window or the offscreen surface of a headless run. The
// Application owns the one view of the program.
class View {
  public:
    virtual ~View() = default;

    virtual Renderer* getRenderer() const = 0;
    // Output size in pixels.
    virtual Size getFrameSize() const = 0;
    // Turns pending platform events into engine input; a no-op where there is no platform.
    virtual void pollEvents() = 0;
    // Blocks until the next frame is due (real-time pacing), turning platform events into input
    // as they arrive; headless runs never wait.
    virtual void waitForNextFrame() = 0;

    // Gives the Director and the renderer a new frame size: the design height follows the
    // frame's aspect ratio under the fixed-width policy.
    void applyFrameSize(const Size& pixels);
};

}  // namespace tf
