/*
 * Provides the scene parts and life cycle that a small game plugs into. init builds the
 * background, an empty game layer and the score plate; once the entrance has finished, onRestart
 * is called for the game to fill the layer, and onExit empties it again. Touches go through one
 * listener to the virtual TouchBegin and TouchEnded, after the game has asked for it with
 * listenToTouches.
 */
#include "game/bridge/CGameBase.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullAdsHandler.h"
#include "game/ui/Tools.h"

namespace {

const char* const kBannerKey = "onShowBanner";
constexpr float kBannerDelay = 0.5f;
constexpr int kPlateOrder = 100;
const tf::Color3B kGrey{128, 128, 128};

}  // namespace

CGameBase::~CGameBase() {
    unscheduleAllCallbacks();
    stopAllActions();
    FullAdsHandler::getInstance()->cleanFullCallbacks();
}

bool CGameBase::init() {
    if (!CSceneEx::init()) return false;
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_background = tf::Sprite::create();
    m_background->setAnchorPoint({0.f, 0.f});
    m_background->setPosition(0.f, 0.f);
    m_background->setVisible(false);
    addChild(m_background);
    m_gameLayer = tf::Node::create();
    addChild(m_gameLayer);

    tf::Sprite* plate = zok_CreateSprite("numberbg.png");
    const tf::Size& plateSize = plate->getContentSize();
    plate->setPosition(win.width * 0.5f, win.height - plateSize.height);
    plate->setColor(kGrey);
    addChild(plate, kPlateOrder);
    // The character map starts at the double quote, code 34, so '0', code 48, is the glyph 14
    // places after the first.
    m_scoreLabel = tf::Label::createWithCharMap("fonts/num1.png", 17, 25, '"');
    if (m_scoreLabel) {
        m_scoreLabel->setAnchorPoint({0.5f, 0.5f});
        m_scoreLabel->setString("0");
        m_scoreLabel->setPosition(plateSize.width * 0.5f, plateSize.height * 0.5f);
        plate->addChild(m_scoreLabel);
    }
    return true;
}

void CGameBase::showBackground(const std::string& frame, bool stretch) {
    m_background->setSpriteFrame(zok_GetSpriteFrame(frame));
    m_background->setVisible(true);
    const tf::Size& size = m_background->getContentSize();
    // An empty size would mean dividing by zero below. Width and height get their own factors, so
    // the picture's proportions may change.
    if (!stretch || size.width <= 0.f || size.height <= 0.f) return;
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_background->setScale(win.width / size.width, win.height / size.height);
}

void CGameBase::showScore(int shown) {
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(shown));
}

void CGameBase::stopListeningToTouches() {
    if (m_touchListener) getEventDispatcher()->removeEventListener(m_touchListener);
    m_touchListener = nullptr;
}

void CGameBase::listenToTouches(bool swallow) {
    // A game may call this on each restart. Without dropping the old listener first, they would
    // pile up and one touch would be handled several times.
    stopListeningToTouches();
    m_touchListener = tf::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(swallow);
    m_touchListener->onTouchBegan = [this](tf::Touch* touch, tf::Event* event) {
        return TouchBegin(touch, event);
    };
    m_touchListener->onTouchEnded = [this](tf::Touch* touch, tf::Event* event) {
        TouchEnded(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void CGameBase::onEnter() {
    CSceneEx::onEnter();
    if (ShowBanner) {
        scheduleOnce([](float) { CPlatformDelegate::setBannerVisible(true); }, kBannerDelay,
                     kBannerKey);
    }
}

void CGameBase::onEnterTransitionDidFinish() {
    CSceneEx::onEnterTransitionDidFinish();
    onRestart();
}

void CGameBase::onRestart() {}

void CGameBase::onExit() {
    // Pointers a game keeps to nodes in this layer must not be used after this until onRestart has
    // set them again.
    m_gameLayer->removeAllChildren();
    CSceneEx::onExit();
}

void CGameBase::onkeyBack() {
    tf::Director::getInstance()->popScene();
}
