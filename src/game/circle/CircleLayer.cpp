/*
 * Runs a round: the hero laps one circle, a tap takes it to a linked circle or to the other side
 * of the rim, and each frame tests what it touches. init builds the track and starts the first
 * lap; jumpHero then changes the current circle, restarts the lap, scrolls the layer and has the
 * manager extend the track. The tests look only at m_heroCircle, its neighbours and its riders.
 * Once m_isOver is set, taps and collisions no longer do anything to the hero.
 */
#include "game/circle/CircleLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "game/circle/Circle.h"
#include "game/circle/CircleAction.h"
#include "game/circle/CircleManager.h"
#include "game/circle/Enemy.h"
#include "game/circle/GadSprite.h"
#include "game/circle/GameLayer.h"
#include "game/circle/Hero.h"
#include "game/circle/ItemLayer.h"
#include "game/circle/ObjectManager.h"
#include "game/circle/PowerSprite.h"
#include "game/circle/SolidCircle.h"
#include "game/circle/TipLayer.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kFirstRadiusIndex = 3;
constexpr int kManagerOrder = 2;
constexpr int kHeroOrder = 99;
constexpr int kRunAction = 28;
constexpr int kScrollAction = 29;
constexpr float kPickupFade = 0.05f;

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

// A taken pickup fades out and goes back to its pool.
void takeAway(CircleRider* item) {
    // Inactive at once, so the next frame cannot take it again during the fade. It keeps its
    // parent until the fade ends, and the manager's pool hands out only riders without one.
    item->setIsActive(false);
    item->runAction(
        tf::Sequence::create(tf::FadeOut::create(kPickupFade), tf::CallFunc::create([item] {
                                 item->setVisible(false);
                                 item->removeFromParent();
                             })));
}

}  // namespace

CircleLayer* CircleLayer::create(ItemLayer* itemLayer, TipLayer* tipLayer) {
    return tf::createWith(new CircleLayer(), [&](CircleLayer* layer) {
        layer->m_itemLayer = itemLayer;
        layer->m_tipLayer = tipLayer;
        return layer->init();
    });
}

bool CircleLayer::init() {
    if (!BasicLayer::init()) return false;
    GameData* data = GameData::getInstance();
    m_isHelp = data->getisInHelpLayer();
    data->setReviveNums(0);
    ObjectManager::getInstance()->removeCircleParent();

    m_hero = Hero::create(data->getHeroSpeed(), -kPi / 2.f, false);
    m_circleManager = CircleManager::create(this);
    if (!m_hero || !m_circleManager) return false;
    addChild(m_circleManager, kManagerOrder);
    Circle* first = m_circleManager->createNextCircle(nullptr, kFirstRadiusIndex);
    if (!first) return false;
    m_heroCircle = first;
    const tf::Size win = winSize();
    if (m_isHelp) {
        first->setPosition(win.width * 0.5f, win.height * 0.3f);
        m_canTestHelpColision = true;
        schedule([this](float dt) { helpUpdate(dt); }, "helpUpdate");
    } else {
        m_circleManager->createRandomCircles(first);
        SolidCircle* disc = first->getSolidCircle();
        disc->setRadius(first->getRadius() - 50.f);
        // jumpHero starts a disc only where this flag is on and counts a circle only if its disc
        // is not yet passed, so coming back to the first circle does neither.
        first->setCanUpdateSolidCicle(false);
        disc->setHavePassed(true);
        first->setSerialNum(0, data->getMaxPassCircle());
        first->setSerialNumLabelBlue();
        first->setSerialLabelVisible(true);
        first->setSolidCircleVisible(false);
        m_tapTip = createSp("#youxijiemian_4.png");
        m_tapTip->setName("tapTip");
        m_tapTip->setPosition(perVec2(0.5f, 0.2f));
        addChild(m_tapTip, 1);
        scheduleUpdate();
    }
    // Needs the circle in its final place, because the lap copies the centre.
    runHeroOn(first, m_hero->getStartRadian());
    addChild(m_hero, kHeroOrder);
    return true;
}

// Replaces the lap in progress with one that begins at startRadian. Lap time is rim length over
// speed, so the hero is equally fast on small and large circles: radius 100 at speed 200 gives 628
// / 200 = 3.14 seconds. The floor of 1 keeps a zero speed from dividing by zero.
void CircleLayer::runHeroOn(Circle* circle, float startRadian) {
    const CircleConfig config{.centre = circle->getPosition(),
                              .radius = circle->getRadius(),
                              .startRadian = startRadian,
                              .correctAngle = m_hero->getCorrectAngel(),
                              .clockwise = m_hero->getIsMoveByClockwise()};
    const float lap = 2.f * kPi * circle->getRadius() / std::max(1.f, m_hero->getMoveSpeed());
    m_hero->stopActionByTag(kRunAction);
    CircleAction* run = CircleAction::create(lap, config);
    run->setTag(kRunAction);
    m_hero->runAction(run);
    // On the rim at once, not one frame later.
    run->update(0.f);
}

void CircleLayer::update(float) {
    testCollsion();
}

void CircleLayer::helpUpdate(float) {
    if (m_canTestHelpColision) testHelpCollsion();
}

void CircleLayer::forgetCircle(const Circle* circle) {
    m_circles.erase(std::remove(m_circles.begin(), m_circles.end(), circle), m_circles.end());
}

// Riders are placed from the lower left corner of their circle's box, while a circle's position is
// its centre, hence the step back by r. A circle at (300, 500) with radius 80 and a rider at (160,
// 80) give (380, 500), the rightmost point of the rim.
tf::Vec2 CircleLayer::riderPosition(const Circle* circle, const tf::Node* rider) {
    const float r = circle->getRadius();
    return circle->getPosition() - tf::Vec2{r, r} + rider->getPosition();
}

void CircleLayer::jumpHero() {
    if (m_tapTip) {
        m_tapTip->removeFromParent();
        m_tapTip = nullptr;
    }
    if (m_isOver) return;
    if (Circle* next = jumpToNextCircle()) {
        Circle* left = m_heroCircle;
        const float startRadian = Circle::getNextCircleStartRadian(left, next);
        m_heroCircle = next;
        // Touching circles turn like meshing gears: anticlockwise over the top of one heads left,
        // and at the bottom of the circle above, heading left is clockwise. This comes before
        // runHeroOn, which reads the direction.
        m_hero->setIsMoveByClockwise(!m_hero->getIsMoveByClockwise());
        runHeroOn(next, startRadian);
        // The tutorial scrolls too, or its second circle's enemy stays above the screen.
        moveHeroCircleToCeneter();
        // createHelpNextCircle turns this flag off on its circle, so no random circles grow from
        // it in the tutorial.
        Circle* last = Circle::getLastNextCircle(next);
        if (last && last->getCanCreateOtherConnectCircle())
            m_circleManager->createRandomCircles(last);
        SolidCircle* disc = next->getSolidCircle();
        // Only the first landing scores. The serial given at creation is replaced by the running
        // count: after 9 counted circles the next new one becomes 10, whichever branch it lies on,
        // and updateCirclesColor below sees that 10.
        if (!disc->getHavePassed()) {
            const int count = m_circleManager->getMaxCircleSerialNum() + 1;
            m_circleManager->setMaxCircleSerialNum(count);
            GameData::getInstance()->setCurPassCirclr(count);
            next->setSerialNum(count, 0);
            disc->setHavePassed(true);
            if (!m_isHelp) {
                next->setSerialLabelVisible(true);
                next->setSolidCircleVisible(true);
            }
        }
        if (next->getCanUpdateSolidCicle()) disc->setCanUpdateRadius(true);
        if (left != next) left->getSolidCircle()->setCanUpdateRadius(false);
        m_circleManager->updateCirclesColor(next);
    } else {
        m_hero->setIsRunInCircle(!m_hero->getIsRunInCircle());
    }
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
}

// Returns null when the hero is outside or no linked circle is near, and jumpHero then switches
// sides instead. Nearness is the distance to the neighbour's rim: with radius 80, a hero 95 from
// its centre is 15 away and crosses, one at 100 is 20 away and does not. Next circles win over
// previous ones.
Circle* CircleLayer::jumpToNextCircle() {
    if (!m_hero->getIsRunInCircle()) return nullptr;
    const tf::Vec2 at = m_hero->getPosition();
    auto near = [&](Circle* c) {
        return at.distance(c->getPosition()) - c->getRadius() < kCrossWindow;
    };
    for (Circle* next : m_heroCircle->getNextCircles()) {
        if (near(next)) {
            next->setIsToUpCell(true);
            return next;
        }
    }
    for (Circle* pre : m_heroCircle->getPreCircles()) {
        if (near(pre)) {
            pre->setIsToUpCell(false);
            return pre;
        }
    }
    return nullptr;
}

void CircleLayer::moveHeroCircleToCeneter() {
    // A stopped scroll does not reach the callback that clears m_isMoving. The new scroll takes
    // over the flag and starts from wherever the layer is now.
    if (m_isMoving) stopActionByTag(kScrollAction);
    const tf::Size win = winSize();
    const tf::Vec2 centre = convertToNodeSpace({win.width * 0.5f, win.height * 0.5f});
    const tf::Vec2 shift = centre - m_heroCircle->getPosition();
    m_moveTarget = getPosition() + shift;
    m_isMoving = true;
    // The time follows the distance, so a shift of 200 points takes 0.5 seconds.
    tf::Action* scroll = tf::Sequence::create(
        tf::EaseRate<tf::RateCurve::Out>::create(
            tf::MoveTo::create(shift.length() / kScrollSpeed, m_moveTarget), 2.f),
        tf::CallFunc::create([this] { m_isMoving = false; }));
    scroll->setTag(kScrollAction);
    runAction(scroll);
}

bool CircleLayer::sameSide(bool riderInside) const {
    return riderInside == m_hero->getIsRunInCircle();
}

bool CircleLayer::headInNeighbour() const {
    const float height = m_hero->getContentSize().height;
    const float anchorY = m_hero->getAnchorPoint().y;
    // Share of the sprite's height between the anchor and the head's edge; a vertical flip swaps
    // the two edges.
    const float f = m_hero->isFlippedY() ? anchorY : 1.f - anchorY;
    // Undoes the rotation set by CircleAction::update: rotation 0 with correction 90 gives -pi/2,
    // the lowest point. The head is then put f * height beyond the rim on that line.
    const float radian = -(m_hero->getRotation() + m_hero->getCorrectAngel()) * kPi / 180.f;
    const tf::Vec2 head =
        m_heroCircle->getPosition() +
        tf::Vec2{std::cos(radian), std::sin(radian)} * (m_heroCircle->getRadius() + f * height);
    auto inside = [&](const std::vector<Circle*>& circles) {
        return std::any_of(circles.begin(), circles.end(), [&](const Circle* c) {
            return head.distance(c->getPosition()) < c->getRadius();
        });
    };
    return inside(m_heroCircle->getNextCircles()) || inside(m_heroCircle->getPreCircles());
}

// A death returns at once, so a pickup touched in the same frame is not taken. A shield skips both
// deadly tests but still lets the hero collect things.
void CircleLayer::testCollsion() {
    if (m_isOver) return;
    const bool shielded = m_hero->getIsInGadMode();
    if (!shielded && !m_hero->getIsRunInCircle() && headInNeighbour()) {
        gameOver(kHeadReason);
        return;
    }
    const tf::Vec2 at = m_hero->getPosition();
    if (!shielded) {
        const std::vector<Enemy*>& enemies = m_heroCircle->getEnemies();
        for (auto it = enemies.rbegin(); it != enemies.rend(); ++it) {
            Enemy* enemy = *it;
            if (!sameSide(enemy->getIsRunInCircle()) || !enemy->isVisible()) continue;
            // Measured from the hero's position without its size: an enemy 40 wide hits at less
            // than 20 points.
            if (riderPosition(m_heroCircle, enemy).distance(at) <
                enemy->getContentSize().width * 0.5f) {
                gameOver(kEnemyReason);
                return;
            }
        }
    }
    takePickups();
}

void CircleLayer::takePickups() {
    const tf::Vec2 at = m_hero->getPosition();
    auto reached = [&](const CircleRider* item) {
        return item->getIsActive() && sameSide(item->getIsRunInCircle()) &&
               riderPosition(m_heroCircle, item).distance(at) < item->getContentSize().width * 0.5f;
    };
    // A copy, since the loop calls forgetRider on the same circle, which may change its list.
    const std::vector<GadSprite*> shields = m_heroCircle->getGadSprites();
    for (GadSprite* gad : shields) {
        if (!reached(gad)) continue;
        takeAway(gad);
        m_heroCircle->forgetRider(gad);
        m_hero->setIsInGadMode(true, Hero::kGadSeconds);
    }
    const std::vector<PowerSprite*> powers = m_heroCircle->getPowerSprites();
    for (PowerSprite* power : powers) {
        if (!reached(power)) continue;
        takeAway(power);
        m_heroCircle->forgetRider(power);
        // createCirclesShape5 sets this target. The pickup is used up even if the target is
        // absent, inactive or already at the last radius; only a real growth raises the counter.
        Circle* target = m_heroCircle->getToBigCircle();
        if (!target || !target->getIsActive()) continue;
        const int index = target->getRadiusIndex() + 1;
        if (index >= CircleManager::kRadiusCount) continue;
        target->toNextRadius(static_cast<float>(index), CircleManager::kRadii[index]);
        if (!m_itemLayer) continue;
        m_itemLayer->setPowerSpNum(m_itemLayer->getPowerSpNum() + 1);
        m_itemLayer->updateCurPowerLabel();
        if (m_itemLayer->getPowerSpNum() >= ItemLayer::kPowerGoal) m_itemLayer->hidePowerBg();
    }
}

void CircleLayer::testHelpCollsion() {
    if (!m_tipLayer || m_hero->getIsInGadMode() || m_tipLayer->getIsTipMoveing()) return;
    const tf::Vec2 at = m_hero->getPosition();
    bool advance = false;
    const int step = m_tipLayer->getTipStep();
    if (step == 2 && m_hero->getIsRunInCircle()) {
        for (const Circle* next : m_heroCircle->getNextCircles())
            advance = advance || at.distance(next->getPosition()) < next->getRadius() + 1.f;
    } else if (step == 3) {
        // The track has no stars: the tip moves on once the runner has landed on the second
        // circle and run clear of the contact point.
        const std::vector<Circle*>& pre = m_heroCircle->getPreCircles();
        advance =
            !pre.empty() && at.distance(pre.front()->getPosition()) - pre.front()->getRadius() >
                                2.f * m_hero->getContentSize().width;
    } else if (step == 4) {
        // Reacts well before contact: under 60 points for an enemy 40 wide, where testCollsion
        // would count a hit under 20.
        for (const Enemy* enemy : m_heroCircle->getEnemies()) {
            advance =
                advance || (enemy->isVisible() && riderPosition(m_heroCircle, enemy).distance(at) <
                                                      1.5f * enemy->getContentSize().width);
        }
    }
    if (!advance) return;
    // The test switches itself off here, so one event moves the tips on by one step. It stays off
    // until setCanTestHelpColision(true) is called.
    m_tipLayer->nextStep();
    m_hero->pause();
    m_canTestHelpColision = false;
    m_tipLayer->setCanContinueNextStep(true);
}

// Ends the round once; in the tutorial or without a parent it does nothing. The explosion is
// optional, so a failed load does not hold up the end. GameLayer is told last, when the hero is
// already paused and hidden.
void CircleLayer::gameOver(int) {
    if (m_isOver || !getParent() || m_isHelp) return;
    m_isOver = true;
    if (tf::ParticleSystem* explosion =
            tf::ParticleSystem::create("particle/particle_explode.plist")) {
        explosion->setName("waterPatricle");
        explosion->setAutoRemoveOnFinish(true);
        explosion->setPosition(m_hero->getPosition());
        explosion->setDisplayFrame(m_hero->getSpriteFrame());
        addChild(explosion, -1);
    }
    m_hero->pause();
    m_hero->setVisible(false);
    if (auto* game = dynamic_cast<GameLayer*>(getParent())) game->gameOver();
}
