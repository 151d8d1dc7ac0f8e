/*
 * Builds a short picture overlay for games started by a random pick and hangs it on the caller's
 * scene. showRandomPick checks the flag in GameData, has addBackLayer build the pictures as one
 * tree, then gives that tree a timer that removes it. The layer stays invisible throughout, so
 * adding it changes nothing on the screen. The XingXing node itself keeps no state for this,
 * because both steps are static.
 */
#include "game/modes/XingXing.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/ui/Tools.h"

XingXing* XingXing::create() {
    return tf::createWith(new XingXing(), [](XingXing* layer) { return layer->init(); });
}

tf::Scene* XingXing::createScene() {
    tf::Scene* scene = tf::Scene::create();
    XingXing* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

tf::LayerColor* XingXing::addBackLayer(const std::string& image1, const std::string& image2,
                                       const std::string& image3) {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    tf::LayerColor* layer = tf::LayerColor::create({0, 0, 0, 0}, win.width, win.height);
    if (!layer) return nullptr;
    // With the anchor point honoured, the middle anchor and the half-window position centre the
    // layer over the window.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(win.width * 0.5f, win.height * 0.5f);
    layer->setVisible(false);

    tf::Sprite* frame = zok_CreateSprite("suijikuang.png");
    frame->setPosition(perVec2(0.5f, 0.75f, layer));
    layer->addChild(frame);

    tf::Sprite* first = zok_CreateSprite(image1);
    first->setPosition(frame->getPosition());
    first->setOpacity(0);
    layer->addChild(first);

    tf::Sprite* second = zok_CreateSprite(image2);
    second->setPosition(first->getPosition());
    layer->addChild(second);

    if (!image3.empty()) {
        tf::Sprite* third = zok_CreateSprite(image3);
        const tf::Size& size = second->getContentSize();
        // This position is in the second picture's own space: 50 points past its right edge, level
        // with its top.
        third->setPosition(size.width + 50.f, size.height);
        second->addChild(third);
    }
    return layer;
}

void XingXing::showRandomPick(tf::Node* scene, int order, const std::string& image1,
                              const std::string& image2, const std::string& image3) {
    // The flag is tested first, so an ordinary game builds no nodes here.
    if (!GameData::getInstance()->getSuiJi()) return;
    tf::LayerColor* layer = addBackLayer(image1, image2, image3);
    if (!layer) return;
    scene->addChild(layer, order);
    layer->runAction(
        tf::Sequence::create(tf::DelayTime::create(1.f), tf::RemoveSelf::create(), nullptr));
}
