/*
 * Drives the circle game through its real scenes, one frame, tap or direct call at a time, and
 * checks the track, deaths, shield, shop, tutorial, sound switch and circle pool. The fixture
 * seeds the random numbers and starts a game. A test then puts the runner somewhere with placeHero
 * or moves it up the track with climb, and reads the state back from CircleLayer. GameData,
 * ObjectManager, Audio and SceneManager are singletons shared by the cases of a test, so a loop
 * over cases pops its scene and runs a frame before the next game starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/circle/Audio.h"
#include "game/circle/BuyScene.h"
#include "game/circle/Circle.h"
#include "game/circle/CircleLayer.h"
#include "game/circle/CircleManager.h"
#include "game/circle/CoverView.h"
#include "game/circle/Enemy.h"
#include "game/circle/GameLayer.h"
#include "game/circle/GameScene.h"
#include "game/circle/Hero.h"
#include "game/circle/HomeLayer.h"
#include "game/circle/HomeScene.h"
#include "game/circle/ItemLayer.h"
#include "game/circle/MusicSwitch.h"
#include "game/circle/ObjectManager.h"
#include "game/circle/SceneManager.h"
#include "game/circle/Shoplayer.h"
#include "game/circle/SolidCircle.h"
#include "game/circle/TipLayer.h"
#include "game/data/GameData.h"
#include "game/menus/CMainMenu.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/ui/MySprite.h"
#include "game/ui/zokUIMessageBox.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The hand-made layouts' offsets are rounded to a hundredth of a point per axis.
constexpr float kRounding = 4.f;

// Starts games and moves the runner by hand, so that a test need not time its taps to the runner's
// own movement.
class CircleGameTest : public ModeTest {
  protected:
    void SetUp() override {
        ModeTest::SetUp();
        // The seed makes the random layouts repeat from run to run. The tutorial flag sits in the
        // GameData singleton and GameScene reads it, so it is switched off before a test creates
        // its scene.
        tf::Random::seed(7);
        GameData::getInstance()->setisInHelpLayer(false);
    }
    // The layer belongs to the scene. A test that reads it after the scene may have been replaced
    // has to hold its own reference, as the disc test does.
    CircleLayer* startGame() {
        GameScene* scene = show(GameScene::create());
        return scene->getGameLayer()->getCircleLayer();
    }
    // Puts the runner on its circle's rim at `radian` (its run action moves on next frame).
    static void placeHero(CircleLayer* layer, float radian) {
        // Angle 0 is the circle's centre plus (radius, 0), and a quarter turn is the centre plus
        // (0, radius). Only the position changes here: the inside or outside state and the
        // rotation stay as they were.
        const Circle* circle = layer->getHeroCircle();
        layer->getHero()->setPosition(circle->getPosition() +
                                      tf::Vec2{std::cos(radian), std::sin(radian)} *
                                          circle->getRadius());
    }
    // The runner's circle's angle towards its first next circle.
    static float contactRadian(CircleLayer* layer) {
        // The argument order matters: the neighbour comes first, then the circle on which the
        // angle is measured. The current circle must have at least one next circle, as front() on
        // an empty list is undefined.
        return Circle::getNextCircleStartRadian(layer->getHeroCircle()->getNextCircles().front(),
                                                layer->getHeroCircle());
    }
    // The free space between two rims: 0 when they touch, negative when they overlap. Centres 250
    // apart with radii 100 and 120 give 30, and centres 210 apart give -10.
    static float gap(const Circle* a, const Circle* b) {
        return a->getPosition().distance(b->getPosition()) - a->getRadius() - b->getRadius();
    }
    // Keeps the track growing as if the runner crossed up it, `steps` times, each time to a
    // touching next circle. A layout's hub touches nothing until four power pickups have grown
    // it; where it is the only way up, it is grown as they would.
    static void climb(CircleLayer* layer, int steps) {
        for (int i = 0; i < steps; ++i) {
            Circle* next = nullptr;
            // The first pass only looks for a circle that touches already. The second runs only if
            // there was none, and grows the circles that are still apart before testing them
            // again, so a layout with an open way up keeps its hub small.
            for (int pass = 0; pass < 2 && !next; ++pass) {
                for (Circle* c : layer->getHeroCircle()->getNextCircles()) {
                    if (pass == 1 && gap(c, layer->getHeroCircle()) > 0.f)
                        c->toNextRadius(4.f, CircleManager::kRadii[4]);
                    // The first touching circle in list order wins. Touching means a gap within
                    // kRounding either way, so rims that are 3 points apart or 3 points into each
                    // other both count.
                    if (!next && std::fabs(gap(c, layer->getHeroCircle())) < kRounding) next = c;
                }
            }
            // A fatal assertion needs a function that returns void, and it leaves only climb: the
            // calling test runs on with the runner on the last circle it reached.
            ASSERT_NE(next, nullptr) << "no way up from circle " << i;
            // A crossing needs both the contact point and the inside state. From outside, the same
            // jump would only change the runner's side, so the flag is set before jumpHero.
            placeHero(layer, Circle::getNextCircleStartRadian(next, layer->getHeroCircle()));
            layer->getHero()->setIsRunInCircle(true);
            layer->jumpHero();
            // The scroll to the new circle ends at once.
            layer->stopAllActions();
            // Moves the layer by the difference between the middle of the screen and the circle's
            // present place there. A circle shown at (240, 520) moves the layer down by 120. The
            // actions are stopped first, or the scroll would go on from the new position.
            layer->setPosition(layer->getPosition() + tf::Vec2{240.f, 400.f} -
                               layer->convertToWorldSpace(next->getPosition()));
        }
    }
};

TEST_F(CircleGameTest, TheTrackTouchesWithoutOverlapAndRecyclesItsCircles) {
    CircleLayer* layer = startGame();
    std::set<const Circle*> seen;
    int specials = 0;
    int before = 0;
    for (int step = 0; step < 12; ++step) {
        climb(layer, 10);
        const tf::Color3B& colour = layer->getCircleManager()->getCreateCircleColor();
        // The palette index stops at 9: the first round of ten expects colour 1, the ninth colour
        // 9, and the last three rounds stay on 9.
        const tf::Color3B& expected = CircleManager::paletteColor(std::min(step + 1, 9));
        EXPECT_TRUE(colour.r == expected.r && colour.g == expected.g && colour.b == expected.b)
            << "every ten circles the colour moves on, at " << (step + 1) * 10;
        EXPECT_EQ(layer->getHeroCircle()->getColor().g, expected.g) << "and the track follows";
        const int counted = layer->getCircleManager()->getCreateNormalCircleNums();
        EXPECT_LE(counted, CircleManager::kRandomBeforeSpecial);
        // The count of random circles starts again after a special layout, so a lower value than a
        // round ago, say 12 and then 7, proves at least one. Two restarts within a round count
        // once, which makes this a lower bound.
        if (counted < before) ++specials;
        before = counted;
        for (const Circle* c : layer->getCircles()) {
            seen.insert(c);
            for (const Circle* next : c->getNextCircles())
                EXPECT_GT(gap(c, next), -kRounding) << "linked circles overlap";
            // Linked circles may overlap by the rounding of the layouts, but circles without a
            // link must be truly apart. Each pair comes up in both orders, so the link is asked
            // for from either end.
            for (const Circle* other : layer->getCircles()) {
                if (other != c && !c->testHasConnect(other)) {
                    EXPECT_GT(gap(c, other), 0.f) << "unlinked circles overlap";
                }
            }
        }
    }
    EXPECT_EQ(GameData::getInstance()->getCurPassCirclr(), 120);
    EXPECT_GE(specials, 2) << "a special layout follows fifteen random circles";
    EXPECT_LT(ObjectManager::getInstance()->getCircleCount(), 80u)
        << "circles far below are reused";
}

TEST_F(CircleGameTest, TheHubOfTheRingLayoutIsReachedOnlyAfterFourPowerPickups) {
    CircleLayer* layer = startGame();
    Circle* from = layer->getHeroCircle();
    const size_t before = layer->getCircles().size();
    // The position is the centre of the layout's first circle. Adding the radius of the circle
    // below and kRadii[4] puts it straight above with the rims touching.
    layer->getCircleManager()->createCirclesShape5(
        from, from->getPosition() + tf::Vec2{0.f, from->getRadius() + CircleManager::kRadii[4]});
    ASSERT_EQ(layer->getCircles().size(), before + 10);
    // New circles are added at the end of the layer's list, so the layout is what follows the old
    // size. The cast gives the iterator a signed offset.
    std::vector<Circle*> shape(layer->getCircles().begin() + static_cast<long>(before),
                               layer->getCircles().end());
    EXPECT_NEAR(gap(from, shape[0]), 0.f, kRounding) << "the layout starts on top of its circle";
    // Index 7 is the eighth circle of the layout. Indices 1 to 6 are the circles whose pickups are
    // counted, and each one that has any must name this hub as the circle to grow.
    Circle* hub = shape[7];
    int pickups = 0;
    for (int i = 1; i <= 6; ++i) {
        pickups += static_cast<int>(shape[i]->getPowerSprites().size());
        if (!shape[i]->getPowerSprites().empty()) {
            EXPECT_EQ(shape[i]->getToBigCircle(), hub);
        }
    }
    EXPECT_GE(pickups, 4);
    EXPECT_TRUE(layer->getItemLayer()->getPowerBar()->isVisible()) << "the count shows";
    // The gap is tested before each growth, so it must still be open at the starting size and
    // after one, two and three steps. Only the fourth step, to kRadii[4], may close it.
    for (int step = 0; step < 4; ++step) {
        for (Circle* c : hub->getPreCircles()) EXPECT_GT(gap(hub, c), kRounding) << step;
        hub->toNextRadius(static_cast<float>(step + 1), CircleManager::kRadii[step + 1]);
    }
    // These numbers count the layout's circles from one, hence the n - 1: 2 is shape[1], and 9 is
    // shape[8], the circle after the hub.
    for (const int n : {2, 4, 5, 7, 9})
        EXPECT_NEAR(gap(hub, shape[static_cast<size_t>(n - 1)]), 0.f, kRounding) << n;
}

TEST_F(CircleGameTest, ATapCrossesOnlyInsideNearTheContactPoint) {
    struct Case {
        const char* what;
        float alongRim;  // points from the contact point
        bool inside;
        bool crosses;
    };
    const Case cases[] = {
        {"at the contact point", 0.f, true, true},
        {"just before it", 8.f, true, true},
        {"far from it", 80.f, true, false},
        {"outside, at the contact point", 0.f, false, false},
    };
    // Each case gets a fresh game, because a crossing changes the current circle and a failed one
    // changes the runner's side.
    for (const Case& c : cases) {
        CircleLayer* layer = startGame();
        Circle* first = layer->getHeroCircle();
        layer->getHero()->setIsRunInCircle(c.inside);
        // A distance along the rim divided by the radius is an angle in radians: 80 points on a
        // radius of 100 is 0.8. Subtracting it puts the runner at a smaller angle than the contact
        // point.
        placeHero(layer, contactRadian(layer) - c.alongRim / first->getRadius());
        layer->jumpHero();
        EXPECT_EQ(layer->getHeroCircle() != first, c.crosses) << c.what;
        if (!c.crosses) {
            // A tap that does not cross still acts: it takes the runner from the inside of the rim
            // to the outside, or back.
            EXPECT_NE(layer->getHero()->getIsRunInCircle(), c.inside) << c.what;
        }
        EXPECT_EQ(layer->getTapTip(), nullptr) << "the first tap removes the hint";
        director()->popScene();
        frames(1);
    }
}

TEST_F(CircleGameTest, EachWayTheRunnerDiesEndsTheGameUnlessShielded) {
    struct Case {
        const char* what;
        bool shielded;
        bool dies;
    };
    for (const Case& c :
         {Case{"enemy on its side", false, true}, Case{"enemy, shielded", true, false}}) {
        CircleLayer* layer = startGame();
        climb(layer, 1);
        Circle* circle = layer->getHeroCircle();
        circle->addSpeedEnemy(false, 1.f, 1);
        // The enemy just added is the last in the list. Its actions are stopped so that it stays
        // where the test puts it.
        Enemy* enemy = circle->getEnemies().back();
        enemy->stopAllActions();
        layer->getHero()->setIsInGadMode(c.shielded, Hero::kGadSeconds);
        // An enemy is placed in its circle's own space, whose origin is the lower left corner and
        // not the centre. With a radius of 100, a runner at the right end of the rim is (100, 0)
        // from the centre, so the enemy goes to (200, 100).
        enemy->setPosition(layer->getHero()->getPosition() - circle->getPosition() +
                           tf::Vec2{circle->getRadius(), circle->getRadius()});
        layer->testCollsion();
        EXPECT_EQ(layer->getIsOver(), c.dies) << c.what;
        director()->popScene();
        frames(1);
    }

    // Outside, running into the neighbour's rim.
    CircleLayer* layer = startGame();
    layer->getHero()->setIsRunInCircle(false);
    layer->getHero()->stopAllActions();
    const float radian = contactRadian(layer);
    placeHero(layer, radian);
    // Turns the contact angle into degrees for the rotation: an angle of 0 gives -90, and a
    // quarter turn gives -180. The run action is stopped beforehand, so it can't change the pose
    // before the collision test.
    layer->getHero()->setRotation(-(90.f + radian * 180.f / kPi));
    layer->testCollsion();
    EXPECT_TRUE(layer->getIsOver()) << "head in the neighbour";
    EXPECT_NE(waitForResult(), nullptr);
}

TEST_F(CircleGameTest, TheDiscGrowsOnlyOnTheCurrentCircleAndKills) {
    // Kept past the hand-over to the result screen, which may come at once.
    const tf::RefPtr<CircleLayer> layer(startGame());
    EXPECT_FALSE(layer->getHeroCircle()->getSolidCircle()->getCanUpdateRadius())
        << "the first circle's disc never grows";
    climb(layer.get(), 1);
    SolidCircle* disc = layer->getHeroCircle()->getSolidCircle();
    EXPECT_TRUE(disc->getCanUpdateRadius());
    layer->getHero()->stopAllActions();
    // Waits for radius minus 50 points at 6 points a second, with four frames to spare. A radius
    // of 110 takes 60 / 6 = 10 s, about 200 frames of 0.05 s. The runner is stopped first, so it
    // stays put while the disc grows.
    frames(static_cast<int>((layer->getHeroCircle()->getRadius() - 50.f) / 6.f / kFrame) + 4);
    EXPECT_TRUE(layer->getIsOver()) << "disc at " << disc->getRadius();
    EXPECT_EQ(GameData::getInstance()->getMaxPassCircle(), 1) << "the best count is kept";
}

TEST_F(CircleGameTest, TheShieldLastsEightSecondsAndWarnsWithThreeNotes) {
    CircleLayer* layer = startGame();
    Hero* hero = layer->getHero();
    // Notes are compared with this starting count, so those played before the shield went up don't
    // matter.
    const unsigned notes = notesPlayed();
    hero->setIsInGadMode(true, Hero::kGadSeconds);
    EXPECT_TRUE(hero->getShield()->isVisible());
    frames(static_cast<int>(6.4f / kFrame));
    EXPECT_EQ(notesPlayed(), notes) << "no warning before the last 1.5 s";
    // This brings the shield to about 7.9 s, with two of the three warning notes played. The four
    // frames after it pass the 8 s mark, where the third note comes and the shield goes.
    frames(static_cast<int>(1.5f / kFrame));
    EXPECT_TRUE(hero->getIsInGadMode());
    EXPECT_EQ(notesPlayed(), notes + 2);
    frames(4);
    EXPECT_FALSE(hero->getIsInGadMode());
    EXPECT_EQ(notesPlayed(), notes + 3);
    EXPECT_FALSE(hero->getShield()->isVisible());
}

TEST_F(CircleGameTest, TheCarouselSettlesOnTheMiddleCard) {
    CoverView* view = CoverView::create({0, 0, 480, 800}, {480, 1200}, 100.f, 0.2f);
    scene->addChild(view);
    for (int i = 0; i < 6; ++i) view->addCard(tf::Sprite::create());
    // No card has index -1, so the test also fails if the callback is not called.
    int settled = -1;
    view->setCallback([&](int index) { settled = index; });
    view->startMiddleIndex(3);
    EXPECT_EQ(view->getCurCardIndex(), 3);
    EXPECT_FLOAT_EQ(view->getCardByIndex(3)->getScale(), 1.f);
    // Six cards have the indices 0 to 5, and an index past the end gives null.
    EXPECT_EQ(view->getCardByIndex(6), nullptr);
    // Dragged down by 1.6 cards: the nearest card, two below, comes to the middle.
    down(240.f, 400.f);
    // The drag covers 160 points in two moves, at 100 points a card: 3 - 1.6 = 1.4, and the
    // nearest card is 1.
    move(240.f, 480.f);
    move(240.f, 560.f);
    up(240.f, 560.f);
    frames(static_cast<int>(CoverView::kSettleSeconds / kFrame) + 2);
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(view->getCurCardIndex(), 1);
}

TEST_F(CircleGameTest, TheShopBuysTheMiddleCardOrSaysTheStarsAreShort) {
    // Looks only at the direct children of the running scene, where the shop's message box is
    // added.
    auto messageShown = [] {
        for (tf::Node* child : director()->getRunningScene()->getChildren())
            if (dynamic_cast<zokUIMessageBox*>(child)) return true;
        return false;
    };
    struct Case {
        int card;
        bool bought;
        int starsLeft;
    };
    // Owned kind 0 first, then kinds 1 (500 stars) and 2 (800) on sale.
    for (const Case& c : {Case{2, false, 500}, Case{1, true, 0}}) {
        // The order of the cases matters, as both spend from the same 500 stars. The refused card
        // for 800 leaves them untouched, and the card for 500 then takes them to 0.
        Shoplayer* layer = show(BuyScene::create())->getShoplayer();
        ASSERT_EQ(layer->getCardKinds().size(), 10u);
        EXPECT_TRUE(layer->getUsedMark()->isVisible()) << "the chosen kind starts in the middle";
        layer->getCoverView()->startMiddleIndex(c.card);
        // The selection is reported by hand instead of waiting for the carousel to settle. It has
        // to come before onBuy, which acts on the selected card.
        layer->selCallBack(c.card);
        ASSERT_TRUE(layer->getBuyButton()->isVisible());
        layer->onBuy();
        frames(1);
        GameData* data = GameData::getInstance();
        EXPECT_EQ(messageShown(), !c.bought) << c.card;
        EXPECT_EQ(data->getMaxStarNum(), c.starsLeft);
        EXPECT_EQ(data->isHeroTypeHadBuy(c.card), c.bought);
        EXPECT_EQ(layer->getUsedMark()->isVisible(), c.bought);
        EXPECT_EQ(layer->getCardKinds()[c.card], c.card) << "the card keeps its place";
        director()->popScene();
        frames(1);
    }
}

TEST_F(CircleGameTest, APurchaseNeedsTheStarsAndSurvivesARestart) {
    GameData* data = GameData::getInstance();
    ASSERT_EQ(data->getMaxStarNum(), 500);
    EXPECT_FALSE(data->purchaseHeroType(2)) << "800 stars";
    EXPECT_EQ(data->getMaxStarNum(), 500);
    EXPECT_TRUE(data->purchaseHeroType(1));
    EXPECT_EQ(data->getMaxStarNum(), 0);
    EXPECT_FALSE(data->purchaseHeroType(1)) << "owned already";
    // Dropping the store's instance and loading the data again acts as a restart: what is read
    // afterwards must have been saved. The bought kind also comes back as the chosen one.
    tf::UserDefault::destroyInstance();
    data->initData();
    EXPECT_EQ(data->getMaxStarNum(), 0);
    EXPECT_TRUE(data->isHeroTypeHadBuy(1));
    EXPECT_FALSE(data->isHeroTypeHadBuy(2));
    EXPECT_EQ(data->getSelHeroKind(), 1);
}

TEST_F(CircleGameTest, TheTutorialsTipsWaitForTapsAndTheRunnerAndNothingKills) {
    // The flag has to be set before the scene is created, since the tip layer is made along with
    // it.
    GameData::getInstance()->setisInHelpLayer(true);
    GameScene* scene = show(GameScene::create());
    TipLayer* tips = scene->getGameLayer()->getTipLayer();
    CircleLayer* layer = scene->getGameLayer()->getCircleLayer();
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getTipStep(), 0);
    frames(static_cast<int>(1.f / kFrame) + 1);
    EXPECT_EQ(tips->getTipStep(), 1) << "the first tip comes after a second";
    tap(240.f, 400.f);
    EXPECT_EQ(tips->getTipStep(), 1) << "a tap while the tip slides in is ignored";
    frames(static_cast<int>(TipLayer::kSlideSeconds / kFrame) + 1);
    tap(240.f, 400.f);
    EXPECT_EQ(tips->getTipStep(), 2);
    frames(static_cast<int>(TipLayer::kSlideSeconds / kFrame) + 1);
    tap(240.f, 400.f);
    ASSERT_EQ(layer->getCircles().size(), 2u) << "the second circle shows";
    layer->getHero()->setIsRunInCircle(true);
    // The last tap shows the second circle but leaves the step at 2. Only the runner's arrival
    // moves it on, and the wait gives up after 400 frames, or 20 s.
    for (int i = 0; i < 400 && tips->getTipStep() == 2; ++i) frames(1);
    EXPECT_EQ(tips->getTipStep(), 3) << "the runner reached the contact point";
    layer->gameOver(CircleLayer::kEnemyReason);
    EXPECT_FALSE(layer->getIsOver()) << "nothing ends the tutorial";
    GameData::getInstance()->setisInHelpLayer(false);
}

TEST_F(CircleGameTest, TheMusicSwitchTurnsMusicAndSoundTogetherAndIsKept) {
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/items.plist");
    Audio::purgeInstance();
    MusicSwitch* music = MusicSwitch::create();
    ASSERT_TRUE(music);
    ASSERT_TRUE(Audio::getInstance()->getMusicCanPlay());
    music->music_callBack();
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
    // A new Audio instance has to read its settings again, so this tells a stored choice from one
    // held in memory. The same switch then works on the new instance.
    Audio::purgeInstance();
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay()) << "kept in the store";
    EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
    music->music_callBack();
    EXPECT_TRUE(Audio::getInstance()->getSoundCanPlay());
    Audio::purgeInstance();
}

// The pictures only the circle game shows; the menu never does.
bool circlePicturesCached() {
    // Looks the pictures up without loading them. One of the two is enough for true, so a false
    // result means that both are gone.
    const tf::TextureCache* textures = tf::TextureCache::getInstance();
    return textures->getTextureForKey("img/circles.png") ||
           textures->getTextureForKey("img/items.png");
}

TEST_F(CircleGameTest, LeavingTheGameLetsItsPoolAndPicturesGoAndTheNextGamePoolsAgain) {
    ObjectManager* pool = ObjectManager::getInstance();
    // The menu becomes the bottom scene, so that popToRootScene ends there whichever way the game
    // was left.
    director()->replaceScene(CSingleton<CMainMenu>::getInstance());
    frames(3);
    struct Way {
        const char* what;
        std::function<void(CircleLayer*)> leave;
    };
    const Way ways[] = {
        {"dead, through the result screen",
         [this](CircleLayer* layer) {
             layer->getHero()->setIsRunInCircle(false);
             layer->getHero()->stopAllActions();
             placeHero(layer, contactRadian(layer));
             layer->testCollsion();
             EXPECT_NE(waitForResult(), nullptr);
         }},
        {"paused, to the game's home screen and back",
         [](CircleLayer*) {
             SceneManager::getInstance()->replaceScene("HomeScene", 0.f);
             // The home screen tops the pool up to its fill before play.
             frames(HomeLayer::kPoolTarget + 2);
             EXPECT_GE(ObjectManager::getInstance()->getCircleCount(), HomeLayer::kPoolTarget);
             dynamic_cast<HomeScene*>(director()->getRunningScene())->onkeyBack();
         }},
    };
    for (const Way& way : ways) {
        // Started as its tile starts it: its pictures are decoded first, then the game is made.
        CModeTable* modes = CSingleton<CModeTable>::getInstance();
        GameScene* game = nullptr;
        // The game may be made some frames after this call, once its pictures are decoded. The
        // callback writes to the local variable, and the loop below waits up to 100 frames for it.
        modes->prepare(GameScene::kMode,
                       [&] { game = dynamic_cast<GameScene*>(modes->start(GameScene::kMode, 0)); });
        for (int frame = 0; frame < 100 && !game; ++frame) frames(1);
        ASSERT_NE(game, nullptr) << way.what;
        frames(1);
        CircleLayer* layer = game->getGameLayer()->getCircleLayer();
        climb(layer, 40);
        ASSERT_GT(pool->getCircleCount(), 0u) << way.what;
        way.leave(layer);
        director()->popToRootScene();
        frames(3);
        ASSERT_EQ(director()->getRunningScene(), CSingleton<CMainMenu>::getInstance()) << way.what;
        EXPECT_EQ(pool->getCircleCount(), 0u) << way.what;
        EXPECT_FALSE(circlePicturesCached()) << way.what;
    }

    // The next game builds its track again and recycles as before.
    GameScene* again = show(GameScene::create());
    CircleLayer* layer = again->getGameLayer()->getCircleLayer();
    climb(layer, 60);
    EXPECT_EQ(GameData::getInstance()->getCurPassCirclr(), 60);
    EXPECT_TRUE(circlePicturesCached());
    // More circles in the pool than on the track means that some wait there for reuse, and fewer
    // than 60 after 60 crossings means that reuse took place.
    EXPECT_GT(pool->getCircleCount(), layer->getCircles().size());
    EXPECT_LT(pool->getCircleCount(), 60u) << "circles far below are reused";
}

TEST_F(CircleGameTest, MovingBetweenTheGamesScreensKeepsThePool) {
    GameScene* game = show(GameScene::create());
    climb(game->getGameLayer()->getCircleLayer(), 20);
    const size_t pooled = ObjectManager::getInstance()->getCircleCount();
    // The pause menu's restart.
    SceneManager::getInstance()->replaceScene("GameScene", 0.f);
    frames(2);
    // The scene must really have changed, or an unchanged pool would prove nothing.
    ASSERT_NE(director()->getRunningScene(), game);
    EXPECT_EQ(ObjectManager::getInstance()->getCircleCount(), pooled)
        << "the new track is built from the same circles";
}

}  // namespace
