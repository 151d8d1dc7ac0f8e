/*
 * Builds the track ahead of the hero and supplies the riders on it. Random circles are hung one on
 * another until the track leaves the screen, and now and then a fixed layout is built instead. A
 * new circle comes from takeCircle, then gets its place, its links and an entry in the parent
 * layer's list, which the spacing test reads. Riders come from pools that take back those fallen
 * below the screen. m_createCircleColor is shared state: a change of colour also reaches circles
 * made later.
 */
#include "game/circle/CircleManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/circle/Circle.h"
#include "game/circle/CircleLayer.h"
#include "game/circle/Enemy.h"
#include "game/circle/GadSprite.h"
#include "game/circle/ItemLayer.h"
#include "game/circle/ObjectManager.h"
#include "game/circle/PowerSprite.h"
#include "game/circle/SolidCircle.h"
#include "game/data/GameData.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A new circle that finds no free place after this many angles is given up.
constexpr int kPlaceTries = 60;
constexpr int kPaletteSize = 10;
const tf::Color3B kPalette[kPaletteSize] = {
    {247, 151, 70},  {20, 151, 70}, {247, 151, 170}, {147, 151, 70}, {207, 251, 70},
    {187, 101, 170}, {47, 191, 20}, {237, 51, 50},   {87, 98, 170},  {149, 152, 202}};

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

}  // namespace

const tf::Color3B& CircleManager::paletteColor(int index) {
    // Clamped at both ends: 12 gives the last colour, -1 the first.
    return kPalette[std::clamp(index, 0, kPaletteSize - 1)];
}

CircleManager* CircleManager::create(CircleLayer* parentLayer) {
    return tf::createWith(new CircleManager(), [parentLayer](CircleManager* manager) {
        manager->m_parentLayer = parentLayer;
        return manager->init();
    });
}

int CircleManager::getNextCircleRandius() {
    // A draw of exactly 1 would give kRadiusCount, one past the last radius; the min turns it into
    // the last index.
    return std::min(kRadiusCount - 1, static_cast<int>(tf::Random::rand_0_1() * kRadiusCount));
}

float CircleManager::getNextRadian() {
    // Stays 0.1 short of 0 and pi. The sine is then positive throughout, so the next circle's
    // centre is higher than the previous one's.
    return 0.1f + tf::Random::rand_0_1() * (kPi - 0.2f);
}

// Puts the centres one sum of radii apart, so the rims just touch: radii 80 and 120 at pi/2 give a
// centre 200 points straight above. prev must already hold its new contact angle.
tf::Vec2 CircleManager::getNextCirclePos(const Circle* prev, const Circle* next) const {
    const float distance = prev->getRadius() + next->getRadius();
    const float radian = prev->getNextStartRadian();
    return prev->getPosition() + tf::Vec2{std::cos(radian), std::sin(radian)} * distance;
}

// radiusIndex must be a valid index into kRadii, as it is not checked here. The result may be
// null, and the caller still has to place it, list it and add it to the layer.
Circle* CircleManager::takeCircle(int radiusIndex) {
    Circle* circle = ObjectManager::getInstance()->getOrCreateCircle(
        radiusIndex, kRadii[radiusIndex], m_parentLayer);
    if (circle) circle->setCircleManager(this);
    return circle;
}

// Compares rim to rim: centres 300 apart with radii 100 and 120 leave a gap of 80. Linked circles
// are skipped because they touch, with a gap of 0, and would otherwise fail the test.
bool CircleManager::canPlaceThisCircle(const Circle* circle) const {
    const std::vector<Circle*>& circles = m_parentLayer->getCircles();
    if (circles.size() < 2) return true;
    for (const Circle* other : circles) {
        if (other == circle || circle->testHasConnect(other)) continue;
        const float gap = circle->getPosition().distance(other->getPosition()) -
                          circle->getRadius() - other->getRadius();
        if (gap < kMinGap) return false;
    }
    return true;
}

// Tries one random angle per attempt and returns the first circle that fits, or null after
// kPlaceTries failures. Without prev the circle goes to the middle of the screen and the caller
// may move it.
Circle* CircleManager::createNextCircle(Circle* prev, int radiusIndex) {
    radiusIndex = std::clamp(radiusIndex, 0, kRadiusCount - 1);
    const tf::Size win = winSize();
    for (int attempt = 0; attempt < kPlaceTries; ++attempt) {
        Circle* circle = takeCircle(radiusIndex);
        if (!circle) return nullptr;
        circle->setSerialNum(prev ? prev->getSerialNum() + 1 : 0, 0);
        circle->setColor(m_createCircleColor);
        circle->setPosition(win.width * 0.5f, win.height * 0.5f);
        if (prev) {
            const float radian = getNextRadian();
            prev->setNextStartRadian(radian);
            // The same contact point seen from the new circle lies on the opposite side: pi/2 on
            // prev becomes -pi/2 here.
            circle->setPreStartRadian(radian - kPi);
            circle->setPosition(getNextCirclePos(prev, circle));
            // Linked before the spacing test, which would otherwise reject the circle for touching
            // prev.
            circle->cononectPre(prev);
        }
        if (!canPlaceThisCircle(circle)) {
            // The rejected circle is cleared and made inactive before the next attempt takes
            // another. cononectNext and addOthers are called on prev only for a circle that fits.
            circle->clearSelfInfo();
            circle->setIsActive(false);
            circle->setVisible(false);
            continue;
        }
        if (prev) {
            prev->cononectNext(circle);
            prev->addOthers();
        }
        m_parentLayer->getCircles().push_back(circle);
        m_parentLayer->addChild(circle);
        return circle;
    }
    tf::log("no free place for a circle above circle %d", prev ? prev->getSerialNum() : -1);
    return nullptr;
}

// A circle still counts as on screen while its box reaches into a margin as wide as the last
// radius, so the track is built somewhat beyond the visible edge. Null counts as out, which ends
// the growth.
bool CircleManager::isCircleOutScreen(const Circle* circle) const {
    if (!circle) return true;
    const tf::Size win = winSize();
    const float margin = kRadii[kRadiusCount - 1];
    tf::Rect box = circle->getBoundingBox();
    // The box is in the layer's space; adding the layer's position accounts for the scroll.
    box.origin = box.origin + m_parentLayer->getPosition();
    const tf::Rect screen{-margin, -margin, win.width + 2.f * margin, win.height + 2.f * margin};
    return !box.intersectsRect(screen);
}

// Extends the track from the given circle until it is off screen, a special layout has been built
// or no place is found. The count of random circles is a member and carries over from one call to
// the next.
void CircleManager::createRandomCircles(Circle* from) {
    // At least 1, because it is the divisor of a remainder below.
    const int interval = std::max(1, GameData::getInstance()->getInterValSpecialNum());
    while (true) {
        const int radiusIndex = getNextCircleRandius();
        if (!from || isCircleOutScreen(from)) return;
        // Both conditions must hold: with an interval of 5, a count already past the minimum at 7
        // waits until 10.
        if (m_createNormalCircleNums >= kRandomBeforeSpecial &&
            m_createNormalCircleNums % interval == 0) {
            createSpecialCircles(from);
            m_createNormalCircleNums = 0;
            return;
        }
        Circle* next = createNextCircle(from, radiusIndex);
        if (!next) return;
        next->setColor(m_createCircleColor);
        ++m_createNormalCircleNums;
        from = next;
    }
}

void CircleManager::createSpecialCircles(Circle* from) {
    // A draw of 0.6 gives 3.4, cut to 3, less 1 is 2, the third shape. A draw of exactly 1 would
    // give 4, which the clamp below brings back to 3.
    const int k = static_cast<int>(tf::Random::rand_0_1() * 4.f + 1.f) - 1;
    // Must match the radius index of the first circle in each layout, or that circle would not
    // touch the one below it.
    static constexpr int kFirstRadius[4] = {0, 1, 3, 4};
    const int shape = std::clamp(k, 0, 3);
    const float up = from->getRadius() + kRadii[kFirstRadius[shape]];
    const tf::Vec2 base = from->getPosition() + tf::Vec2{0.f, up};
    switch (shape) {
        case 0:
            createCirclesShape1(from, base);
            break;
        case 1:
            createCirclesShape2(from, base);
            break;
        case 2:
            createCirclesShape4(from, base);
            break;
        default:
            createCirclesShape5(from, base);
            break;
    }
}

// Offsets are relative to base, the centre of the first circle. Links and skip count circles from
// 1, in layout order. If a circle cannot be had, the result is shorter than the layout and nothing
// has been linked or listed, so a caller that indexes into it must check the size first.
std::vector<Circle*> CircleManager::buildShape(Circle* from, const tf::Vec2& base,
                                               const std::vector<ShapeCircle>& layout,
                                               const std::vector<Link>& links, bool replaceList,
                                               int skip) {
    std::vector<Circle*> circles;
    for (const ShapeCircle& place : layout) {
        Circle* circle = takeCircle(place.radiusIndex);
        if (!circle) break;
        circle->setSerialNum(from->getSerialNum() + 1 + static_cast<int>(circles.size()), 0);
        circle->setPosition(base + place.offset);
        m_parentLayer->addChild(circle);
        circles.push_back(circle);
    }
    if (circles.size() != layout.size()) {
        tf::log("a special layout could not be built");
        return circles;
    }
    std::vector<Circle*>& listed = m_parentLayer->getCircles();
    if (replaceList) listed.clear();
    listed.insert(listed.end(), circles.begin(), circles.end());
    for (const auto& [a, b] : links) circles[a - 1]->connectMutual(circles[b - 1]);
    // Runs after the links are made, the same order as in createNextCircle. The last circle is
    // left out; it gets its addOthers call when createNextCircle extends the track from it.
    for (size_t i = 0; i + 1 < circles.size(); ++i) {
        if (static_cast<int>(i) + 1 != skip) circles[i]->addOthers();
    }
    for (Circle* circle : circles) circle->setColor(m_createCircleColor);
    from->connectMutual(circles.front());
    return circles;
}

// The track forks at circle 2: one branch runs through 3 to 7, the other through 8 to 10. They
// meet again at 11, and 12 is the way out.
void CircleManager::createCirclesShape1(Circle* from, const tf::Vec2& base) {
    buildShape(from, base,
               {{0, {0, 0}},
                {0, {0, 217}},
                {3, {257.49f, 317.66f}},
                {2, {572.49f, 308.48f}},
                {1, {761.78f, 510.42f}},
                {2, {737.49f, 786.67f}},
                {2, {544.5f, 1011}},
                {2, {-130.51f, 434.65f}},
                {4, {-204.53f, 762.29f}},
                {1, {35.76f, 972.5f}},
                {3, {266.67f, 1161.83f}},
                {0, {280.94f, 1437.67f}}},
               {{1, 2},
                {2, 3},
                {2, 8},
                {3, 4},
                {4, 5},
                {5, 6},
                {6, 7},
                {7, 11},
                {8, 9},
                {9, 10},
                {10, 11},
                {11, 12}},
               true);
}

// A single winding chain without forks: each circle links to the following one, first to the
// right, then far to the left.
void CircleManager::createCirclesShape2(Circle* from, const tf::Vec2& base) {
    buildShape(from, base,
               {{1, {0, 0}},
                {4, {41.66f, 316.33f}},
                {2, {369.66f, 384.16f}},
                {0, {542.81f, 571.66f}},
                {1, {587.32f, 805.84f}},
                {0, {365.18f, 889.88f}},
                {3, {90.66f, 859.17f}},
                {2, {-176.01f, 692.49f}},
                {0, {-387.68f, 550.83f}},
                {2, {-566.01f, 733.56f}},
                {3, {-705.01f, 1016.31f}},
                {1, {-787.68f, 1302.5f}}},
               {{1, 2},
                {2, 3},
                {3, 4},
                {4, 5},
                {5, 6},
                {6, 7},
                {7, 8},
                {8, 9},
                {9, 10},
                {10, 11},
                {11, 12}},
               false);
}

// Three branches leave circle 2 and meet at 8: through 3 to 6, through 7 alone, and through 9 to
// 11. Pairs run in the direction of travel, hence {11, 8}; circle 12 is the way out.
void CircleManager::createCirclesShape4(Circle* from, const tf::Vec2& base) {
    buildShape(from, base,
               {{3, {0, 0}},
                {4, {-124.36f, 334.15f}},
                {0, {168.33f, 289.64f}},
                {2, {407.98f, 377.65f}},
                {2, {660.49f, 531.07f}},
                {4, {546.04f, 846.47f}},
                {1, {62.19f, 592.85f}},
                {4, {171.99f, 892.33f}},
                {1, {-441.37f, 374.65f}},
                {4, {-469.88f, 691.81f}},
                {3, {-183.86f, 901.81f}},
                {4, {90.99f, 1260.5f}}},
               {{1, 2},
                {2, 3},
                {2, 7},
                {2, 9},
                {3, 4},
                {4, 5},
                {5, 6},
                {6, 8},
                {7, 8},
                {9, 10},
                {10, 11},
                {11, 8},
                {8, 12}},
               false);
}

// A ring of circles round a hub that grows with each pickup. The hub starts at radius index 0, but
// its centre is about 336 points from its neighbours, the same as between circle 1 (index 4) and
// circle 2. It therefore fills the gap at index 4, after four pickups.
void CircleManager::createCirclesShape5(Circle* from, const tf::Vec2& base) {
    constexpr int kHub = 8;
    const std::vector<Circle*> circles = buildShape(from, base,
                                                    {{4, {0, 0}},
                                                     {2, {165, 292.99f}},
                                                     {2, {400, 472.99f}},
                                                     {2, {294, 750}},
                                                     {2, {-165, 292.99f}},
                                                     {2, {-400, 472.99f}},
                                                     {2, {-294, 750}},
                                                     {0, {0, 584.99f}},
                                                     {2, {0, 922}},
                                                     {0, {0, 1176.56f}}},
                                                    {{1, 2},
                                                     {1, 5},
                                                     {2, 8},
                                                     {2, 3},
                                                     {3, 4},
                                                     {4, 8},
                                                     {5, 8},
                                                     {5, 6},
                                                     {6, 7},
                                                     {7, 8},
                                                     {8, 9},
                                                     {9, 10}},
                                                    false, kHub);
    if (circles.size() != 10) return;
    Circle* hub = circles[kHub - 1];
    // Circles 2 to 7 of the layout, the ones round the hub.
    std::vector<Circle*> outer(circles.begin() + 1, circles.begin() + 7);
    // Shuffles the six in place, so the choice of the four with a certain pickup differs from one
    // layout to the next.
    for (size_t i = outer.size() - 1; i > 0; --i) {
        const size_t j = static_cast<size_t>(tf::Random::lrand48()) % (i + 1);
        std::swap(outer[i], outer[j]);
    }
    for (size_t i = 0; i < outer.size(); ++i) {
        // The first four get one pickup each, which is just enough to bring the hub from index 0
        // to 4. The other two draw their number: 0.5 * 3 = 1.5 gives 1.
        const int pickups = i < 4 ? 1 : static_cast<int>(tf::Random::rand_0_1() * 3.f);
        for (int n = 0; n < pickups; ++n) outer[i]->addPowerSprite(true);
        // takePickups looks up the circle to grow on the circle that held the pickup, so each one
        // with pickups needs this link.
        if (pickups > 0) outer[i]->setToBigCircle(hub);
    }
    if (ItemLayer* items = m_parentLayer->getItemLayer()) items->showPowerBg();
}

// Puts the tutorial's next circle straight above, without a spacing test. jumpHero neither starts
// its disc nor grows random circles from it, and testHelpCollsion waits at step 4 for the enemy
// added here.
Circle* CircleManager::createHelpNextCircle(Circle* from) {
    constexpr int kIndex = kRadiusCount - 1;
    Circle* circle = takeCircle(kIndex);
    if (!circle) return nullptr;
    circle->setSerialNum(from->getSerialNum() + 1, 0);
    from->setNextStartRadian(kPi / 2.f);
    circle->setPreStartRadian(-kPi / 2.f);
    circle->setPosition(from->getPosition() + tf::Vec2{0.f, from->getRadius() + kRadii[kIndex]});
    circle->setCanUpdateSolidCicle(false);
    circle->setCanCreateOtherConnectCircle(false);
    from->connectMutual(circle);
    circle->setColor(m_createCircleColor);
    m_parentLayer->getCircles().push_back(circle);
    m_parentLayer->addChild(circle);
    circle->addFixEnemy(false, 1, 0.f);
    return circle;
}

// Acts only on serials that are multiples of ten: 10 picks colour 1, 90 picks colour 9, and from
// 100 on it stays at 9. jumpHero calls it after renumbering, so the serial is the count of circles
// reached.
void CircleManager::updateCirclesColor(Circle* circle) {
    const int serial = circle->getSerialNum();
    if (serial <= 0 || serial % 10 != 0) return;
    m_createCircleColor = paletteColor(std::min(serial / 10, kPaletteSize - 1));
    updateNextCircleColor(circle);
}

// Recolours the circle and all that can be reached from it through next links; circles behind it
// keep their colour unless such a link leads there. Branches meet again, so the seen set makes
// sure each circle is handled once and the walk ends.
void CircleManager::updateNextCircleColor(Circle* circle) {
    std::set<Circle*> seen{circle};
    std::vector<Circle*> open{circle};
    while (!open.empty()) {
        Circle* at = open.back();
        open.pop_back();
        at->setColor(m_createCircleColor);
        for (Circle* next : at->getNextCircles())
            if (seen.insert(next).second) open.push_back(next);
    }
}

// First takes back active riders that have dropped below the screen, then reuses a free one, and
// creates a new one only if none is free. The pool holds a reference of its own, so a rider
// survives removal from its circle.
template <class T>
T* CircleManager::getOrCreateRider(std::vector<tf::RefPtr<T>>& pool) {
    const float layerY = m_parentLayer->getPositionY();
    for (const tf::RefPtr<T>& held : pool) {
        T* item = held.get();
        auto* circle = dynamic_cast<Circle*>(item->getParent());
        if (!item->getIsActive() || !circle) continue;
        // The rider's height on screen: layer at -900, circle at 800, rider at 160 and radius 80
        // give -20, so it is taken back.
        const float height =
            layerY + circle->getPositionY() + item->getPositionY() - circle->getRadius();
        if (height >= 0.f) continue;
        // The circle must drop the rider from its own records before the rider can turn up on
        // another circle.
        circle->forgetRider(item);
        item->removeFromParent();
        item->setIsActive(false);
        item->setVisible(false);
        item->stopAllActions();
    }
    for (const tf::RefPtr<T>& held : pool) {
        T* item = held.get();
        // A pickup that is still fading out is inactive but has a parent, so it is passed over
        // until the fade ends.
        if (item->getIsActive() || item->getParent()) continue;
        // Undoes the fade of a pickup that was taken earlier.
        item->setOpacity(255);
        item->setIsActive(true);
        item->setVisible(true);
        item->setRotation(0.f);
        return item;
    }
    T* item = T::create();
    pool.emplace_back(item);
    return item;
}

Enemy* CircleManager::getOrCreateEnemy() {
    return getOrCreateRider(m_enemies);
}

GadSprite* CircleManager::getOrCreateGadSprite() {
    return getOrCreateRider(m_gadSprites);
}

PowerSprite* CircleManager::getOrCreatePowerSprite() {
    return getOrCreateRider(m_powerSprites);
}
