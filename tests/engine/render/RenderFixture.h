#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/PictureFolder.h"
#include "engine/render/Renderer.h"

namespace tf {
class Node;
}

namespace tf::test {

// A small offscreen renderer that is the Director's renderer for one test, one design point
// per pixel, and a picture folder searched first. Caches and the Director are cleared after
// each test so textures never outlive their renderer.
class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override;
    void TearDown() override;

    // Draws one frame of `node` (world space = the node's parent space) on `clear`.
    void drawFrame(Node* node, const Color4B& clear = Color4B::BLACK);
    // Pixel at design point (x, y), origin bottom-left like the scene.
    Color4B pixelAt(int x, int y);

    Renderer& renderer() { return *m_renderer; }
    PictureFolder& pictures() { return *m_pictures; }

  private:
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<PictureFolder> m_pictures;
};

// Channels within `tolerance` of each other (blending rounds differently from one path to
// another).
::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance = 3);

}  // namespace tf::test
