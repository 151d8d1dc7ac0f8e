#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"
#include "game/shell/CSingleton.h"

class Obstacle;

namespace tf {
class Event;
class Label;
class PhysicsBody;
class PhysicsContact;
class PhysicsWorld;
class Scale9Sprite;
class Scene;
class Sprite;
class Touch;
}  // namespace tf

// The rising ball game: each tap throws the ball up through an endless column of moving
// obstacles while gravity pulls it down. The view follows the ball up and never down; every
// obstacle the ball rises above scores one. Touching an obstacle, falling out of the bottom or
// landing on the starting ground ends the game. Mode number 24.
class FlySky : public tf::Layer, public CSingleton<FlySky> {
  public:
    static constexpr int kMode = 24;
    // The record's key.
    static constexpr const char* kRecordKey = "flysky";

    // A scene with a physics world, holding the game.
    static tf::Scene* createPhysicsScene();
    static FlySky* create(tf::PhysicsWorld* world);
    ~FlySky() override;

    void initData();
    void initListener();
    void initView();
    bool needNextObstacle() const;
    void createNextObstacle();
    void passObs();
    void updateLabel();
    // Once per game: the ball hit an obstacle (fell false) or left the bottom (fell true).
    void gameOver(bool fell);
    // Once per game: the ball is on the ground; the result follows.
    void gameOver_callBack();
    int getCreteObstacleType() const;

    void onEnter() override;
    void update(float dt) override;
    bool onTap(tf::Touch* touch, tf::Event* event);
    bool onContactBegin(tf::PhysicsContact& contact);
    void onKeyReleased(tf::EventKeyboard::KeyCode keyCode, tf::Event* event);

    tf::PhysicsWorld* getWord() const { return m_world; }
    void setWord(tf::PhysicsWorld* world) { m_world = world; }
    tf::PhysicsBody* getGroudBody() const { return m_groundBody; }
    void setGroudBody(tf::PhysicsBody* body) { m_groundBody = body; }
    bool getIsGameOver() const { return m_isGameOver; }
    void setIsGameOver(bool over) { m_isGameOver = over; }
    bool getIsGameOverCallBack() const { return m_isGameOverCallBack; }
    void setIsGameOverCallBack(bool ending) { m_isGameOverCallBack = ending; }
    int getPassCount() const { return m_passCount; }
    tf::Sprite* getHero() const { return m_hero; }
    tf::Layer* getView() const { return m_view; }
    tf::Layer* getObstacleLayer() const { return m_obstacleLayer; }
    tf::Scale9Sprite* getGround() const { return m_ground; }

  protected:
    FlySky() = default;

  private:
    friend class CSingleton<FlySky>;
    bool init(tf::PhysicsWorld* world);
    void addDecorations();
    void addGround();
    void addBottomLine();
    void addHero();
    // The view, the decorations and the ground follow the rising ball.
    void followHero();
    // The world height of the window centre, as a y in the ball's parent.
    float centreHeightForHero() const;
    void shakeObstacles();

    tf::PhysicsWorld* m_world = nullptr;
    tf::Sprite* m_hero = nullptr;
    tf::Label* m_scoreLabel = nullptr;
    int m_passCount = 0;
    Obstacle* m_lastObstacle = nullptr;
    tf::Layer* m_view = nullptr;
    tf::Layer* m_obstacleLayer = nullptr;
    tf::Scale9Sprite* m_ground = nullptr;
    tf::PhysicsBody* m_groundBody = nullptr;
    float m_obstacleGap = 0.f;
    float m_firstObstacleY = 0.f;
    float m_heroBaseY = 0.f;
    bool m_isGameOver = false;
    bool m_isGameOverCallBack = false;
};
