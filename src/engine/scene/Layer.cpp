/*
 * Makes a node the size of the visible area; init() reads that size once, so later changes do not
 * resize the layer.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace tf {

Layer* Layer::create() {
    return createWith(new Layer(), [](Layer* layer) { return layer->init(); });
}

bool Layer::init() {
    if (!Node::init()) return false;
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
    m_contentSize = Director::getInstance()->getVisibleSize();
    return true;
}

}  // namespace tf
