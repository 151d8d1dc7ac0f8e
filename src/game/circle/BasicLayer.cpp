/*
 * Gives a screen two nested areas to draw in, one as large as the window and one of fixed size in
 * its middle. Both are made in init, so the getters return null before it, and a subclass with its
 * own init has to run this one first.
 */
#include "game/circle/BasicLayer.h"

#include "engine/core/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/circle/BackgroundLayer.h"

namespace {

constexpr float kResolutionWidth = 320.f;
constexpr float kResolutionHeight = 480.f;

}  // namespace

BasicLayer* BasicLayer::create() {
    return tf::createWith(new BasicLayer(), [](BasicLayer* layer) { return layer->init(); });
}

bool BasicLayer::init() {
    if (!tf::Layer::init()) return false;
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_backgroundLayer = BackgroundLayer::create();
    m_resolutionLayer = BackgroundLayer::create();
    if (!m_backgroundLayer || !m_resolutionLayer) return false;
    m_backgroundLayer->setContentSize(win);
    addChild(m_backgroundLayer, -2);
    m_resolutionLayer->setColor4B({100, 100, 100, 0});
    m_resolutionLayer->setContentSize({kResolutionWidth, kResolutionHeight});
    // Half the spare space goes on either side: a 480 by 800 window puts the area at (80, 160).
    m_resolutionLayer->setPosition((win.width - kResolutionWidth) * 0.5f,
                                   (win.height - kResolutionHeight) * 0.5f);
    addChild(m_resolutionLayer, -1);
    return true;
}

void BasicLayer::addSheets(std::initializer_list<const char*> sheets) {
    auto* frames = tf::SpriteFrameCache::getInstance();
    for (const char* sheet : sheets) frames->addSpriteFramesWithFile(sheet);
}
