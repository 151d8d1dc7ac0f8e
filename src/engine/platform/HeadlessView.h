#pragma once

#include <memory>

#include "engine/platform/View.h"

namespace tf {

// The view of a headless run: no video subsystem, no sound device (SDL's dummy audio driver),
// frames drawn by the software renderer into an offscreen surface.
class HeadlessView : public View {
  public:
    // Null, with one log line, when SDL or the offscreen renderer cannot start.
    static std::unique_ptr<HeadlessView> create(int widthPixels, int heightPixels);
    ~HeadlessView() override;

    Renderer* getRenderer() const override { return m_renderer.get(); }
    Size getFrameSize() const override { return m_frameSize; }
    void pollEvents() override {}
    void waitForNextFrame() override {}

  private:
    HeadlessView() = default;

    std::unique_ptr<Renderer> m_renderer;
    Size m_frameSize;
};

}  // namespace tf
