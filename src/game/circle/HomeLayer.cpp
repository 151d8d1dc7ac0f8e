/*
 * Builds the home screen once in init and then does two small jobs while it is shown: one pool
 * step per frame, and the back key. init clears the running counters, loads the sprite sheets,
 * places title and bars, then lets addButtons lay out everything that can be touched. Buttons
 * leave through SceneManager, which builds the next screen at once, so whatever that screen reads
 * must be stored before the call. addButtons also passes the start button's place to addRunners,
 * so the heroes follow that button if it is moved.
 */
#include "game/circle/HomeLayer.h"

#include <numbers>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/circle/BackgroundLayer.h"
#include "game/circle/BestBar.h"
#include "game/circle/CircleAction.h"
#include "game/circle/Hero.h"
#include "game/circle/MusicSwitch.h"
#include "game/circle/ObjectManager.h"
#include "game/circle/SceneManager.h"
#include "game/data/GameData.h"
#include "game/rating/CRateButton.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRunnerRadius = 116.f;
constexpr float kRunnerSpeed = 300.f;

}  // namespace

HomeLayer* HomeLayer::create() {
    return tf::createWith(new HomeLayer(), [](HomeLayer* layer) { return layer->init(); });
}

bool HomeLayer::init() {
    if (!BasicLayer::init()) return false;
    GameData* data = GameData::getInstance();
    // Both running counters go back to zero whenever a home layer is built, so figures from the
    // last run do not linger; the stored maxima read below are left alone.
    data->setCurStarNum(0);
    data->setCurPassCirclr(0);
    // The sheets are added before any sprite is made, since the pictures below are asked for by
    // frame name.
    addSheets({"language.plist", "img/items.plist", "img/roles.plist", "img/circles.plist"});
    getResolutionLayer()->setBgSprite("img/bg/shouye_beijing.png");

    tf::Sprite* title = zok_CreateSprite("gameTitle.png");
    title->setPosition(perVec2(0.5f, 0.85f));
    addChild(title);
    if (tf::Node* best =
            BestBar::create("shouye_3.png", "shouye_2.png", data->getMaxPassCircle(), 50.f)) {
        best->setName("bestBar");
        // Clear of the title's second line.
        best->setPosition(perVec2(0.5f, 0.74f));
        addChild(best);
    }
    if (tf::Node* stars = BestBar::create("shouye_heitiao.png", "youxijiemian_3.png",
                                          data->getMaxStarNum(), 35.f)) {
        stars->setName("starBar");
        // Anchored at its left edge, the bar keeps its left margin whatever its width and extends
        // to the right for a longer number.
        stars->setAnchorPoint({0.f, 0.5f});
        stars->setPosition(perVec2(0.0338f, 0.9659f));
        addChild(stars);
    }
    addButtons();
    scheduleUpdate();
    return true;
}

void HomeLayer::addButtons() {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    tf::Node* holder = tf::Node::create();
    // The buttons are placed as fractions of this fixed 720 by 1280 box instead of the window, so
    // their distances from each other stay the same on every window size. The box itself goes to
    // the window's centre.
    holder->setContentSize({720.f, 1280.f});
    holder->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(holder);
    auto button = [holder](const char* name, const char* frame, float x, float y,
                           std::function<void()> action) {
        MySprite* sprite = MySprite::create(frame, [action](MySprite*) { action(); });
        // A button whose picture cannot be made is left out and the rest of the screen still comes
        // up; callers that use the result have to check it.
        if (!sprite) return static_cast<MySprite*>(nullptr);
        sprite->setName(name);
        sprite->setSwallTouchs(true);
        sprite->setPosition(perVec2(x, y, holder));
        holder->addChild(sprite);
        return sprite;
    };
    MySprite* start = button("start", "#shouye_kaishi.png", 0.f, 0.042f, [] {
        // The flag is set before replaceScene because that call constructs the game scene
        // immediately. The start and tutorial buttons open the same scene and differ in this flag
        // alone, so each must set it, or the value of an earlier visit would stay.
        GameData::getInstance()->setisInHelpLayer(false);
        SceneManager::getInstance()->replaceScene("GameScene", 1.f);
    });
    button("tutorial", "#shouye_bangzhu.png", 0.1623f, -0.1181f, [] {
        GameData::getInstance()->setisInHelpLayer(true);
        SceneManager::getInstance()->replaceScene("GameScene", 1.f);
    });
    button("shop", "#shouye_goumai.png", -0.1641f, -0.1185f,
           [] { SceneManager::getInstance()->replaceScene("BuyScene", 1.f); });
    // The button's position is relative to the holder, while the runners become children of the
    // layer, so the holder's position is added to bring the centre into layer coordinates.
    if (start) addRunners(start->getPosition() + holder->getPosition());

    // The rank board has no screen of its own here: the sprite only decorates.
    tf::Sprite* rank = zok_CreateSprite("shouye_paihang.png");
    rank->setPosition(perVec2(0.8741f, 0.16f));
    addChild(rank);
    if (MusicSwitch* music = MusicSwitch::create()) {
        music->setPosition(perVec2(0.1218f, 0.16f));
        addChild(music);
    }
    if (CRateButton* rate = CRateButton::create("shouye_pinfen.png", "pingfen_1.png")) {
        rate->setName("rate");
        rate->setPosition(perVec2(0.3718f, 0.16f));
        addChild(rate);
    }
}

void HomeLayer::addRunners(const tf::Vec2& centre) {
    const char* frames[] = {"goumai_5_4.png", "goumai_9_4.png", "goumai_8_4.png"};
    // Start angles in radians, a third of a turn apart: -90, 30 and 150 degrees. Entry i belongs
    // to picture i of the list above.
    const float starts[] = {-kPi / 2.f, 0.5236f, 2.618f};
    for (int i = 0; i < 3; ++i) {
        Hero* hero = Hero::create(kRunnerSpeed, starts[i], true);
        if (!hero) continue;
        hero->setSpriteFrame(zok_GetSpriteFrame(frames[i]));
        CircleConfig config{.centre = centre,
                            .radius = kRunnerRadius,
                            .startRadian = starts[i],
                            .correctAngle = 90.f,
                            .clockwise = true};
        // The time for one lap is circumference divided by speed: 2 x pi x 116 is about 729
        // points, and at 300 points a second that gives about 2.43 seconds. Deriving it keeps the
        // lap right when radius or speed changes.
        CircleAction* run = CircleAction::create(2.f * kPi * kRunnerRadius / kRunnerSpeed, config);
        hero->runAction(run);
        // Applies the action's state for time zero now, so the hero does not wait for the first
        // scheduled step to reach its start angle. It has to follow runAction, which gives the
        // action its target.
        run->update(0.f);
        addChild(hero, 2);
    }
}

void HomeLayer::update(float) {
    ObjectManager* pool = ObjectManager::getInstance();
    // At most one circle is added per frame, so an empty pool takes at least 28 frames to fill and
    // no single frame carries the whole cost. Without a layer argument nothing is retired, and the
    // index and radius are provisional, since reuse sets both anew.
    if (pool->getCircleCount() < kPoolTarget) pool->getOrCreateCircle(0, 100.f);
}

void HomeLayer::onBack() {
    if (getChildByName("rankLayer")) {
        removeChildByName("rankLayer");
        return;
    }
    // The circle game is one game of the collection: back leaves it for the screen that
    // started it.
    tf::Director::getInstance()->popScene();
}
