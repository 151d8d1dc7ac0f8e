#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace tf {

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
    m_contentSize = Director::getInstance()->getVisibleSize();
    return true;
}

}  // namespace tf
