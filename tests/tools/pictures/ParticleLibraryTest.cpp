/*
 * Checks particle effects on their way from text to a running system. Malformed text must be
 * refused with its file and line, a parsed effect written by ParticleLibrary::plist must load in
 * the engine, and the effects in the resource folder are simulated for four seconds. The tests
 * that load through the engine share a fixture, which installs an offscreen renderer first and
 * takes the engine singletons down afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "pictures/Canvas.h"
#include "pictures/ImageCodec.h"
#include "pictures/ParticleLibrary.h"
#include "support/TempFolder.h"

namespace {

using assetgen::ParticleLibrary;

TEST(ParticleLibrary, MalformedLinesAreReportedWithTheirLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"speed = 3\n", "fx.txt:1"},                                       // before any effect
        {"[a.plist]\ntexture = t.png\nspeedy = 3\n", "fx.txt:3"},          // unknown key
        {"[a.plist]\ntexture = t.png\nspeed = fast\n", "fx.txt:3"},        // not a number
        {"[a.plist]\ntexture = t.png\nstartColor = 1 1 1\n", "fx.txt:3"},  // three channels
        {"[a.plist]\ntexture = t.png\nnot a pair\n", "fx.txt:3"},
        {"[a.plist]\nspeed = 3\n", "fx.txt:1"},  // no texture
    };
    for (const Case& c : cases) {
        ParticleLibrary library;
        std::string error;
        EXPECT_FALSE(library.parse(c.text, "fx.txt", error)) << c.text;
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " gave " << error;
    }
}

class ParticleReadBack : public ::testing::Test {
  protected:
    // A failed assertion here makes gtest skip the test body, so no test runs without a renderer.
    void SetUp() override {
        m_renderer = tf::Renderer::createOffscreen(32, 32);
        ASSERT_NE(m_renderer, nullptr);
        tf::Director::getInstance()->setRenderer(m_renderer.get());
        // Saved because the tests replace the search paths and TearDown leaves FileUtils alive;
        // without restoring them, later tests would look in the wrong folder.
        m_searchPaths = tf::FileUtils::getInstance()->getSearchPaths();
    }
    // The order matters: the pool is drained while the texture cache, Director and renderer still
    // exist, so released objects can let go of their textures. The renderer goes last because the
    // Director was handed a plain pointer to it.
    void TearDown() override {
        tf::AutoreleasePool::getInstance().drain();
        tf::TextureCache::destroyInstance();
        tf::Director::destroyInstance();
        tf::FileUtils::getInstance()->setSearchPaths(m_searchPaths);
        m_renderer.reset();
    }

    // Owned here; the Director gets only the raw pointer.
    std::unique_ptr<tf::Renderer> m_renderer;
    std::vector<std::string> m_searchPaths;
};

// The engine reads the written file: the values given, neutral defaults for the rest, and
// the texture from the embedded copy alone.
TEST_F(ParticleReadBack, WrittenEffectLoadsWithItsEmbeddedTexture) {
    ParticleLibrary library;
    std::string error;
    ASSERT_TRUE(
        library.parse("[fx/burst.plist]\n"
                      "texture = dot.png\n"
                      "duration = 0.1\n"
                      "maxParticles = 200\n"
                      "particleLifespan = 0.5\n"
                      "gravityy = -300\n"
                      "startColor = 1 0.5 0.25 1\n"
                      "blendFuncDestination = 1\n",
                      "fx.txt", error))
        << error;
    assetgen::Canvas dot(8, 8);
    dot.fill(assetgen::Paint::solid({255, 255, 255, 255}));
    const std::vector<uint8_t> png = assetgen::ImageCodec::png(dot);
    tftest::TempFolder folder;
    // No dot.png beside the file: the picture can only come from the embedded data.
    folder.write("fx/burst.plist", ParticleLibrary::plist(library.effects()[0], "dot.png", png));
    // The temporary folder becomes the only search path, so a dot.png elsewhere cannot stand in
    // for the embedded one.
    tf::FileUtils::getInstance()->setSearchPaths({folder.path()});

    tf::ParticleSystem* fx = tf::ParticleSystem::create("fx/burst.plist");
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->getTexture(), nullptr);
    // Eight is the width of the canvas painted above, which shows that the embedded bytes were
    // decoded.
    EXPECT_EQ(fx->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(fx->getTotalParticles(), 200);
    EXPECT_FLOAT_EQ(fx->getDuration(), 0.1f);
    EXPECT_FLOAT_EQ(fx->getGravity().y, -300.f);
    EXPECT_FLOAT_EQ(fx->getStartColor().g, 0.5f);
    EXPECT_FLOAT_EQ(fx->getEndColor().a, 0.f);  // default: particles fade out
    EXPECT_FLOAT_EQ(fx->getSpeed(), 100.f);     // default kept
}

// Every effect the game ships, as generated: a burst must actually throw a crowd of
// particles and then end (the game removes finished effects); an endless one keeps a
// steady crowd on screen.
TEST_F(ParticleReadBack, ShippedEffectsBurstOrFlowVisibly) {
    const std::string res = TILEFALL_TEST_RES_DIR;
    tf::FileUtils::getInstance()->setSearchPaths({res + "/"});
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(res)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".plist") continue;
        // Drops the folder and the separator after it: with res "/r", "/r/fx/a.plist" becomes
        // "fx/a.plist", which the search path can resolve. This needs res to have no trailing
        // slash.
        const std::string relative = path.substr(res.size() + 1);
        tf::ValueMap d = tf::FileUtils::getInstance()->getValueMapFromFile(relative);
        if (d.find("maxParticles") == d.end()) continue;  // a sprite sheet or data
        tf::ParticleSystem* fx = tf::ParticleSystem::create(relative);
        ASSERT_NE(fx, nullptr) << relative;
        EXPECT_NE(fx->getTexture(), nullptr) << relative;
        int most = 0;
        // 240 steps of 1/60 s simulate four seconds, so a burst, particles included, has to be
        // over within that time.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            fx->update(1.f / 60);
            // The peak is kept because a burst has no particles left by the last frame.
            most = std::max(most, fx->getParticleCount());
        }
        EXPECT_GE(most, 10) << relative << " shows too few particles";
        // A negative duration marks an endless effect; zero or more is a burst.
        if (fx->getDuration() >= 0) {
            EXPECT_TRUE(fx->isFinished()) << relative << " is a burst that never ends";
        } else {
            EXPECT_GT(fx->getParticleCount(), 10) << relative;
        }
        ++checked;
    }
    // Without this, an empty resource folder would pass with nothing checked.
    EXPECT_GT(checked, 0) << "no particle files under " << res;
}

}  // namespace
