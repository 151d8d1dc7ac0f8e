/*
 * Keeps a ring's size, colour, links and riders in step, and fills its rim with enemies and
 * pickups. Rim positions come from getContactPos in the ring's own space, where riders are placed
 * as children, so distances between them compare directly. Links to neighbours yield the contact
 * angles that placement keeps clear of, so a circle should be linked before addOthers runs. Riders
 * are both children and entries in a list, and clearSelfInfo undoes both along with the links
 * before reuse.
 */
#include "game/circle/Circle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "game/circle/CircleAction.h"
#include "game/circle/CircleLayer.h"
#include "game/circle/CircleManager.h"
#include "game/circle/Enemy.h"
#include "game/circle/GadSprite.h"
#include "game/circle/PowerSprite.h"
#include "game/circle/SolidCircle.h"
#include "game/data/GameData.h"
#include "game/ui/Tools.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kLabelOrder = 102;
constexpr int kRiderOrder = 99;
// Pickups draw above enemies (99) and below the number (102).
constexpr int kPickupOrder = 100;
constexpr float kLabelSize = 40.f;
const tf::Color3B kBlueLabel{92, 190, 229};
const tf::Color3B kOrange{247, 151, 70};
// Fixed enemies keep this far from the points where the circle touches its neighbours.
constexpr float kEnemyContactGap = 150.f;
constexpr float kPickupContactGap = 100.f;
// The retry loops of pickup placement give up after this many angles.
constexpr int kPickupTries = 40;

// Compares by address as plain sprites, which lets forgetRider try one pointer against three lists
// of different types. An item that is not in the list changes nothing.
template <class T>
void eraseFrom(std::vector<T*>& list, const tf::Sprite* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

std::string frameName(int radiusIndex) {
    char name[32];
    // Indices count from 0 and picture names from 1, so index 0 loads circle_1.png.
    std::snprintf(name, sizeof name, "circle_%d.png", radiusIndex + 1);
    return name;
}

float heroSpeed() {
    return GameData::getInstance()->getHeroSpeed();
}

// A signed speed: negative (clockwise the other way) half the time.
float randomSign(float speed) {
    return tf::Random::rand_0_1() > 0.5f ? -speed : speed;
}

}  // namespace

Circle* Circle::create(int radiusIndex, float radius) {
    return tf::createWith(new Circle(),
                          [&](Circle* circle) { return circle->initCircle(radiusIndex, radius); });
}

bool Circle::initCircle(int radiusIndex, float radius) {
    if (!initWithSpriteFrame(zok_GetSpriteFrame(frameName(radiusIndex)))) return false;
    m_solidCircle = SolidCircle::create();
    if (!m_solidCircle) return false;
    addChild(m_solidCircle);
    m_serialNumLabel = tf::Label::createWithTTF("", "fonts/jianti.ttf", kLabelSize);
    if (m_serialNumLabel) {
        m_serialNumLabel->setAnchorPoint({0.5f, 0.5f});
        m_serialNumLabel->setVisible(false);
        addChild(m_serialNumLabel, kLabelOrder);
    }
    m_radiusIndex = radiusIndex;
    m_radius = radius;
    dressPicture();
    // Has to come after the disc exists, because this class's setColor paints the disc without a
    // null check.
    setColor(kOrange);
    return true;
}

void Circle::dressPicture() {
    setSpriteFrame(zok_GetSpriteFrame(frameName(m_radiusIndex)));
    // The ring pictures are drawn 2R wide; a missing one still gets the right size.
    setContentSize({2.f * m_radius, 2.f * m_radius});
    const tf::Vec2 centre{m_radius, m_radius};
    m_solidCircle->setPosition(centre);
    if (m_serialNumLabel) m_serialNumLabel->setPosition(centre);
}

void Circle::updateRadius(int index, float radius) {
    m_radiusIndex = index;
    m_radius = radius;
    dressPicture();
    setColor({m_drawColor.r, m_drawColor.g, m_drawColor.b});
}

void Circle::toNextRadius(float index, float radius) {
    // Riders keep their place relative to the centre.
    const float grow = radius - m_radius;
    // The local centre shifts from (R, R) to the new (R, R), so riders are moved by the
    // difference. Growing from 80 to 100 takes a child at (160, 80) to (180, 100), still 80 to the
    // right of the centre. The disc and number are skipped because dressPicture has just centred
    // them.
    m_radiusIndex = static_cast<int>(index);
    m_radius = radius;
    dressPicture();
    for (tf::Node* child : getChildren()) {
        if (child == m_solidCircle || child == m_serialNumLabel) continue;
        child->setPosition(child->getPosition() + tf::Vec2{grow, grow});
    }
}

void Circle::setSerialNum(int serial, int shown) {
    m_serialNum = serial;
    if (m_serialNumLabel) m_serialNumLabel->setString(std::to_string(shown != 0 ? shown : serial));
}

void Circle::setSerialLabelVisible(bool visible) {
    if (m_serialNumLabel) m_serialNumLabel->setVisible(visible);
}

void Circle::setSolidCircleVisible(bool visible) {
    m_solidCircle->setVisible(visible);
}

void Circle::setSerialNumLabelBlue() {
    if (m_serialNumLabel) m_serialNumLabel->setColor(kBlueLabel);
}

void Circle::setColor(const tf::Color3B& color) {
    tf::Sprite::setColor(color);
    m_drawColor = {color.r, color.g, color.b, 255};
    m_solidCircle->setColor4B(m_drawColor);
}

// Records the link on both sides, which testHasConnect and clearSelfInfo rely on. The two halves
// below each write one side only and do not check for duplicates.
void Circle::connectMutual(Circle* other) {
    cononectNext(other);
    other->cononectPre(this);
}

void Circle::cononectNext(Circle* other) {
    m_nextCircles.push_back(other);
}

void Circle::cononectPre(Circle* other) {
    m_preCircles.push_back(other);
}

bool Circle::testHasConnect(const Circle* other) const {
    if (other == this) return false;
    return std::find(m_preCircles.begin(), m_preCircles.end(), other) != m_preCircles.end() ||
           std::find(m_nextCircles.begin(), m_nextCircles.end(), other) != m_nextCircles.end();
}

tf::Vec2 Circle::getContactPos(float radian) const {
    // With radius 100, angle 0 gives (200, 100) and pi/2 gives (100, 200), the top of the rim.
    return {m_radius + m_radius * std::cos(radian), m_radius + m_radius * std::sin(radian)};
}

float Circle::getNextCircleStartRadian(const Circle* a, const Circle* b) {
    const tf::Vec2 d = a->getPosition() - b->getPosition();
    float radian = std::atan2(d.y, d.x);
    // atan2 returns negative angles for the lower half: a circle straight below gives -pi/2, which
    // becomes 3pi/2. Both positions must be in the same parent's space.
    if (radian < 0.f) radian += 2.f * kPi;
    return radian;
}

std::vector<tf::Vec2> Circle::getPreAndNextPos() const {
    // With a missing or a second neighbour on either side the answer is empty, which addFixEnemy
    // and addGadSprite treat as a reason not to pick a random place.
    if (m_preCircles.size() != 1 || m_nextCircles.size() != 1) return {};
    return {getContactPos(getNextCircleStartRadian(m_preCircles[0], this)),
            getContactPos(getNextCircleStartRadian(m_nextCircles[0], this))};
}

// Null in gives null out. The walk ends at a circle without a next link, so the chain must not
// loop back on itself.
Circle* Circle::getLastNextCircle(Circle* circle) {
    while (circle && !circle->m_nextCircles.empty()) circle = circle->m_nextCircles.front();
    return circle;
}

void Circle::forgetRider(const tf::Sprite* rider) {
    eraseFrom(m_enemies, rider);
    eraseFrom(m_gadSprites, rider);
    eraseFrom(m_powerSprites, rider);
}

void Circle::clearSelfInfo() {
    // Neighbours drop their links first, while this circle's own lists still say who they are.
    // Both of a neighbour's lists are searched, so the direction of the link does not matter.
    for (Circle* neighbour : m_preCircles) {
        eraseFrom(neighbour->m_nextCircles, this);
        eraseFrom(neighbour->m_preCircles, this);
    }
    for (Circle* neighbour : m_nextCircles) {
        eraseFrom(neighbour->m_nextCircles, this);
        eraseFrom(neighbour->m_preCircles, this);
    }
    m_preCircles.clear();
    m_nextCircles.clear();
    // Actions are stopped before the rider leaves the tree, so a moving enemy does not carry its
    // old path along to its next use. The size and the circle manager are not reset here;
    // updateRadius sets a new size.
    auto retire = [](auto& riders) {
        for (CircleRider* rider : riders) {
            rider->stopAllActions();
            rider->setIsActive(false);
            rider->setVisible(false);
            rider->removeFromParent();
        }
        riders.clear();
    };
    retire(m_enemies);
    retire(m_gadSprites);
    retire(m_powerSprites);
    m_serialNum = -1;
    m_preStartRadian = 0.f;
    m_nextStartRadian = 0.f;
    m_isToUpCell = false;
    m_toBigCircle = nullptr;
    m_canUpdateSolidCicle = true;
    m_canCreateOtherConnectCircle = true;
    m_isActive = true;
    setColor(kOrange);
    if (m_serialNumLabel) {
        m_serialNumLabel->setColor(tf::Color3B::WHITE);
        m_serialNumLabel->setVisible(false);
    }
    m_solidCircle->reset();
    m_solidCircle->setVisible(true);
}

void Circle::addOthers() {
    // The circle with serial 0 stays empty, and without a manager there is nowhere to get riders
    // from.
    if (m_serialNum == 0 || !m_circleManager) return;
    const int reached = GameData::getInstance()->getCurPassCirclr();
    const float speed = heroSpeed();
    // One roll decides the enemies, tested from the rarest case down. From 31 circles on that
    // means 5% fast group, 15% three fixed, 20% one moving and 60% one fixed. With 11 or 12
    // reached, the moving cases are closed and their share falls to the single fixed enemy.
    const float r = tf::Random::rand_0_1();
    if (reached >= 31 && r > 0.95f) {
        const int count = m_radiusIndex > 1 ? 3 : 1;
        // With a hero speed of 100, three enemies get a base speed between 40 and 100, a single
        // one between 40 and 60.
        const float enemySpeed = 20.f * count * tf::Random::rand_0_1() + 0.4f * speed;
        addSpeedEnemy(false, randomSign(enemySpeed), count);
    } else if (reached >= 11 && r > 0.8f) {
        addFixEnemy(tf::Random::rand_0_1() > 0.6f, 3, -1.f);
    } else if (reached >= 13 && r > 0.6f) {
        addSpeedEnemy(false, randomSign(speed * (0.77f + 0.2f * tf::Random::rand_0_1())), 1);
    } else {
        addFixEnemy(tf::Random::rand_0_1() > 0.5f, 1, -1.f);
    }
    // Fixed enemies can find every spot too close to a contact point, so a larger circle with one
    // neighbour each way gets a second try. A moving enemy needs no clear spot, so from 6 circles
    // on this try fills the gap unless the speed is 0.
    if (m_enemies.empty() && m_radiusIndex >= 2 && m_preCircles.size() == 1 &&
        m_nextCircles.size() == 1) {
        if (reached >= 6)
            addSpeedEnemy(false, speed * (0.77f + 0.2f * tf::Random::rand_0_1()), 1);
        else
            addFixEnemy(tf::Random::rand_0_1() > 0.4f, 1, -1.f);
    }
    // The first roll gives a 2.5% chance from 6 circles on, the second picks the side of the rim.
    // This runs after the enemies are placed so that the search can avoid the fixed ones.
    const float a = tf::Random::rand_0_1();
    const float b = tf::Random::rand_0_1();
    if (reached >= 6 && a > 0.975f) addGadSprite(b > 0.5f);
}

void Circle::addFixEnemy(bool inside, int count, float radian) {
    const std::vector<tf::Vec2> contacts = getPreAndNextPos();
    // A random place needs both contact points to keep clear of; a given angle (the tutorial's
    // last circle, which has no next circle) is placed as it is.
    if ((contacts.empty() && radian < 0.f) || !m_circleManager) return;
    const float phi = radian < 0.f ? tf::Random::rand_0_1() * 2.f * kPi : radian;
    bool side = inside;
    for (int i = count; i >= 1; --i) {
        // Enemies sit a quarter turn apart, and even the last one is a quarter turn past phi: a
        // given angle of 0 with a count of 1 lands at pi/2, the top.
        const float a = phi + static_cast<float>(i) * kPi / 2.f;
        const tf::Vec2 p = getContactPos(a);
        // Two rim points are at most 2R apart, so with contact points known a radius under 75
        // leaves no place 150 away and nothing is added. With no contact points the spot counts as
        // clear.
        bool clear = true;
        for (const tf::Vec2& contact : contacts)
            clear = clear && p.distance(contact) >= kEnemyContactGap;
        if (!clear) continue;
        Enemy* enemy = m_circleManager->getOrCreateEnemy();
        enemy->setEnemy_Type(Enemy::kFixed);
        enemy->setIsRunInCircle(side);
        // At the bottom of the rim, 3pi/2, this gives -360, an unturned picture; at the top it
        // gives -180, upside down.
        enemy->setRotation(-(90.f + a * kDegreesPerRadian));
        enemy->setPosition(p);
        addChild(enemy, kRiderOrder);
        m_enemies.push_back(enemy);
        // Sides alternate between placed enemies only, since a skipped spot does not reach this
        // line.
        side = !side;
    }
}

void Circle::addSpeedEnemy(bool, float speed, int count) {
    // A speed of 0 would divide by zero in the lap time below. Otherwise the sign sets the
    // direction and the size sets the pace.
    if (!m_circleManager || speed == 0.f) return;
    const float phi = tf::Random::rand_0_1() * 2.f * kPi;
    const bool clockwise = speed >= 0.f;
    for (int i = count; i >= 1; --i) {
        Enemy* enemy = m_circleManager->getOrCreateEnemy();
        enemy->setEnemy_Type(Enemy::kMoving);
        enemy->setLineSpeed(speed);
        enemy->setIsRunInCircle(true);
        addChild(enemy, kRiderOrder);
        m_enemies.push_back(enemy);
        CircleConfig config{.centre = {m_radius, m_radius},
                            .radius = m_radius,
                            .startRadian = phi + static_cast<float>(i) * kPi / 2.f,
                            .correctAngle = 90.f,
                            .clockwise = clockwise};
        // Later indices run faster so that a group does not keep its spacing. At radius 100 and
        // speed 100 the times are about 6.28, 4.19 and 3.14 seconds for i of 1, 2 and 3.
        const float lap =
            2.f * kPi * m_radius / (std::fabs(speed) * (1.f + 0.5f * static_cast<float>(i - 1)));
        CircleAction* action = CircleAction::create(lap, config);
        enemy->runAction(action);
        // Applies the start of the path at once, after runAction has given the action its target,
        // so the enemy does not wait for the first tick to reach the rim.
        action->update(0.f);
    }
}

// Tries random angles until one is clear. On failure it returns false and leaves `radian`
// untouched, so callers must check the result before using it.
bool Circle::findPickupRadian(bool avoidContacts, float& radian) const {
    const std::vector<tf::Vec2> contacts = getPreAndNextPos();
    for (int attempt = 0; attempt < kPickupTries; ++attempt) {
        const float a = tf::Random::rand_0_1() * 2.f * kPi;
        const tf::Vec2 p = getContactPos(a);
        bool clear = true;
        if (avoidContacts) {
            for (const tf::Vec2& contact : contacts)
                clear = clear && p.distance(contact) >= kPickupContactGap;
        }
        // The gap is twice the other rider's width, so a 30-point enemy keeps pickups 60 points
        // away.
        auto keepsAway = [&](const tf::Sprite* other) {
            return p.distance(other->getPosition()) >= 2.f * other->getContentSize().width;
        };
        // Moving enemies are left out because their present position says nothing about where they
        // will be later.
        for (const Enemy* enemy : m_enemies)
            if (enemy->getEnemy_Type() == Enemy::kFixed) clear = clear && keepsAway(enemy);
        for (const PowerSprite* power : m_powerSprites) clear = clear && keepsAway(power);
        for (const GadSprite* gad : m_gadSprites) clear = clear && keepsAway(gad);
        if (clear) {
            radian = a;
            return true;
        }
    }
    tf::log("circle %d: no room for another pickup", m_serialNum);
    return false;
}

void Circle::addGadSprite(bool inside) {
    if (!m_circleManager || getPreAndNextPos().empty()) return;
    float a = 0.f;
    // The angle is found before a sprite is fetched, so a full rim costs nothing from the manager.
    if (!findPickupRadian(true, a)) return;
    GadSprite* gad = m_circleManager->getOrCreateGadSprite();
    gad->setIsRunInCircle(inside);
    gad->setPosition(getContactPos(a));
    gad->setRotation(-(a * kDegreesPerRadian + 90.f));
    addChild(gad, kPickupOrder);
    m_gadSprites.push_back(gad);
}

void Circle::addPowerSprite(bool inside) {
    if (!m_circleManager) return;
    float a = 0.f;
    // Unlike addGadSprite, this needs no neighbours and ignores contact points, so a power sprite
    // may lie right where two circles touch.
    if (!findPickupRadian(false, a)) return;
    PowerSprite* power = m_circleManager->getOrCreatePowerSprite();
    power->setIsRunInCircle(inside);
    power->setPosition(getContactPos(a));
    power->setRotation(-(a * kDegreesPerRadian + 90.f));
    addChild(power, kPickupOrder);
    m_powerSprites.push_back(power);
}
