#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "game/circle/BasicLayer.h"

class Circle;
class CircleManager;
class Hero;
class ItemLayer;
class TipLayer;

namespace tf {
class Sprite;
}  // namespace tf

// The play layer: the track of circles and the runner going round the current one. A tap
// crosses to a touching circle when the runner is inside near the contact point, or else
// moves it to the other side of the rim. The layer scrolls to keep the current circle
// centred; the runner dies by its circle's disc, an enemy on its side, or running outside into
// a neighbour. The score is the number of distinct circles reached.
class CircleLayer : public BasicLayer {
  public:
    enum DeathReason { kDiscReason = 1, kEnemyReason = 2, kHeadReason = 3 };
    // How near (points) to the contact point a tap still crosses.
    static constexpr float kCrossWindow = 20.f;
    static constexpr float kScrollSpeed = 400.f;

    // In the tutorial (the game data's tutorial flag) the layer holds one circle and tests only
    // what the tips wait for.
    static CircleLayer* create(ItemLayer* itemLayer = nullptr, TipLayer* tipLayer = nullptr);
    bool init() override;

    void update(float dt) override;
    virtual void helpUpdate(float dt);
    CircleManager* getCircleManager() const { return m_circleManager; }
    void setCircleManager(CircleManager* manager) { m_circleManager = manager; }
    Circle* getHeroCircle() const { return m_heroCircle; }
    void setHeroCircle(Circle* circle) { m_heroCircle = circle; }
    bool getCanTestHelpColision() const { return m_canTestHelpColision; }
    void setCanTestHelpColision(bool can) { m_canTestHelpColision = can; }

    void jumpHero();
    Circle* jumpToNextCircle();
    void moveHeroCircleToCeneter();
    void testCollsion();
    void testHelpCollsion();
    void gameOver(int reason);

    Hero* getHero() const { return m_hero; }
    std::vector<Circle*>& getCircles() { return m_circles; }
    // Drops a retired circle from the list.
    void forgetCircle(const Circle* circle);
    ItemLayer* getItemLayer() const { return m_itemLayer; }
    bool getIsOver() const { return m_isOver; }
    bool getIsHelp() const { return m_isHelp; }
    bool getIsMoving() const { return m_isMoving; }
    tf::Sprite* getTapTip() const { return m_tapTip; }
    // Point in this layer's space of a rider on `circle`.
    static tf::Vec2 riderPosition(const Circle* circle, const tf::Node* rider);

  private:
    CircleLayer() = default;
    void runHeroOn(Circle* circle, float startRadian);
    bool headInNeighbour() const;
    bool sameSide(bool riderInside) const;
    void takePickups();

    CircleManager* m_circleManager = nullptr;
    Circle* m_heroCircle = nullptr;
    Hero* m_hero = nullptr;
    std::vector<Circle*> m_circles;
    tf::Sprite* m_tapTip = nullptr;
    ItemLayer* m_itemLayer = nullptr;
    TipLayer* m_tipLayer = nullptr;
    bool m_isHelp = false;
    bool m_canTestHelpColision = false;
    bool m_isOver = false;
    bool m_isMoving = false;
    tf::Vec2 m_moveTarget;
};
