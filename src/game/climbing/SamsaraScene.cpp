/*
 * Runs a dodging round in which a hero crosses or leaps beside a centre line while a block manager
 * feeds blocks into a separate layer. initView builds the scene, but the update loop starts only
 * with the first touch, which also hides the two tips. Each update then tests for a hit, raises
 * the speed, counts the score and advances the blocks, in that order. A hit leads through gameOver
 * to shakeBlocks, which passes the score on to the result once the shake has ended. The hero's
 * active flag is the shared switch: once it is cleared, update and jumpHero return at once.
 */
#include "game/climbing/SamsaraScene.h"

#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/climbing/Block.h"
#include "game/climbing/BlockManager.h"
#include "game/climbing/Hero1.h"
#include "game/modes/XingXing.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"

namespace {

const char* const kBestKey = "lunhui_bestLength";
// These orders stack the scene: blocks at 99, the hero at 100 and the centre line at 101, so the
// hero passes behind the line when it crosses.
constexpr int kRandomPickOrder = 10000;
constexpr int kPlateOrder = 150;
constexpr int kTipOrder = 100;
constexpr int kBlockLayerOrder = 99;
constexpr int kHeroOrder = 100;
constexpr int kLineOrder = 101;
// The shake after the explosion: the layer swings by these shares of 1.5 % of the height.
constexpr float kShake[] = {2.f, -2.f, 1.3f, -0.6f};
constexpr float kResultDelay = 0.5f;

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

}  // namespace

SamsaraScene::SamsaraScene() : CMiniGame(kMode) {}

SamsaraScene* SamsaraScene::create() {
    return tf::createWith(new SamsaraScene(), [](SamsaraScene* scene) { return scene->init(); });
}

// Success hangs on m_hero alone. That also covers the early returns in initView, because a missing
// block manager or block layer leaves before the hero is created.
bool SamsaraScene::init() {
    if (!CMiniGame::init()) return false;
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("paokuRes.plist");
    XingXing::showRandomPick(this, kRandomPickOrder, "cai_24.png", "bk_t_101.png", "");
    initData();
    initListener();
    initView();
    return m_hero != nullptr;
}

void SamsaraScene::initData() {
    m_bestLength = tf::UserDefault::getInstance()->getIntegerForKey(kBestKey, 0);
    m_curLength = 0;
    m_isGameOver = false;
}

void SamsaraScene::initListener() {
    m_enableTouch = true;
}

void SamsaraScene::initView() {
    const tf::Size win = winSize();
    tf::Sprite* plate = zok_CreateSprite("pksetBtn.png");
    plate->setPosition(win.width / 2.f, win.height - plate->getContentSize().height / 2.f);
    addChild(plate, kPlateOrder);
    m_scoreLabel = zokUILabel::create("pknum1.png", 20, 30, '0');
    if (m_scoreLabel) {
        m_scoreLabel->setString("0");
        m_scoreLabel->setColor({212, 63, 58});
        m_scoreLabel->setPosition(plate->getPosition());
        addChild(m_scoreLabel, kPlateOrder);
    }

    auto tip = [&](const char* card, const char* text, float x) {
        tf::Sprite* sprite = zok_CreateTipPanel(card, text);
        sprite->setPosition(x, 0.7f * win.height);
        addChild(sprite, kTipOrder);
        return sprite;
    };
    m_leftTip = tip("ts_bg_3.png", "tsn_t_10.png", win.width / 4.f);
    m_rightTip = tip("ts_bg_4.png", "tsn_t_11.png", 3.f * win.width / 4.f);

    m_blockManager = BlockManager::create();
    m_blockLayer = tf::Layer::create();
    if (!m_blockManager || !m_blockLayer) return;
    m_blockManager->setBlockLayer(m_blockLayer);
    addChild(m_blockManager, kTipOrder);
    addChild(m_blockLayer, kBlockLayerOrder);

    m_hero = Hero1::create({20.f, 20.f}, BlockManager::getRandomColor());
    if (!m_hero) return;
    m_hero->setPosition(win.width / 2.f, 0.4f * win.height);
    m_hero->setPrePosition(m_hero->getPosition());
    // The hero starts on the right, so a first tap on the right half leaps and one on the left
    // half crosses.
    m_hero->setLeft(false);
    addChild(m_hero, kHeroOrder);

    // The centre line is a Block used as scenery. It is not handed to the block manager, so
    // testColision does not check the hero against it.
    if (Block* line =
            Block::create({0.01f * win.width, win.height}, BlockManager::getRandomColor())) {
        line->setAnchorPoint({0.5f, 0.5f});
        line->setPosition(win.width / 2.f, win.height / 2.f);
        addChild(line, kLineOrder);
    }
    if (tf::Scale9Sprite* background = zok_CreateScale9Sprite("paokubg.png", win)) {
        background->setPosition(win.width / 2.f, win.height / 2.f);
        addChild(background, -1);
    }
}

CMiniGame* SamsaraScene::createAgain() const {
    return create();
}

// The tips double as the "not started" flag: while they show, a tap both moves the hero and
// schedules update, and later taps only move the hero. A touch exactly on the middle counts as
// right.
bool SamsaraScene::TouchBegin(tf::Touch* touch, tf::Event*) {
    jumpHero(touch->getLocation().x < winSize().width / 2.f);
    if (m_leftTip->isVisible()) {
        m_leftTip->setVisible(false);
        m_rightTip->setVisible(false);
        scheduleUpdate();
    }
    return true;
}

// A tap during a leap is dropped without a sound, even one that asks to cross.
void SamsaraScene::jumpHero(bool left) {
    if (!m_hero->getIsActive() || m_hero->getIsJumping()) return;
    if (left == m_hero->isLeft()) {
        m_hero->jump(m_jumpTime, left);
    } else {
        m_hero->setLeft(left);
    }
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
}

void SamsaraScene::update(float dt) {
    if (!m_hero->getIsActive()) return;
    testColision();
    // testColision may just have ended the round, and a finished round must not gain speed or
    // score.
    if (!m_hero->getIsActive()) return;
    updateBlockSpeed(dt);
    m_lengthTimer += dt;
    if (m_lengthTimer > 0.5f) {
        updateLength();
        m_lengthTimer = 0.f;
    }
    m_blockManager->update(dt);
}

// Speeds are negative, so magnitudes are compared. From -200 at -15 per second the limit of -800
// is reached after about 40 seconds; from then on speed, interval and leap time stay fixed.
void SamsaraScene::updateBlockSpeed(float dt) {
    if (std::fabs(m_blockSpeed) >= std::fabs(m_blockSpeedMax)) return;
    m_blockSpeed += m_blockAccel * dt;
    // Faster blocks come more often, and the leap gets shorter to match.
    m_spawnInterval = std::fabs((std::fabs(0.43f * m_blockSpeed) + 65.f) / m_blockSpeed);
    // The leap takes three quarters of the spawn interval. At speed -200 the interval is (86 + 65)
    // / 200 = 0.755 s and the leap 0.57 s; at -800 they are 0.51 s and 0.38 s.
    m_jumpTime = 0.75f * m_spawnInterval;
    m_blockManager->setBlockSpeed(m_blockSpeed);
    m_blockManager->setCreateBlockInterVal(m_spawnInterval);
}

void SamsaraScene::updateLength() {
    ++m_curLength;
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_curLength));
}

void SamsaraScene::testColision() {
    const tf::Rect hero = m_hero->getBoundingBox();
    const tf::Vec2 layer = m_blockLayer->getPosition();
    for (Block* block : m_blockManager->getActiveBlocksVec()) {
        if (!block->getParent() || block->isLeft() != m_hero->isLeft()) continue;
        tf::Rect box = block->getBoundingBox();
        // The block's box is relative to the block layer, while the hero is a child of the scene,
        // so the layer's offset is added before the two are compared.
        box.origin = box.origin + layer;
        if (box.intersectsRect(hero)) {
            gameOver();
            return;
        }
    }
}

void SamsaraScene::setBestLength(int length) {
    m_bestLength = length;
    tf::UserDefault::getInstance()->setIntegerForKey(kBestKey, length);
}

// Clearing the active flag is what halts play, as update stays scheduled and merely returns early.
// The stored best changes only when it is beaten, not when it is equalled.
void SamsaraScene::gameOver() {
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    m_hero->pause();
    m_hero->setIsActive(false);
    m_hero->setVisible(false);
    m_isGameOver = true;
    if (m_curLength > m_bestLength) setBestLength(m_curLength);
    if (tf::ParticleSystem* explosion = tf::ParticleSystem::create("particle_explode.plist")) {
        const tf::Color3B c = m_hero->getColor();
        const tf::Color4F colour(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f);
        explosion->setStartColor(colour);
        explosion->setEndColor(colour);
        explosion->setPosition(m_hero->getPosition());
        explosion->setAutoRemoveOnFinish(true);
        addChild(explosion, kHeroOrder);
    }
    shakeBlocks();
}

// Calls itself through the CallFunc at the end of each swing, with m_shakeStep marking the place
// in kShake. On a screen 1000 high the first swing is 0.015 * 1000 * 2 = 30 points in 0.06 s; time
// and distance both scale with the share, so every swing has the same speed.
void SamsaraScene::shakeBlocks() {
    if (m_shakeStep < static_cast<int>(std::size(kShake))) {
        const float f = kShake[m_shakeStep++];
        m_blockLayer->runAction(tf::Sequence::create(
            tf::MoveBy::create(0.03f * std::fabs(f), {0.f, 0.015f * winSize().height * f}),
            tf::CallFunc::create([this] { shakeBlocks(); }), nullptr));
        return;
    }
    m_shakeStep = 0;
    scheduleOnce(
        [this](float) {
            ResultHandOff{kMode, "", "lunui", static_cast<float>(m_curLength), std::nullopt}
                .replace(this);
        },
        kResultDelay, "SamsaraScene.result");
}
