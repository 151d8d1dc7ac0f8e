#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class Circle;
class CircleLayer;
class Enemy;
class GadSprite;
class PowerSprite;

// Grows the track of touching circles upwards: random circles, each touching the one before on
// its upper half and keeping 50 points from every unlinked circle, and after every fifteen one
// of four hand-made layouts. It also recolours the track every ten circles and keeps the pools
// of enemies and pickups. Lives as long as its play layer.
class CircleManager : public tf::Node {
  public:
    static constexpr int kRadiusCount = 5;
    static constexpr float kRadii[kRadiusCount] = {108.5f, 131.5f, 148.5f, 168.5f, 189.f};
    static constexpr float kMinGap = 50.f;
    // Random circles before the first special layout is considered.
    static constexpr int kRandomBeforeSpecial = 15;

    static CircleManager* create(CircleLayer* parentLayer);

    CircleLayer* getParentLayer() const { return m_parentLayer; }
    const tf::Color3B& getCreateCircleColor() const { return m_createCircleColor; }
    int getCreateNormalCircleNums() const { return m_createNormalCircleNums; }
    int getMaxCircleSerialNum() const { return m_maxCircleSerialNum; }
    void setMaxCircleSerialNum(int count) { m_maxCircleSerialNum = count; }
    static const tf::Color3B& paletteColor(int index);

    // A new circle of radius index `radiusIndex` touching `prev` (or, without prev, at the
    // screen centre); null when no free place is found.
    Circle* createNextCircle(Circle* prev, int radiusIndex);
    // Extends the track from `from` until it reaches past the top of the screen.
    void createRandomCircles(Circle* from);
    // One of the four layouts straight above `from`.
    void createSpecialCircles(Circle* from);
    // The shapes, each with the base point of its first circle.
    void createCirclesShape1(Circle* from, const tf::Vec2& base);
    void createCirclesShape2(Circle* from, const tf::Vec2& base);
    void createCirclesShape4(Circle* from, const tf::Vec2& base);
    void createCirclesShape5(Circle* from, const tf::Vec2& base);
    // The tutorial's second circle: the largest, straight above `from`, never growing its disc
    // and never extended, with one fixed enemy outside on top.
    Circle* createHelpNextCircle(Circle* from);

    int getNextCircleRandius();
    float getNextRadian();
    // Where `next` goes to touch `prev` at prev's next angle.
    tf::Vec2 getNextCirclePos(const Circle* prev, const Circle* next) const;
    bool canPlaceThisCircle(const Circle* circle) const;
    bool isCircleOutScreen(const Circle* circle) const;
    void updateCirclesColor(Circle* circle);
    void updateNextCircleColor(Circle* circle);

    Enemy* getOrCreateEnemy();
    GadSprite* getOrCreateGadSprite();
    PowerSprite* getOrCreatePowerSprite();

  private:
    struct ShapeCircle {
        int radiusIndex;
        tf::Vec2 offset;
    };
    using Link = std::pair<int, int>;

    CircleManager() = default;
    // Builds a layout: circles at base + offset, links by 1-based numbers, riders on all but
    // the last (and `skip`), all tinted; returns the circles in order.
    std::vector<Circle*> buildShape(Circle* from, const tf::Vec2& base,
                                    const std::vector<ShapeCircle>& circles,
                                    const std::vector<Link>& links, bool replaceList, int skip = 0);
    Circle* takeCircle(int radiusIndex);
    template <class T>
    T* getOrCreateRider(std::vector<tf::RefPtr<T>>& pool);

    tf::Color3B m_createCircleColor = paletteColor(0);
    int m_createNormalCircleNums = 0;
    int m_maxCircleSerialNum = 0;
    std::vector<tf::RefPtr<Enemy>> m_enemies;
    std::vector<tf::RefPtr<PowerSprite>> m_powerSprites;
    std::vector<tf::RefPtr<GadSprite>> m_gadSprites;
    CircleLayer* m_parentLayer = nullptr;
};
