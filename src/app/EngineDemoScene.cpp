/*
 * Builds the picture once in init; after that only the marker changes, through moveMarkerTo, which
 * the touch callbacks call. The touch callbacks hold a bare pointer to the scene, so they must not
 * outlive it; they are registered against the scene itself. The key callback captures nothing and
 * goes straight to the director.
 */
#include "app/EngineDemoScene.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace tf::app {

namespace {

constexpr float kMarkerSide = 40.f;
constexpr int kColumns = 4;

}  // namespace

EngineDemoScene* EngineDemoScene::create() {
    auto* scene = new EngineDemoScene();
    if (!scene->init()) {
        // A scene whose init failed has not been handed to the pool yet, so a plain delete is
        // right here and would be wrong after autorelease.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool EngineDemoScene::init() {
    if (!Scene::init()) return false;
    const Size size = getContentSize();

    LayerColor* background = LayerColor::create(Color4B(40, 44, 52, 255));
    background->setName("background");
    addChild(background);

    // One row of tiles across the middle, the second one black as in the game.
    const float tileWidth = size.width / kColumns;
    const float tileHeight = size.height / 4.f;
    // With a width of 480 each column is 120 wide and each tile 118, starting at x = 1, 121, 241
    // and 361, which leaves a gap of 2 between neighbours.
    for (int column = 0; column < kColumns; ++column) {
        Color4B color = column == 1 ? Color4B::BLACK : Color4B::WHITE;
        LayerColor* tile = LayerColor::create(color, tileWidth - 2.f, tileHeight);
        tile->setName("tile" + std::to_string(column));
        tile->setPosition(column * tileWidth + 1.f, (size.height - tileHeight) / 2.f);
        addChild(tile);
    }

    // A label that cannot be made costs the title, not the scene.
    if (Label* title = Label::createWithSystemFont("Tilefall", "sans", 48.f)) {
        title->setName("title");
        title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        title->setPosition(size.width / 2.f, size.height - 80.f);
        addChild(title, 1);
    }

    // Must be set before the first moveMarkerTo and before the listeners exist, as both use it
    // without a null check.
    m_marker = LayerColor::create(Color4B(230, 80, 60, 255), kMarkerSide, kMarkerSide);
    m_marker->setName("marker");
    addChild(m_marker, 2);
    moveMarkerTo(Vec2(size.width / 2.f, size.height / 4.f));

    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](Touch* touch, Event*) {
        moveMarkerTo(touch->getLocation());
        // True claims the touch; otherwise its moves would not be reported to onTouchMoved.
        return true;
    };
    touches->onTouchMoved = [this](Touch* touch, Event*) { moveMarkerTo(touch->getLocation()); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_BACK) Director::getInstance()->end();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void EngineDemoScene::moveMarkerTo(const Vec2& point) {
    // Layers sit by their bottom-left corner: centre the square on the point.
    m_marker->setPosition(point.x - kMarkerSide / 2.f, point.y - kMarkerSide / 2.f);
}

}  // namespace tf::app
