/*
 * Exercises a touchable sprite by feeding it finger presses, moves and releases, and comparing the
 * callbacks it makes. A press that is claimed fires the begin callback; the end callback follows
 * only if the finger stayed within the rules for a tap. Other tests cover the pressed look, the
 * click sound, visibility, swallowing and listener registration. Touch mode and swallowing are
 * changed while the sprite is out of the scene, because entering the scene is what registers its
 * listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Node.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokUISpriteEx.h"

using namespace tf;

namespace {

class zokUISpriteExTest : public UiTest {
  protected:
    // A 100 x 100 touchable sprite centred at (240, 400): it covers (190, 350) to (290, 450).
    zokUISpriteEx* addSquare(Node* parent = nullptr) {
        zokUISpriteEx* sprite = zokUISpriteEx::create();
        sprite->setContentSize(Size(100, 100));
        sprite->setPosition(240, 400);
        // The callbacks are attached before the sprite enters the scene, so no touch can go
        // unrecorded.
        record(sprite);
        (parent ? parent : scene)->addChild(sprite);
        return sprite;
    }
    void record(zokUISpriteEx* sprite) {
        sprite->setBeginTouchCallback(
            CallFuncN::create([this](Node*) { heard.push_back("begin"); }));
        sprite->setEndTouchCallback(CallFuncN::create([this](Node* n) {
            heard.push_back("end");
            target = n;
        }));
    }

    // Callback names in the order they arrived; sprites made by addSquare share this list, so
    // tests clear it between steps.
    std::vector<std::string> heard;
    // The node handed to the latest end callback.
    Node* target = nullptr;
};

struct TapCase {
    const char* what;
    Vec2 downAt;
    std::vector<Vec2> moves;
    Vec2 upAt;
    // Widens the touch area rather than describing a rectangle: x extends the left edge and height
    // the top edge, while width leaves the left edge where it is.
    Rect margin;
    std::vector<std::string> expected;
};

TEST_F(zokUISpriteExTest, TapRulesFollowTheFingerMoveToleranceAndMargins) {
    const std::vector<std::string> tapped{"begin", "end"};
    const std::vector<std::string> beganOnly{"begin"};
    // The square spans x 190 to 290, borders included. The tolerance applies to a single move: 200
    // to 231 is 31 points and cancels, 200 to 230 is 30 and does not. The slow drag covers about
    // 120 points in all, but its steps are at most 28.3 (20 across and 20 up), so it remains a
    // tap. Going from 280 to 300 is a step of only 20, yet it leaves the square, and coming back
    // does not revive the tap.
    const std::vector<TapCase> cases = {
        {"tap in the middle", {240, 400}, {}, {240, 400}, {}, tapped},
        {"tap on the border counts", {190, 450}, {}, {190, 450}, {}, tapped},
        {"begins outside: not claimed", {180, 400}, {}, {240, 400}, {}, {}},
        {"ends outside", {240, 400}, {}, {300, 400}, {}, beganOnly},
        {"jump over 30 points in one move", {200, 400}, {{231, 400}}, {231, 400}, {}, beganOnly},
        {"30 points exactly is still a tap", {200, 400}, {{230, 400}}, {230, 400}, {}, tapped},
        {"slow long drag inside",
         {195, 360},
         {{215, 380}, {235, 400}, {255, 420}, {275, 440}},
         {280, 445},
         {},
         tapped},
        {"leaves and comes back", {280, 400}, {{300, 400}, {280, 400}}, {280, 400}, {}, beganOnly},
        {"left margin widens the rect", {175, 400}, {}, {175, 400}, {20, 0, 0, 0}, tapped},
        {"top margin widens the rect", {240, 465}, {}, {240, 465}, {0, 0, 0, 20}, tapped},
        {"margin on the other side only", {175, 400}, {}, {175, 400}, {0, 0, 20, 0}, {}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        // A new sprite for each case keeps margins and press state from leaking into the next one;
        // it is removed at the end so that it cannot claim the next touch.
        zokUISpriteEx* sprite = addSquare();
        sprite->setTouchMargin(c.margin);
        down(c.downAt.x, c.downAt.y);
        for (const Vec2& p : c.moves) move(p.x, p.y);
        up(c.upAt.x, c.upAt.y);
        EXPECT_EQ(heard, c.expected);
        sprite->removeFromParent();
    }
}

TEST_F(zokUISpriteExTest, CallbacksGetTheCallbackOwnerAndMayRemoveTheSprite) {
    zokUISpriteEx* sprite = addSquare();
    tap(240, 400);
    // Without an owner set, the callback receives the sprite itself.
    EXPECT_EQ(target, sprite);

    Node* owner = Node::create();
    scene->addChild(owner);
    sprite->setCallbackOwner(owner);
    tap(240, 400);
    EXPECT_EQ(target, owner);

    sprite->setEndTouchCallback(CallFuncN::create([](Node*) {}));
    // The sprite leaves the scene in the middle of its own touch, so the release and the next
    // frame must cope with a sprite that is no longer there. Only the owner node remains as a
    // child.
    sprite->setBeginTouchCallback(
        CallFuncN::create([sprite](Node*) { sprite->removeFromParent(); }));
    heard.clear();
    tap(240, 400);
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(zokUISpriteExTest, OneImageSpriteScalesUpFromItsBaseScaleWhilePressed) {
    zokUISpriteEx* sprite = zokUISpriteEx::create("bkn_pic_3.png");
    ASSERT_GT(sprite->getContentSize().width, 0.f);
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
    EXPECT_TRUE(sprite->isScaleOnTouch());

    down(240, 400);
    frames(4);
    // Pressing adds 0.2 to the base scale instead of multiplying it: 1 becomes 1.2, and further
    // down 0.5 becomes 0.7, where a factor of 1.2 would give 0.6.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.2f);
    up(240, 400);
    frames(4);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.f);

    // Scaling an unpressed sprite moves its base scale. The press must leave that base alone, or
    // the release would return to the wrong size.
    sprite->setScale(0.5f);
    down(240, 400);
    frames(4);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(sprite->getBaseScale(), 0.5f);
    up(240, 400);
    frames(4);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
}

TEST_F(zokUISpriteExTest, TwoImageSpriteShowsItsPressedImageAndDoesNotScale) {
    zokUISpriteEx* sprite = zokUISpriteEx::create("bkn_pic_3.png", "bkn_pic_1.png");
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
    // Matches on part of the path, since the texture's path may carry a folder in front of the
    // name.
    auto shows = [sprite](const std::string& name) {
        return sprite->getTexture() &&
               sprite->getTexture()->getPath().find(name) != std::string::npos;
    };
    ASSERT_TRUE(shows("bkn_pic_3.png"));

    down(240, 400);
    frames(4);
    EXPECT_TRUE(shows("bkn_pic_1.png"));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.f);
    // Ending outside still brings the normal image back.
    up(470, 10);
    // No frame runs between the release and this check, so the picture has to change back within
    // the touch handling itself.
    EXPECT_TRUE(shows("bkn_pic_3.png"));
}

TEST_F(zokUISpriteExTest, ClickSoundIsTheSpritesOwnElseTheDefaultElseNone) {
    AudioEngine* audio = AudioEngine::getInstance();
    zokUISpriteEx* sprite = addSquare();
    // The default sound is static and shared by all sprites, so the test sets it at the start and
    // resets it at the end to keep it from reaching other tests.
    zokUISpriteEx::setTouchMusic("");
    // The engine is a shared instance, so the test compares against a count taken here instead of
    // expecting absolute numbers.
    uint64_t before = audio->getEffectsStarted();
    tap(240, 400);
    EXPECT_EQ(audio->getEffectsStarted(), before);
    EXPECT_EQ(heard.back(), "end") << "no sound, but the callback still runs";

    zokUISpriteEx::setTouchMusic("music/A3.mp3");
    tap(240, 400);
    EXPECT_EQ(audio->getEffectsStarted(), before + 1);
    EXPECT_EQ(audio->getLastEffectPath(), "music/A3.mp3");

    // The sprite's own sound wins although the default is still set.
    sprite->setTouchSound("music/A2E4.mp3");
    tap(240, 400);
    EXPECT_EQ(audio->getLastEffectPath(), "music/A2E4.mp3");

    // The switch outranks both sounds: the sprite still has its own and the default is still set.
    sprite->setPlayTouchSound(false);
    before = audio->getEffectsStarted();
    tap(240, 400);
    EXPECT_EQ(audio->getEffectsStarted(), before);
    zokUISpriteEx::setTouchMusic("");
}

TEST_F(zokUISpriteExTest, HiddenAncestorsAndTheEnabledSwitchSilenceTouches) {
    Node* grandParent = Node::create();
    Node* parent = Node::create();
    grandParent->addChild(parent);
    scene->addChild(grandParent);
    zokUISpriteEx* single = addSquare(parent);

    grandParent->setVisible(false);
    tap(240, 400);
    EXPECT_TRUE(heard.empty()) << "single touch looks at every ancestor";

    // Multi-touch mode only asks the direct parent.
    single->removeFromParent();
    // Set between leaving and re-entering, so that the listener registered on entry is the
    // multi-touch one. The grandparent is still hidden at this point, yet the tap gets through.
    single->setTouchMode(zokUISpriteEx::kMultiTouch);
    parent->addChild(single);
    tap(240, 400);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end"}));
    heard.clear();
    parent->setVisible(false);
    tap(240, 400);
    EXPECT_TRUE(heard.empty());

    // With both ancestors visible again, the enabled switch is the only thing left that can
    // silence the tap.
    grandParent->setVisible(true);
    parent->setVisible(true);
    single->setEnabled(false);
    tap(240, 400);
    EXPECT_TRUE(heard.empty());
}

TEST_F(zokUISpriteExTest, SwallowingDecidesWhetherTheSpriteBelowHearsTheTouch) {
    zokUISpriteEx* below = addSquare();
    zokUISpriteEx* above = zokUISpriteEx::create();
    above->setContentSize(Size(100, 100));
    above->setPosition(240, 400);
    int aboveBegins = 0;
    above->setBeginTouchCallback(CallFuncN::create([&](Node*) { ++aboveBegins; }));
    // Added last, so it lies over the other square and gets the touch first. It swallows touches
    // by default, which leaves the lower one nothing.
    scene->addChild(above);

    tap(240, 400);
    EXPECT_EQ(aboveBegins, 1);
    EXPECT_TRUE(heard.empty());

    // Leaving and entering again registers a listener with the new swallow setting. The sprite is
    // again the last child and still on top, so both squares now hear the tap.
    above->removeFromParent();
    above->setSwallowTouches(false);
    scene->addChild(above);
    tap(240, 400);
    EXPECT_EQ(aboveBegins, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end"}));
    (void)below;
}

TEST_F(zokUISpriteExTest, TouchEnableOnlyRemovesTheListenerItRegisteredItself) {
    zokUISpriteEx* sprite = addSquare();
    // Re-enter without swallowing, so that both listeners hear the tap.
    sprite->removeFromParent();
    sprite->setSwallowTouches(false);
    scene->addChild(sprite);
    // Adds a second listener next to the one registered when the sprite entered the scene.
    sprite->regTouchEvent();
    tap(240, 400);
    // Both listeners start the press; the sprite has one press state, so the tap ends once.
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "begin", "end"}));

    heard.clear();
    // Takes away only the listener from regTouchEvent, so one begin disappears and the tap still
    // works.
    sprite->setTouchEnable(false);
    tap(240, 400);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end"}))
        << "the listener of entering the scene stays";
}

}  // namespace
