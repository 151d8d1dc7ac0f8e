/*
 * Exercises a sprite that acts as a button: where it can be hit, how it looks while pressed, when
 * its callback runs and which names give no button. Each test but the last places the same square
 * in the scene and sends touches through the dispatcher. The callback does nothing but raise taps,
 * which is what the tests compare.
 */
#include <gtest/gtest.h>

#include "game/ui/MySprite.h"
#include "game/ui/UiTestFixture.h"

using namespace tf;

namespace {

class MySpriteTest : public UiTest {
  protected:
    // A 100 x 100 button centred at (240, 400).
    MySprite* addButton() {
        writeSolidPng("square.png", 100, 100, Color4B::WHITE);
        MySprite* sprite = MySprite::create("square.png", [this](MySprite*) { ++taps; });
        sprite->setPosition(240, 400);
        scene->addChild(sprite);
        return sprite;
    }
    int taps = 0;
};

TEST_F(MySpriteTest, ResponseScaleShrinksTheHitAreaAboutTheCentre) {
    MySprite* sprite = addButton();
    sprite->setResponseScale(0.5f);
    // Half of 100 leaves a 50 x 50 area, x from 215 to 265 and y from 375 to 425. The corner (215,
    // 425) still counts as inside, while the other misses lie 28 points from the centre, 3 beyond
    // the edge.
    struct Case {
        Vec2 at;
        bool taps;
    } cases[] = {
        {{240, 400}, true},  {{215, 425}, true},  {{212, 400}, false},
        {{268, 400}, false}, {{240, 372}, false}, {{240, 428}, false},
    };
    for (const Case& c : cases) {
        taps = 0;
        tap(c.at.x, c.at.y);
        EXPECT_EQ(taps == 1, c.taps) << c.at.x << "," << c.at.y;
    }
}

TEST_F(MySpriteTest, PressLooksPressedAndReleaseElsewhereDoesNothing) {
    MySprite* sprite = addButton();
    sprite->setEnableChangeScale(true, 0.9f);
    sprite->setScale(2.f);
    down(240, 400);
    EXPECT_EQ(sprite->getColor(), Color3B::GRAY);
    // The pressed scale replaces the sprite's own instead of multiplying it: 0.9, not 2 x 0.9 =
    // 1.8. The earlier scale has to be remembered for the release.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.9f);
    up(400, 100);
    EXPECT_EQ(sprite->getColor(), Color3B::WHITE);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.f);
    EXPECT_EQ(taps, 0);

    sprite->setCalledBegin();
    down(240, 400);
    EXPECT_EQ(taps, 1) << "activates on the press";
    up(240, 400);
    EXPECT_EQ(taps, 1) << "and not again on release";
}

TEST_F(MySpriteTest, HidingDisablesAndShowingEnablesAgain) {
    MySprite* sprite = addButton();
    sprite->setVisible(false);
    EXPECT_FALSE(sprite->isEnabled());
    // Called directly, without a touch, to show that the disabled state is checked in activate()
    // too.
    sprite->activate();
    EXPECT_EQ(taps, 0);
    sprite->setVisible(true);
    EXPECT_TRUE(sprite->isEnabled());
    tap(240, 400);
    EXPECT_EQ(taps, 1);
}

TEST_F(MySpriteTest, NamesThatCannotBeAButtonGiveNone) {
    // Failure gives a null pointer here, unlike zok_CreateSprite, so callers must check the
    // result.
    EXPECT_EQ(MySprite::create("x"), nullptr);
    EXPECT_EQ(MySprite::create("no_such_picture.png"), nullptr);
    EXPECT_EQ(MySprite::create("#no_such_frame.png"), nullptr);
}

}  // namespace
