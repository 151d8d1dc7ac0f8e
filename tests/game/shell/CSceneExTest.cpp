/*
 * Tests the base scene's keys, touches, background colour and life on the director's stack. A
 * recording subclass overrides the input hooks and counts their calls, while its public flags
 * decide which touches it claims; the tests feed raw key and touch events to the dispatcher and
 * compare the counts. Whether a scene listens for touches at all is fixed when it is created,
 * whereas claiming can change at any time. A screen change is followed by a frame before its
 * effects are checked.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "game/shell/CSceneEx.h"
#include "support/DirectorFixture.h"

namespace {

using Key = tf::EventKeyboard::KeyCode;

// Counts what reaches each overridable operation; which touches it claims is up to the test.
class RecordingScene : public CSceneEx {
  public:
    // The touch switches are set in the constructor, before init() runs. The scene is
    // autoreleased, so a test that needs it beyond its time on the director's stack has to retain
    // it.
    static RecordingScene* create(bool touch, bool topTouch) {
        auto* scene = new RecordingScene(touch, topTouch);
        scene->init();
        scene->autorelease();
        return scene;
    }

    void onkeyBack() override { ++backs; }
    void onKeyMenu() override { ++menus; }
    bool TouchBegin(tf::Touch*, tf::Event*) override {
        ++touchBegins;
        return claimTouch;
    }
    void TouchMoved(tf::Touch*, tf::Event*) override { ++touchMoves; }
    void TouchEnded(tf::Touch*, tf::Event*) override { ++touchEnds; }
    bool top_touchBegin(tf::Touch*, tf::Event*) override {
        ++topBegins;
        return claimTopTouch;
    }
    void top_touchEnded(tf::Touch*, tf::Event*) override { ++topEnds; }

    tf::LayerColor* bgColorLayer() const { return m_bgColorLayer; }

    int backs = 0, menus = 0;
    int touchBegins = 0, touchMoves = 0, touchEnds = 0;
    int topBegins = 0, topEnds = 0;
    bool claimTouch = true;
    // Off by default, so the top handler lets touches pass unless a test asks otherwise.
    bool claimTopTouch = false;

  private:
    RecordingScene(bool touch, bool topTouch) {
        m_enableTouch = touch;
        m_enableTopTouch = topTouch;
    }
};

class CSceneExTest : public tftest::DirectorFixture {
  protected:
    // The first scene of a test is run and later ones replace it; the frame lets the change take
    // place before the scene is returned.
    RecordingScene* show(RecordingScene* scene) {
        if (director()->getRunningScene()) {
            director()->replaceScene(scene);
        } else {
            director()->runWithScene(scene);
        }
        frames(1);
        return scene;
    }
    // One finger goes down, moves by a point and lifts, so a claimed tap gives one begin, one move
    // and one end.
    static void tap(const tf::Vec2& at) {
        dispatcher()->handleTouchBegan(0, at);
        dispatcher()->handleTouchMoved(0, at + tf::Vec2(1.f, 1.f));
        dispatcher()->handleTouchEnded(0, at);
    }
};

TEST_F(CSceneExTest, KeysActOnReleaseOnly) {
    struct Case {
        Key key;
        int backs, menus;
    };
    const Case cases[] = {{Key::KEY_BACK, 1, 0}, {Key::KEY_MENU, 0, 1}, {Key::KEY_A, 0, 0}};
    for (const Case& c : cases) {
        // A new scene for each key starts its counts at zero.
        RecordingScene* scene = show(RecordingScene::create(false, false));
        dispatcher()->handleKeyPressed(c.key);
        EXPECT_EQ(scene->backs + scene->menus, 0) << "press of key " << int(c.key);
        dispatcher()->handleKeyReleased(c.key);
        EXPECT_EQ(scene->backs, c.backs) << int(c.key);
        EXPECT_EQ(scene->menus, c.menus) << int(c.key);
    }
}

TEST_F(CSceneExTest, ListenersLiveWhileTheSceneIsOnScreen) {
    RecordingScene* scene = RecordingScene::create(true, true);
    // Keeps the scene alive until the release at the end, whatever the director does with it.
    scene->retain();
    EXPECT_FALSE(scene->getIsActive());
    show(scene);
    EXPECT_TRUE(scene->getIsActive());
    EXPECT_TRUE(dispatcher()->hasEventListeners(scene));
    // Taken while on screen, so it includes the helper child that hears top touches.
    const size_t childrenOnScreen = scene->getChildrenCount();

    // Another screen on top: the covered scene hears nothing and holds no listener.
    director()->pushScene(RecordingScene::create(false, false));
    frames(1);
    EXPECT_FALSE(scene->getIsActive());
    EXPECT_FALSE(dispatcher()->hasEventListeners(scene));
    dispatcher()->handleKeyReleased(Key::KEY_BACK);
    tap({10.f, 10.f});
    EXPECT_EQ(scene->backs, 0);
    EXPECT_EQ(scene->touchBegins + scene->topBegins, 0);

    // Back again, and again: the same listeners, no pile of helper children.
    for (int visit = 0; visit < 2; ++visit) {
        director()->popScene();
        frames(1);
        EXPECT_TRUE(scene->getIsActive());
        EXPECT_EQ(scene->getChildrenCount(), childrenOnScreen);
        // Only the first return is covered again, so the second visit ends with the scene on
        // screen.
        if (visit == 0) {
            director()->pushScene(RecordingScene::create(false, false));
            frames(1);
        }
    }
    dispatcher()->handleKeyReleased(Key::KEY_BACK);
    // One release gives one call; listeners added again on each return would have made it more.
    EXPECT_EQ(scene->backs, 1);
    scene->release();
}

TEST_F(CSceneExTest, SceneTouchIsOptionalAndClaimingDecidesTheRest) {
    struct Case {
        bool enable, claim;
        int begins, moves, ends;
    };
    // With touch off the claim does not matter. An unclaimed begin is counted but brings no move
    // or end.
    const Case cases[] = {{false, true, 0, 0, 0}, {true, false, 1, 0, 0}, {true, true, 1, 1, 1}};
    for (const Case& c : cases) {
        RecordingScene* scene = show(RecordingScene::create(c.enable, false));
        scene->claimTouch = c.claim;
        tap({100.f, 100.f});
        EXPECT_EQ(scene->touchBegins, c.begins) << c.enable << c.claim;
        EXPECT_EQ(scene->touchMoves, c.moves) << c.enable << c.claim;
        EXPECT_EQ(scene->touchEnds, c.ends) << c.enable << c.claim;
    }
}

TEST_F(CSceneExTest, TopTouchIsHeardOnAChildAtTheLowestOrder) {
    RecordingScene* scene = show(RecordingScene::create(true, true));
    // A child with an order below 0 shows that the listening child still comes first; sorting puts
    // the lowest order at the front.
    scene->addChild(tf::Node::create(), -5);
    scene->sortAllChildren();
    tf::Node* first = scene->getChildren().front();
    EXPECT_EQ(first->getLocalZOrder(), INT_MIN);
    EXPECT_TRUE(dispatcher()->hasEventListeners(first));

    // Visited first, so drawn first: it hears only what the scene's own handler left, and both
    // swallow what they claim.
    scene->claimTouch = true;
    tap({50.f, 50.f});
    EXPECT_EQ(scene->touchBegins, 1);
    EXPECT_EQ(scene->topBegins, 0);
    scene->claimTouch = false;
    scene->claimTopTouch = true;
    // The scene's handler sees this tap too but declines it, so the top handler gets the whole of
    // it.
    tap({50.f, 50.f});
    EXPECT_EQ(scene->touchBegins, 2);
    EXPECT_EQ(scene->topBegins, 1);
    EXPECT_EQ(scene->topEnds, 1);
}

TEST_F(CSceneExTest, BackgroundColourLayerSitsBelowTheScreen) {
    RecordingScene* scene = show(RecordingScene::create(false, false));
    EXPECT_EQ(scene->bgColorLayer(), nullptr);
    scene->setSceneBgColor(tf::Color4B(10, 20, 30, 255));
    tf::LayerColor* layer = scene->bgColorLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(layer->getLocalZOrder(), -2);
    EXPECT_EQ(layer->getContentSize(), director()->getVisibleSize());
    EXPECT_EQ(layer->getColor(), tf::Color3B(10, 20, 30));

    // A second colour recolours the same layer and leaves its opacity alone.
    scene->setSceneBgColor(tf::Color4B(1, 2, 3, 0));
    EXPECT_EQ(scene->bgColorLayer(), layer);
    EXPECT_EQ(layer->getColor(), tf::Color3B(1, 2, 3));
    EXPECT_EQ(layer->getOpacity(), 255);

    scene->removeBgColor();
    EXPECT_EQ(scene->bgColorLayer(), nullptr);
    // Touch is off, so there is no helper child and the colour layer was the only one.
    EXPECT_TRUE(scene->getChildren().empty());
    scene->removeBgColor();  // nothing left to remove
}

TEST_F(CSceneExTest, ClassWideSwitchGivesNewScenesAWhiteBackground) {
    // The switch is static and takes effect as a scene is created, so it goes off again before the
    // second one is made. That also leaves it off for other tests.
    CSceneEx::setEnableBgColor(true);
    RecordingScene* white = RecordingScene::create(false, false);
    CSceneEx::setEnableBgColor(false);
    RecordingScene* plain = RecordingScene::create(false, false);
    ASSERT_NE(white->bgColorLayer(), nullptr);
    EXPECT_EQ(white->bgColorLayer()->getColor(), tf::Color3B::WHITE);
    EXPECT_EQ(white->bgColorLayer()->getOpacity(), 255);
    EXPECT_EQ(plain->bgColorLayer(), nullptr);
}

TEST_F(CSceneExTest, EndStopsTheProgram) {
    RecordingScene* scene = show(RecordingScene::create(false, false));
    EXPECT_FALSE(director()->isEnded());
    scene->end();
    EXPECT_TRUE(director()->isEnded());
}

}  // namespace
