#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"
#include "game/shell/CSingleton.h"

namespace tf {
class Event;
class PhysicsWorld;
class Scene;
class Sprite;
class Touch;
}  // namespace tf

// A small physics screen: a column of segments follows the finger sideways, each one a little
// later than the one before, while a block slides down towards it. Nothing is scored and
// nothing ends it; the back key leaves. It is reached only through the result screen's random
// play.
class SnakeMode : public tf::Layer, public CSingleton<SnakeMode> {
  public:
    static constexpr int kMode = 38;
    static constexpr int kSegmentCount = 15;
    // How much later each segment follows the one before it.
    static constexpr float kFollowLag = 0.03f;

    static tf::Scene* createPhysicsScene();
    static SnakeMode* create(tf::PhysicsWorld* world);
    ~SnakeMode() override;

    void initData();
    void initView();
    void initListener();
    void initCubeData();
    void onShowBanner(float dt);
    void onKeyReleased(tf::EventKeyboard::KeyCode keyCode, tf::Event* event);
    void onEnter() override;

    bool onTouchBegan(tf::Touch* touch, tf::Event* event);
    void onTouchMoved(tf::Touch* touch, tf::Event* event);

    bool getStarted() const { return m_started; }
    const std::vector<tf::Sprite*>& getSegments() const { return m_segments; }
    tf::Sprite* getTip() const { return m_tip; }
    tf::Sprite* getBlock() const { return m_block; }

  protected:
    SnakeMode() = default;

  private:
    friend class CSingleton<SnakeMode>;
    bool init(tf::PhysicsWorld* world);
    void addBlock();
    void addTip();

    tf::PhysicsWorld* m_world = nullptr;
    bool m_started = false;
    int m_segmentCount = kSegmentCount;
    tf::Vec2 m_nextPos;
    float m_gap = 0.f;
    std::vector<tf::Sprite*> m_segments;
    tf::Sprite* m_tip = nullptr;
    tf::Sprite* m_background = nullptr;
    tf::Sprite* m_block = nullptr;
};
