#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace tf {

Scene* Scene::create() {
    return createWith(new Scene(), [](Scene* scene) { return scene->init(); });
}

bool Scene::init() {
    if (!Node::init()) return false;
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
    m_contentSize = Director::getInstance()->getVisibleSize();
    return true;
}

}  // namespace tf
