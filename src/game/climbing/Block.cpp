/*
 * Builds a block from one stretched image, whose size and colour can be changed later for another
 * use.
 */
#include "game/climbing/Block.h"

#include "engine/resources/SpriteFrameCache.h"

Block* Block::create(const tf::Size& size, const tf::Color3B& colour) {
    return tf::createWith(new Block(),
                          [&](Block* block) { return block->initBlock(size, colour); });
}

bool Block::initBlock(const tf::Size& size, const tf::Color3B& colour) {
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("paokuRes.plist");
    if (!initWithSpriteFrameName("lunhui_hero.png", tf::Rect(1.f, 1.f, 18.f, 18.f))) return false;
    initData();
    updateSizeAndColor(size, colour);
    return true;
}

void Block::initData() {
    m_isActive = true;
    m_isLeft = true;
}

void Block::updateSizeAndColor(const tf::Size& size, const tf::Color3B& colour) {
    setContentSize(size);
    setColor(colour);
}

bool Block::isOutofScreen() const {
    // The bounding box is in the parent's coordinates, so the parent's own height is added: a top
    // edge at 700 in a layer at -701 gives -1, which is out, while exactly 0 still counts as
    // inside.
    const float parentY = getParent() ? getParent()->getPositionY() : 0.f;
    return getBoundingBox().getMaxY() + parentY < 0.f;
}

void Block::setLeft(bool left) {
    m_isLeft = left;
    setAnchorPoint(left ? tf::Vec2(1.f, 0.f) : tf::Vec2(0.f, 0.f));
}
