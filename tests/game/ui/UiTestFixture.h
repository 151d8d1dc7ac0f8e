#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/HeadlessView.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "support/TempFolder.h"

// A headless Director drawing into a 480 x 800 offscreen renderer, the generated resources
// (English texts) searched after a folder of the test's own pictures, a fresh store, and a
// running scene. Touches go through the engine's dispatcher as from a finger.
class UiTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.05f;

    void SetUp() override {
        tf::Director::destroyInstance();
        tf::AutoreleasePool::getInstance().drain();
        m_view = tf::HeadlessView::create(480, 800);
        ASSERT_TRUE(m_view);
        director()->setRenderer(m_view->getRenderer());
        m_view->applyFrameSize(m_view->getFrameSize());
        director()->setFixedDeltaTime(kFrame);

        tf::FileUtils* files = tf::FileUtils::getInstance();
        m_savedPaths = files->getSearchPaths();
        m_savedWritable = files->getWritablePath();
        const std::string res = std::string(TILEFALL_TEST_RES_DIR) + "/";
        files->setSearchPaths({m_pictures.path(), res, res + "english/"});
        files->setWritablePath(m_data.path());
        tf::UserDefault::destroyInstance();

        scene = tf::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop();
    }

    void TearDown() override {
        tf::Director::destroyInstance();
        tf::AutoreleasePool::getInstance().drain();
        m_view.reset();
        tf::UserDefault::destroyInstance();
        tf::FileUtils* files = tf::FileUtils::getInstance();
        files->setSearchPaths(m_savedPaths);
        files->setWritablePath(m_savedWritable);
    }

    static tf::Director* director() { return tf::Director::getInstance(); }
    static tf::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) director()->mainLoop();
    }
    static void down(float x, float y) { dispatcher()->handleTouchBegan(0, {x, y}); }
    static void move(float x, float y) { dispatcher()->handleTouchMoved(0, {x, y}); }
    static void up(float x, float y) { dispatcher()->handleTouchEnded(0, {x, y}); }
    static void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }

    // A picture of the test's own, `colourAt(x, y)` from the top-left corner.
    template <class F>
    void writePng(const std::string& name, int width, int height, F colourAt) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < height; ++y) {
            auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < width; ++x) {
                const tf::Color4B c = colourAt(x, y);
                uint8_t* p = row + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
        EXPECT_EQ(IMG_SavePNG(surface, (m_pictures.path() + name).c_str()), 0);
        SDL_FreeSurface(surface);
    }
    void writeSolidPng(const std::string& name, int width, int height, tf::Color4B colour) {
        writePng(name, width, height, [colour](int, int) { return colour; });
    }

    // Draws a frame and reads back pixel (x, y) from the window's top-left corner. With
    // TILEFALL_SHOT_DIR set the frame is also saved there as `shot` for a person to look at.
    tf::Color4B pixelAt(int x, int y, const std::string& shot = "") {
        frames(1);
        tf::Renderer* renderer = director()->getRenderer();
        if (const char* dir = std::getenv("TILEFALL_SHOT_DIR"); dir && !shot.empty()) {
            renderer->saveScreenshot(std::string(dir) + "/" + shot);
        }
        return renderer->readPixels().getPixel(x, y);
    }

    const std::string& dataPath() const { return m_data.path(); }

    tf::Scene* scene = nullptr;

  private:
    tftest::TempFolder m_pictures;
    tftest::TempFolder m_data;
    std::unique_ptr<tf::HeadlessView> m_view;
    std::vector<std::string> m_savedPaths;
    std::string m_savedWritable;
};
