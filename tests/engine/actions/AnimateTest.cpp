#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/Sequence.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

class AnimateTest : public tftest::DirectorFixture {
  protected:
    Scene* scene = nullptr;
    std::vector<SpriteFrame*> frameList;
    RefPtr<SpriteFrame> still;

    void SetUp() override {
        DirectorFixture::SetUp();
        scene = runScene();
        for (int i = 0; i < 3; ++i) {
            SpriteFrame* f = SpriteFrame::createWithTexture(nullptr, Rect(i * 10.f, 0, 10, 10));
            f->setName("walk" + std::to_string(i) + ".png");
            frameList.push_back(f);
        }
        still = SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 20, 20));
        still->setName("still.png");
    }
    void TearDown() override {
        AnimationCache::destroyInstance();
        DirectorFixture::TearDown();
    }
    // The name of the frame the sprite shows.
    static std::string shown(Sprite* s) { return s->getSpriteFrame()->getName(); }
};

TEST_F(AnimateTest, PlaysTheCachedFramesInTimeAndRestoresTheFirstPicture) {
    Animation* walk = Animation::createWithSpriteFrames(frameList, 0.25f, 2);
    walk->setRestoreOriginalFrame(true);
    AnimationCache::getInstance()->addAnimation(walk, "walk");
    frames(1);  // only the cache holds the animation now

    Sprite* sprite = Sprite::createWithSpriteFrame(still);
    scene->addChild(sprite);
    Animate* animate = Animate::create(AnimationCache::getInstance()->getAnimation("walk"));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.5f);
    sprite->runAction(animate);
    // The first frame shows at once, then one frame per delay, twice over.
    std::vector<std::string> seen{shown(sprite)};
    for (int i = 0; i < 6; ++i) {
        frames(1);
        seen.push_back(shown(sprite));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"walk0.png", "walk1.png", "walk2.png", "walk0.png",
                                              "walk1.png", "walk2.png", "still.png"}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // Without the restore flag the last frame stays; the reverse plays the frames backwards.
    Animation* once = Animation::createWithSpriteFrames(frameList, 0.25f);
    Sprite* other = Sprite::createWithSpriteFrame(still);
    scene->addChild(other);
    Animate* forward = Animate::create(once);
    other->runAction(Sequence::create(forward->clone(), forward->reverse(), nullptr));
    seen = {shown(other)};
    for (int i = 0; i < 6; ++i) {
        frames(1);
        seen.push_back(shown(other));
    }
    // Inside a sequence each animation starts on the frame the sequence reaches it.
    EXPECT_EQ(seen, (std::vector<std::string>{"still.png", "walk1.png", "walk2.png", "walk2.png",
                                              "walk1.png", "walk0.png", "walk0.png"}));
}

TEST_F(AnimateTest, NothingToAnimateIsHarmless) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("absent"), nullptr);
    // A plain node is no sprite: the action runs its time and changes nothing.
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Animate::create(Animation::createWithSpriteFrames(frameList, 0.25f)));
    frames(4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // An animation without frames lasts no time.
    Sprite* s = Sprite::createWithSpriteFrame(still);
    scene->addChild(s);
    s->runAction(Animate::create(Animation::create()));
    frames(1);
    EXPECT_EQ(shown(s), "still.png");
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

}  // namespace
