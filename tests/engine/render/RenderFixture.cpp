/*
 * Builds and takes down the surroundings of a rendering test. SetUp creates the renderer, hands
 * the Director a bare pointer to it and then opens the picture folder. In between, a test draws
 * with drawFrame and checks the result through pixelAt and near.
 */
#include "engine/render/RenderFixture.h"

#include <cstdlib>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/FramePixels.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Node.h"

namespace tf::test {

void RenderFixture::SetUp() {
    // Whatever an earlier test left running goes first.
    Director::destroyInstance();
    m_renderer = Renderer::createOffscreen(kWidth, kHeight);
    ASSERT_NE(m_renderer, nullptr);
    m_renderer->setDesignSize(Size(kWidth, kHeight));
    Director::getInstance()->setRenderer(m_renderer.get());
    m_pictures = std::make_unique<PictureFolder>();
}

void RenderFixture::TearDown() {
    // Pending autoreleases go first, so that the references they hold are dropped before the
    // caches and the Director are destroyed.
    AutoreleasePool::getInstance().drain();
    TextureCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    AnimationCache::destroyInstance();
    BMFontConfiguration::purgeCache();
    Director::destroyInstance();
    m_pictures.reset();
    // The renderer goes last: the Director was given only a bare pointer to it, and must be gone
    // before that pointer dangles.
    m_renderer.reset();
}

void RenderFixture::drawFrame(Node* node, const Color4B& clear) {
    m_renderer->beginFrame(clear);
    // Without a node the frame is just the clear colour.
    if (node) node->visit(*m_renderer, AffineTransform::IDENTITY);
    m_renderer->endFrame();
}

Color4B RenderFixture::pixelAt(int x, int y) {
    FramePixels frame(*m_renderer);
    // Rows of the frame count down from the top, so design y 0 is row 63 and y 63 is row 0. This
    // holds only while the output is kHeight pixels high. The whole frame is read back on every
    // call.
    return frame.at(x, kHeight - 1 - y);
}

::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance) {
    const int diffs[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b,
                         actual.a - expected.a};
    for (int d : diffs) {
        if (std::abs(d) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
                   << int(actual.a) << ") is not within " << tolerance << " of (" << int(expected.r)
                   << ", " << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                   << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tf::test
