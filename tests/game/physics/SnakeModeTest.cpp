/*
 * Runs the snake mode in a real scene and checks its chain of segments, the starting touch, the
 * delayed follow and the back key. SetUp creates and pushes the scene and runs two frames before
 * it takes the instance that the tests read. Touches are simulated, and time passes only as the
 * tests run frames, so the frame counts decide which part of a movement has already happened.
 */
#include <gtest/gtest.h>

#include "engine/events/EventKeyboard.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/physics/SnakeMode.h"

namespace {

class SnakeModeTest : public ModeTest {
  protected:
    void SetUp() override {
        ModeTest::SetUp();
        tf::Scene* scene = SnakeMode::createPhysicsScene();
        ASSERT_TRUE(scene);
        director()->pushScene(scene);
        frames(2);
        // A plain pointer that does not keep the mode alive, so tests must not use it once the
        // scene has been left.
        snake = SnakeMode::getInstance();
        ASSERT_TRUE(snake);
    }
    float headX() const { return snake->getSegments().front()->getPositionX(); }
    float tailX() const { return snake->getSegments().back()->getPositionX(); }

    SnakeMode* snake = nullptr;
};

TEST_F(SnakeModeTest, FifteenSegmentsOfWhichOnlyTheHeadReportsContacts) {
    const auto& segments = snake->getSegments();
    ASSERT_EQ(segments.size(), 15u);
    EXPECT_EQ(segments.front()->getName(), "ball");
    // -1 has every bit set, so a contact with any category is reported; the 0 of the other
    // segments matches none.
    EXPECT_EQ(segments.front()->getPhysicsBody()->getContactTestBitmask(), -1);
    for (size_t i = 1; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i]->getPhysicsBody()->getContactTestBitmask(), 0);
        // The segments hang downwards from the head, each lower than the one before.
        EXPECT_LT(segments[i]->getPositionY(), segments[i - 1]->getPositionY());
    }
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_38"), 1);
}

// The drag covers 60 points and 20 frames pass, but the head must stay where it was: the whole
// first touch goes into hiding the tip and starting.
TEST_F(SnakeModeTest, TheFirstTouchOnlyStartsTheScreen) {
    const float head = headX();
    down(240, 300);
    move(300, 300);
    up(300, 300);
    frames(20);
    EXPECT_TRUE(snake->getStarted());
    EXPECT_FALSE(snake->getTip()->isVisible());
    EXPECT_FLOAT_EQ(headX(), head);
}

TEST_F(SnakeModeTest, ADragMovesTheHeadFirstAndTheTailLater) {
    // Uses up the starting touch; without it the drag below would not move the snake.
    tap(240, 300);
    const float start = headX();
    down(240, 300);
    move(280, 300);
    frames(1);
    EXPECT_NEAR(headX(), start + 40.f, 0.5f);
    // One frame after the move the head has covered the full 40 points while the tail has not set
    // off yet.
    EXPECT_NEAR(tailX(), start, 0.5f);
    // The tail follows 14 × 0.03 s after the head.
    frames(9);
    // Fifteen segments have 14 steps between them, so the delay is 0.42 s, which the ten frames
    // since the move have to cover.
    EXPECT_NEAR(tailX(), start + 40.f, 0.5f);
    up(280, 300);
}

TEST_F(SnakeModeTest, TheBlockSlidesDownAndTheBackKeyLeaves) {
    const float top = snake->getBlock()->getPositionY();
    frames(40);
    EXPECT_LT(snake->getBlock()->getPositionY(), top - 100.f);
    // Kept for comparison before the key is sent; the change of scene needs the frames that
    // follow.
    tf::Scene* own = director()->getRunningScene();
    dispatcher()->handleKeyPressed(tf::EventKeyboard::KeyCode::KEY_BACK);
    dispatcher()->handleKeyReleased(tf::EventKeyboard::KeyCode::KEY_BACK);
    frames(2);
    EXPECT_NE(director()->getRunningScene(), own);
}

}  // namespace
