#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Sprite.h"

namespace tf {
class Label;
}  // namespace tf

class CircleManager;
class Enemy;
class GadSprite;
class PowerSprite;
class SolidCircle;

// One circle of the track: a tinted ring of 2R by 2R (local origin at its lower-left corner, so
// the centre is at (R, R)) with its growing inner disc, its number, its links towards the
// bottom (previous) and the top (next) of the track, and the enemies and pickups on its rim.
// Circles are pooled and re-dressed (ObjectManager).
class Circle : public tf::Sprite {
  public:
    static Circle* create(int radiusIndex, float radius);

    // Re-dresses a pooled circle to another size: picture, disc and number re-centred.
    void updateRadius(int index, float radius);
    // Grows the circle in place (same centre) to another size of the table.
    void toNextRadius(float index, float radius);

    int getRadiusIndex() const { return m_radiusIndex; }
    float getRadius() const { return m_radius; }
    int getSerialNum() const { return m_serialNum; }
    // Stores the serial; the label shows `shown` when it is not 0, else the serial.
    void setSerialNum(int serial, int shown);
    void setSerialLabelVisible(bool visible);
    void setSolidCircleVisible(bool visible);
    void setSerialNumLabelBlue();
    tf::Label* getSerialNumLabel() const { return m_serialNumLabel; }
    SolidCircle* getSolidCircle() const { return m_solidCircle; }

    float getPreStartRadian() const { return m_preStartRadian; }
    void setPreStartRadian(float radian) { m_preStartRadian = radian; }
    float getNextStartRadian() const { return m_nextStartRadian; }
    void setNextStartRadian(float radian) { m_nextStartRadian = radian; }
    bool getIsToUpCell() const { return m_isToUpCell; }
    void setIsToUpCell(bool up) { m_isToUpCell = up; }
    Circle* getToBigCircle() const { return m_toBigCircle; }
    void setToBigCircle(Circle* circle) { m_toBigCircle = circle; }
    bool getCanUpdateSolidCicle() const { return m_canUpdateSolidCicle; }
    void setCanUpdateSolidCicle(bool can) { m_canUpdateSolidCicle = can; }
    bool getCanCreateOtherConnectCircle() const { return m_canCreateOtherConnectCircle; }
    void setCanCreateOtherConnectCircle(bool can) { m_canCreateOtherConnectCircle = can; }
    bool getIsActive() const { return m_isActive; }
    void setIsActive(bool active) { m_isActive = active; }
    const tf::Color4B& getDrawColor() const { return m_drawColor; }
    CircleManager* getCircleManager() const { return m_circleManager; }
    void setCircleManager(CircleManager* manager) { m_circleManager = manager; }

    // Tints ring and disc; the colour is kept with alpha 255.
    void setColor(const tf::Color3B& color) override;

    void connectMutual(Circle* other);
    void cononectNext(Circle* other);
    void cononectPre(Circle* other);
    // Whether `other` is a neighbour in either direction; never for the circle itself.
    bool testHasConnect(const Circle* other) const;
    const std::vector<Circle*>& getPreCircles() const { return m_preCircles; }
    const std::vector<Circle*>& getNextCircles() const { return m_nextCircles; }

    // The rim point at `radian`, in local space.
    tf::Vec2 getContactPos(float radian) const;
    // The contact angle on b towards a: the direction from b's centre to a's, in [0, 2pi).
    static float getNextCircleStartRadian(const Circle* a, const Circle* b);
    // With exactly one previous and one next circle, the local contact points towards them
    // (previous first); otherwise empty.
    std::vector<tf::Vec2> getPreAndNextPos() const;
    // Follows the first next link from `circle` to the top of its chain.
    static Circle* getLastNextCircle(Circle* circle);

    // Unlinks the circle from every neighbour, drops its riders and makes it fresh again.
    void clearSelfInfo();

    // Dresses the circle with enemies and pickups after the rules of the track.
    void addOthers();
    void addFixEnemy(bool inside, int count, float radian);
    void addSpeedEnemy(bool unused, float speed, int count);
    void addGadSprite(bool inside);
    void addPowerSprite(bool inside);

    const std::vector<Enemy*>& getEnemies() const { return m_enemies; }
    const std::vector<GadSprite*>& getGadSprites() const { return m_gadSprites; }
    const std::vector<PowerSprite*>& getPowerSprites() const { return m_powerSprites; }
    // Drops a rider from this circle's lists (the rider itself is left alone).
    void forgetRider(const tf::Sprite* rider);

  private:
    Circle() = default;
    bool initCircle(int radiusIndex, float radius);
    void dressPicture();
    // A rim angle for a pickup away from the contact points (when asked) and from the riders.
    bool findPickupRadian(bool avoidContacts, float& radian) const;

    int m_radiusIndex = 0;
    float m_radius = 0.f;
    int m_serialNum = -1;
    float m_preStartRadian = 0.f;
    float m_nextStartRadian = 0.f;
    SolidCircle* m_solidCircle = nullptr;
    tf::Label* m_serialNumLabel = nullptr;
    bool m_isToUpCell = false;
    Circle* m_toBigCircle = nullptr;
    bool m_canUpdateSolidCicle = true;
    bool m_canCreateOtherConnectCircle = true;
    bool m_isActive = true;
    tf::Color4B m_drawColor{247, 151, 70, 255};
    CircleManager* m_circleManager = nullptr;
    std::vector<Circle*> m_preCircles;
    std::vector<Circle*> m_nextCircles;
    std::vector<Enemy*> m_enemies;
    std::vector<GadSprite*> m_gadSprites;
    std::vector<PowerSprite*> m_powerSprites;
};
