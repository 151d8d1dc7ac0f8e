/*
 * Assembles one game and steers it from start to end. It builds the play layer with either the
 * tips or the item bar, stacks the touch layer above the play layer and the bar above both.
 * Pausing halts the play layer and lays a menu on top, and resuming undoes this. The end of the
 * game stores the best count and replaces the scene, and from then on pausing is refused.
 */
#include "game/circle/GameLayer.h"

#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "game/circle/CircleLayer.h"
#include "game/circle/GameScene.h"
#include "game/circle/ItemLayer.h"
#include "game/circle/PauseLayer.h"
#include "game/circle/TipLayer.h"
#include "game/circle/TouchLayer.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"

namespace {

constexpr int kTouchOrder = 50;
constexpr int kBarOrder = 100;
constexpr int kPauseOrder = 101;

}  // namespace

GameLayer* GameLayer::create() {
    return tf::createWith(new GameLayer(), [](GameLayer* layer) { return layer->init(); });
}

bool GameLayer::init() {
    if (!BasicLayer::init()) return false;
    GameData* data = GameData::getInstance();
    // Both counters live in the shared game data, so they would carry over from the last game
    // without this reset.
    data->setCurStarNum(0);
    data->setCurPassCirclr(0);
    // The runner's look comes from the hero sheet, whichever screen started the game.
    addSheets({"language.plist", "img/items.plist", "img/circles.plist", "img/roles.plist"});

    // Just one of the two is made; the other pointer stays null, and the play layer is given both.
    if (data->getisInHelpLayer()) {
        m_tipLayer = TipLayer::create();
    } else {
        m_itemLayer = ItemLayer::create();
    }
    m_circleLayer = CircleLayer::create(m_itemLayer, m_tipLayer);
    if (!m_circleLayer || !(m_tipLayer || m_itemLayer)) return false;
    addChild(m_circleLayer);
    TouchLayer* touch = TouchLayer::create(m_circleLayer, m_tipLayer);
    if (!touch) return false;
    addChild(touch, kTouchOrder);
    if (m_tipLayer) {
        m_tipLayer->setCircleLayer(m_circleLayer);
        addChild(m_tipLayer, kBarOrder);
    } else {
        addChild(m_itemLayer, kBarOrder);
    }
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    // Larger than the window and centred on it: a window 700 wide gives a ground 1000 wide
    // starting at x = -150, so 150 points stick out on either side.
    tf::LayerColor* white =
        tf::LayerColor::create({255, 255, 255, 255}, win.width / 0.7f, win.height / 0.7f);
    white->setPosition((win.width - white->getContentSize().width) * 0.5f,
                       (win.height - white->getContentSize().height) * 0.5f);
    addChild(white, -1);
    return true;
}

void GameLayer::onEnter() {
    BasicLayer::onEnter();
    scheduleOnce([this](float dt) { onShowBanner(dt); }, 0.5f, "onShowBanner");
    GameData::getInstance()->addPlayTimesOnce(GameScene::kMode);
}

void GameLayer::onShowBanner(float) {
    CPlatformDelegate::setBannerVisible(true);
}

void GameLayer::gameOver() {
    // Later calls do nothing, so the error sound, the best count and the scene change happen once
    // per game.
    if (m_isGameOver) return;
    m_isGameOver = true;
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    GameData* data = GameData::getInstance();
    const int reached = data->getCurPassCirclr();
    // The home screen, the pause menu and the first circle show the best count.
    if (reached > data->getMaxPassCircle()) data->setMaxPassCircle(reached);
    const float count = static_cast<float>(reached);
    ResultHandOff{GameScene::kMode, getLocalString(m_modeKey), "Orbits_" + m_modeKey, count}
        .replace(getScene());
}

void GameLayer::pauseGame() {
    // The menu's name marks the paused state, so a second pause adds no second menu.
    if (m_isGameOver || getChildByName("pauseLayer")) return;
    operateAllSchedulerAndActions(m_circleLayer, 1);
    if (PauseLayer* pause = PauseLayer::create()) {
        pause->setName("pauseLayer");
        addChild(pause, kPauseOrder);
    }
}

void GameLayer::resumeGame() {
    operateAllSchedulerAndActions(m_circleLayer, 0);
    tf::Node* pause = getChildByName("pauseLayer");
    if (!pause) return;
    // The menu goes after the touch that closed it has been handled.
    pause->setVisible(false);
    // The zero delay puts the removal off to a later scheduler pass; until then the hidden menu is
    // still a child.
    scheduleOnce([this](float) { removeChildByName("pauseLayer"); }, 0.f, "closePause");
}
