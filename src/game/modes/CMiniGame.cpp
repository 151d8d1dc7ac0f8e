/*
 * Carries a mini-game from entering the screen to handing over its result. onEnter() either counts
 * a play or, when getGameOver() says the game has ended, swaps in the scene from createAgain().
 * handOffResult() sets the flag which that default test reads, so the two methods work as a pair.
 */
#include "game/modes/CMiniGame.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullAdsHandler.h"
#include "game/modes/XingXing.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"

namespace {

const char* const kBannerKey = "onShowBanner";
constexpr float kBannerDelay = 0.5f;
constexpr int kRandomPickOrder = 100;

}  // namespace

CMiniGame::CMiniGame(int playMode) : m_playMode(playMode) {
    m_enableTouch = true;
}

CMiniGame::~CMiniGame() {
    unscheduleAllCallbacks();
    stopAllActions();
    FullAdsHandler::getInstance()->cleanFullCallbacks();
}

void CMiniGame::onEnter() {
    CSceneEx::onEnter();
    scheduleOnce([this](float dt) { onShowBanner(dt); }, kBannerDelay, kBannerKey);
    if (!getGameOver()) {
        GameData::getInstance()->addPlayTimesOnce(m_playMode);
        return;
    }
    // The new scene is made before the old one is popped, so a null result leaves the stack as it
    // was. No member is used after popScene(), which may give up this scene.
    CMiniGame* again = createAgain();
    if (!again) return;
    tf::Director* director = tf::Director::getInstance();
    director->popScene();
    director->pushScene(again);
}

void CMiniGame::onExit() {
    // Leaving within the first half second cancels the pending banner; the next onEnter()
    // schedules it anew.
    unschedule(kBannerKey);
    CSceneEx::onExit();
}

void CMiniGame::onShowBanner(float) {
    CPlatformDelegate::setBannerVisible(true);
}

void CMiniGame::showRandomPick(const std::string& image1, const std::string& image2,
                               const std::string& image3) {
    XingXing::showRandomPick(this, kRandomPickOrder, image1, image2, image3);
}

tf::LayerColor* CMiniGame::addTouchCover(int order) {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    tf::LayerColor* cover = tf::LayerColor::create({0, 0, 0, 0}, win.width, win.height);
    auto* listener = tf::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and together with swallowing this keeps it from listeners
    // behind the cover.
    listener->onTouchBegan = [](tf::Touch*, tf::Event*) { return true; };
    cover->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, cover);
    addChild(cover, order);
    return cover;
}

void CMiniGame::handOffResult(const Result& result) {
    // Set before the hand-off starts, so a return to this scene in the meantime already finds the
    // game ended.
    m_resultRequested = true;
    if (result.errorSound) CSingleton<CMusicManager>::getInstance()->doPlayError("");
    ResultHandOff{m_playMode, result.subText, result.recordKey, static_cast<float>(result.score),
                  std::nullopt}
        .replace(this);
}
