#pragma once

#include <string>
#include <vector>

#include "game/shell/CSceneEx.h"

namespace tf {
class Label;
class Node;
class Ref;
class Sprite;
}  // namespace tf

// Moon shooting: a moon bounces round the upper screen and a tap launches one rocket straight
// up from the launch line at the tap's x. A hit scores more the closer it strikes the moon's
// centre and lets the next rocket go; every shot plays the next note and speeds the moon up. A
// rocket that misses ends the game. The mode has a looping song of its own. Mode number 17.
class CShootMoon : public CSceneEx {
  public:
    static constexpr int kMode = 17;
    static constexpr int kStartSpeed = 200;
    static constexpr int kSpeedUpPerShot = 3;
    // The launch line's height, as a part of the window's.
    static constexpr float kLaunchLine = 0.2f;
    static constexpr float kRocketSeconds = 2.f;

    static CShootMoon* create();
    ~CShootMoon() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;

    void resumeMusic(tf::Ref* sender);
    void _collision();
    void _onBulletMoveEnd(tf::Node* rocket);
    void _onRestoreImage();
    void onShowBanner(float dt);

    // Points of a hit `offset` points beside the centre of a moon `moonWidth` wide.
    static int pointsFor(float moonWidth, float offset);

    int getScore() const { return m_score; }
    bool getCanShoot() const { return m_canShoot; }
    tf::Sprite* getMoon() const { return m_moon; }
    const std::vector<tf::Sprite*>& getRockets() const { return m_rockets; }
    int getSpeedX() const { return m_speedX; }

  protected:
    CShootMoon();
    bool init() override;

  private:
    std::vector<tf::Sprite*> m_rockets;
    tf::Sprite* m_moon = nullptr;
    int m_dirX = -1;
    int m_speedX = kStartSpeed;
    tf::Label* m_scoreLabel = nullptr;
    float m_dirY = 1.f;
    float m_speedY = static_cast<float>(kStartSpeed);
    bool m_canShoot = true;
    int m_score = 0;
    tf::Node* m_holder = nullptr;
    std::vector<std::string> m_moonImages;
    std::vector<std::string> m_hitAnimations;
    bool m_isOver = false;
};
