#pragma once

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace tftest {

// A fresh headless Director for each test: no renderer, a fixed step of a quarter second (so
// timings add up exactly), and everything torn down afterwards.
class DirectorFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.25f;

    void SetUp() override {
        tf::Director::destroyInstance();
        tf::AutoreleasePool::getInstance().drain();
        director()->setFixedDeltaTime(kStep);
    }
    void TearDown() override {
        tf::Director::destroyInstance();
        tf::AutoreleasePool::getInstance().drain();
    }

    static tf::Director* director() { return tf::Director::getInstance(); }
    static tf::Scheduler* scheduler() { return director()->getScheduler(); }
    static tf::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) director()->mainLoop();
    }

    // Runs a new scene and lets it enter; the entering frame advances no clock of its own,
    // since the scene and its nodes were paused until then.
    static tf::Scene* runScene() {
        tf::Scene* scene = tf::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop();
        return scene;
    }
};

}  // namespace tftest
