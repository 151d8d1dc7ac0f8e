#pragma once

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/RenderFixture.h"
#include "engine/scene/Scene.h"

namespace tf::test {

// A running scene at 60 frames a second on the fixture's renderer, and a finger to touch it.
class UiFixture : public RenderFixture {
  protected:
    static constexpr float kStep = 1.f / 60.f;

    void SetUp() override {
        RenderFixture::SetUp();
        Director::getInstance()->setFixedDeltaTime(kStep);
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene);
        Director::getInstance()->mainLoop();
    }
    Scene* scene() { return m_scene; }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop();
    }
    static EventDispatcher* touches() { return Director::getInstance()->getEventDispatcher(); }
    // Down at `from`, `steps` moves of `step` with a frame after each, then up where it ended.
    static void swipe(Vec2 from, Vec2 step, int steps) {
        touches()->handleTouchBegan(0, from);
        for (int i = 0; i < steps; ++i) {
            from += step;
            touches()->handleTouchMoved(0, from);
            frames(1);
        }
        touches()->handleTouchEnded(0, from);
    }
    static void tap(Vec2 at) {
        touches()->handleTouchBegan(0, at);
        frames(1);
        touches()->handleTouchEnded(0, at);
    }

  private:
    Scene* m_scene = nullptr;
};

}  // namespace tf::test
