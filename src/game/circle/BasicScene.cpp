#include "game/circle/BasicScene.h"

#include "game/circle/BasicLayer.h"

namespace {

template <class Visit>
void eachBasicLayer(tf::Node* node, const Visit& visit) {
    for (tf::Node* child : node->getChildren()) {
        if (auto* layer = dynamic_cast<BasicLayer*>(child)) visit(layer);
        eachBasicLayer(child, visit);
    }
}

}  // namespace

void BasicScene::onEnterBackground() {
    eachBasicLayer(this, [](BasicLayer* layer) { layer->onEnterBackground(); });
}

void BasicScene::onEnterForeground() {
    eachBasicLayer(this, [](BasicLayer* layer) { layer->onEnterForeground(); });
}
