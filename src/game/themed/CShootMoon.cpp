/*
 * Runs a shooting game in which a tap sends a rocket up from the launch line towards a bouncing
 * moon. onEnter builds the playfield under m_holder, and update moves the moon and then looks for
 * hits. m_canShoot allows one rocket at a time: a shot clears it and a hit sets it again. A rocket
 * that hits nothing reaches the end of its own action chain, which ends the game and passes the
 * score on.
 */
#include "game/themed/CShootMoon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/circle/Audio.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullAdsHandler.h"
#include "game/modes/XingXing.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"

namespace {

constexpr int kPlateOrder = 10;
constexpr uint8_t kPlateOpacity = 180;
constexpr int kHitSounds = 14;
constexpr int kHitRepeats = 5;
constexpr float kRocketFrame = 0.2f;
constexpr float kHitFrame = 0.3f;
constexpr float kRocketRise = 0.85f;
constexpr float kMissWait = 1.f;
const tf::Color3B kYellow{255, 255, 0};

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

// `format` must hold exactly one int placeholder. The buffer takes 47 characters, and snprintf
// cuts off what exceeds them.
std::string numbered(const char* format, int n) {
    char name[48];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

CShootMoon::CShootMoon() {
    m_enableTouch = true;
}

CShootMoon* CShootMoon::create() {
    return tf::createWith(new CShootMoon(), [](CShootMoon* scene) { return scene->init(); });
}

CShootMoon::~CShootMoon() {
    // The scheduled callbacks capture this scene, so they must not outlive it.
    unscheduleAllCallbacks();
    FullAdsHandler::getInstance()->cleanFullCallbacks();
}

bool CShootMoon::init() {
    if (!CSceneEx::init()) return false;
    XingXing::showRandomPick(this, 100, "cai_18.png", "bk_t_95.png");
    // The playfield has its own parent, so onEnter can empty it without touching the scene's other
    // children.
    m_holder = tf::Node::create();
    addChild(m_holder);
    // Neither list may be empty, because the random picks take a remainder by its size.
    m_moonImages = {"2-2.png", "6-1.png", "12-1.png", "13-1.png", "defaultMoon.png"};
    m_hitAnimations = {"4-", "5-", "9-", "1-", "10-", "11-", "ani_1_"};
    return true;
}

// The closer the rocket is to the moon's centre, the more it earns. For a width of 120, a centred
// hit gives 12 and an offset of -30 gives (120 - 30) / 10 = 9; fractions are dropped and the
// result never falls below 0.
int CShootMoon::pointsFor(float moonWidth, float offset) {
    return std::max(0, static_cast<int>((moonWidth - std::fabs(offset)) / 10.f));
}

void CShootMoon::onEnter() {
    CSceneEx::onEnter();
    scheduleOnce([this](float dt) { onShowBanner(dt); }, 0.5f, "onShowBanner");
    // The observer captures this scene, so onExit has to remove it.
    tf::NotificationCenter::getInstance()->addObserver(
        this, [this](tf::Ref* sender) { resumeMusic(sender); }, "resumeMusic");
    Audio* audio = Audio::getInstance();
    audio->setMusicCanPlay(CSingleton<CMusicManager>::getInstance()->getIsEnablePlayMusic());
    if (audio->getMusicCanPlay())
        audio->playMusic(numbered("shootmoon/songPt%d.wav", tf::Random::random(1, 2)), true);

    m_score = 0;
    m_canShoot = true;
    m_isOver = false;
    // This also drops the old moon, label and rockets, so the rocket list is emptied with them and
    // the other two pointers are set anew below.
    m_holder->removeAllChildren();
    m_rockets.clear();
    const tf::Size win = winSize();

    tf::Sprite* background = zok_CreateSprite("maomiBg.jpg");
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    const tf::Size size = background->getContentSize();
    // The larger ratio covers the window in both directions. A 640 x 960 picture in a 480 x 800
    // window gives 0.75 and 0.83, so 0.83 is used; an empty size is skipped to avoid dividing by
    // zero.
    if (size.width > 0.f && size.height > 0.f)
        background->setScale(std::max(win.width / size.width, win.height / size.height));
    m_holder->addChild(background);

    m_moon = zok_CreateSprite("defaultMoon.png");
    // 240 is the middle of the 480-wide field whose right edge update uses for the bounce.
    m_moon->setPosition(240.f, win.height - m_moon->getContentSize().height);
    m_holder->addChild(m_moon);
    // update uses m_moon without a check, so it is scheduled only after the moon exists.
    scheduleUpdate();

    tf::LayerColor* line = tf::LayerColor::create({255, 255, 255, 255}, win.width, 3.f);
    line->setName("launchLine");
    line->setPosition(0.f, kLaunchLine * win.height);
    m_holder->addChild(line);

    tf::Sprite* plate = zok_CreateSprite("numberbg.png");
    plate->setPosition(win.width * 0.5f, win.height - plate->getContentSize().height);
    plate->setOpacity(kPlateOpacity);
    m_holder->addChild(plate, kPlateOrder);
    m_scoreLabel = tf::Label::createWithCharMap("fonts/num1.png", 17, 25, '"');
    // If the label cannot be made, the game goes on without a score display; _collision makes the
    // same check.
    if (m_scoreLabel) {
        m_scoreLabel->setName("score");
        m_scoreLabel->setAnchorPoint({0.5f, 0.5f});
        m_scoreLabel->setString("0");
        m_scoreLabel->setPosition(perVec2(0.5f, 0.5f, plate));
        plate->addChild(m_scoreLabel);
    }
    GameData::getInstance()->addPlayTimesOnce(kMode);
}

void CShootMoon::onShowBanner(float) {
    CPlatformDelegate::setBannerVisible(true);
}

void CShootMoon::resumeMusic(tf::Ref*) {
    Audio::getInstance()->resumeBackgroundMusic();
}

void CShootMoon::update(float dt) {
    const tf::Size win = winSize();
    const tf::Size moon = m_moon->getContentSize();
    tf::Vec2 at = m_moon->getPosition();
    at.x += static_cast<float>(m_dirX) * dt * static_cast<float>(m_speedX);
    at.y += m_dirY * dt * m_speedY;
    m_moon->setPosition(at);
    // The direction is set, not reversed, so a moon still outside the edge after one frame keeps
    // heading inwards instead of trembling there.
    if (at.x < moon.width / 2.f)
        m_dirX = 1;
    else if (at.x > 480.f - moon.width / 2.f)
        m_dirX = -1;
    if (at.y < moon.height / 2.f + kLaunchLine * win.height)
        m_dirY = 1.f;
    else if (at.y > win.height - moon.height / 2.f)
        m_dirY = -1.f;
    // Hits are tested after the move, against the moon's position in this frame.
    _collision();
}

bool CShootMoon::TouchBegin(tf::Touch* touch, tf::Event*) {
    if (!m_canShoot || m_isOver) return false;
    m_canShoot = false;
    // Each accepted shot makes the moon faster on both axes, whether it hits or not.
    m_speedX += kSpeedUpPerShot;
    m_speedY += static_cast<float>(kSpeedUpPerShot);
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    const tf::Size win = winSize();
    tf::Sprite* rocket = zok_CreateSprite("huojian1.png");
    rocket->setName("rocket");
    if (tf::Animate* flame = zok_CreateAni("huojian", 2, kRocketFrame, false))
        rocket->runAction(tf::RepeatForever::create(flame));
    rocket->setPosition(touch->getLocation().x, kLaunchLine * win.height);
    // This chain is the path of a miss. The rocket stays in m_rockets during the final wait, so a
    // moon drifting into it then still counts as a hit and removes it before the game ends.
    rocket->runAction(
        tf::Sequence::create(tf::MoveBy::create(kRocketSeconds, {0.f, kRocketRise * win.height}),
                             tf::CallFunc::create([] { zok_PlayEffect("shootmoon/haha1.wav"); }),
                             tf::DelayTime::create(kMissWait),
                             tf::CallFunc::create([this, rocket] { _onBulletMoveEnd(rocket); })));
    m_holder->addChild(rocket);
    // The list holds plain pointers while m_holder keeps the sprites alive, so a rocket has to
    // leave both together.
    m_rockets.push_back(rocket);
    return true;
}

void CShootMoon::_collision() {
    const tf::Rect moonBox = m_moon->getBoundingBox();
    // The index advances only past a rocket that missed; after an erase, the next rocket has
    // already moved into slot i.
    for (size_t i = 0; i < m_rockets.size();) {
        tf::Sprite* rocket = m_rockets[i];
        if (!rocket->getBoundingBox().intersectsRect(moonBox)) {
            ++i;
            continue;
        }
        const int points = pointsFor(m_moon->getContentSize().width,
                                     rocket->getPositionX() - m_moon->getPositionX());
        m_score += points;
        if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_score));
        if (tf::Label* floating = tf::Label::createWithCharMap("shootnum.png", 20, 24, '0')) {
            floating->setString(std::to_string(points));
            floating->setAnchorPoint({0.5f, 0.5f});
            // The number starts 50 below the moon's centre and rises 100, ending 50 above where
            // the moon was hit.
            floating->setPosition(m_moon->getPositionX(), m_moon->getPositionY() - 50.f);
            floating->setScale(2.f);
            floating->setColor(kYellow);
            floating->runAction(tf::Sequence::create(tf::MoveBy::create(1.5f, {0.f, 100.f}),
                                                     tf::RemoveSelf::create()));
            m_holder->addChild(floating);
        }
        // The entry goes first, so the list never holds a sprite that its parent has released.
        m_rockets.erase(m_rockets.begin() + static_cast<long>(i));
        rocket->removeFromParent();
        m_canShoot = true;
        zok_PlayEffect(numbered("shootmoon/hit%d.wav", tf::Random::random(1, kHitSounds)));
        const std::string& prefix =
            m_hitAnimations[static_cast<size_t>(tf::Random::lrand48()) % m_hitAnimations.size()];
        // Stopping the previous face also cancels its restore callback, which would otherwise cut
        // the new one short.
        m_moon->stopAllActions();
        if (tf::Animate* face = zok_CreateAni(prefix, 2, kHitFrame, false)) {
            m_moon->runAction(
                tf::Sequence::create(tf::Repeat::create(face, kHitRepeats),
                                     tf::CallFunc::create([this] { _onRestoreImage(); })));
        }
    }
}

// Picks a resting face at random, so the moon may look different from before the hit.
void CShootMoon::_onRestoreImage() {
    const std::string& image =
        m_moonImages[static_cast<size_t>(tf::Random::lrand48()) % m_moonImages.size()];
    m_moon->setSpriteFrame(zok_GetSpriteFrame(image));
}

void CShootMoon::_onBulletMoveEnd(tf::Node*) {
    if (m_isOver) return;
    // Set before the hand-off, so TouchBegin refuses further shots and a second call does nothing.
    m_isOver = true;
    ResultHandOff{kMode, "", "dayueliang", static_cast<float>(m_score), std::nullopt}.replace(this);
}

void CShootMoon::onExit() {
    tf::NotificationCenter::getInstance()->removeObserver(this, "resumeMusic");
    // The mode's own song ends with it; no later screen may bring it back.
    Audio::getInstance()->stopBackgroundMusic();
    CSceneEx::onExit();
    // A rocket's last callback captures this scene, so remaining rockets are removed before they
    // can end a game that has already been left.
    for (tf::Sprite* rocket : m_rockets) rocket->removeFromParent();
    m_rockets.clear();
    getEventDispatcher()->removeEventListenersForTarget(this);
    unscheduleUpdate();
}
