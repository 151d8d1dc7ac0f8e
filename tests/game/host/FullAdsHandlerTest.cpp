/*
 * Tests the waits that FullAdsHandler puts between a finished game and its continuation, with or
 * without an ad. Each wait adds a blocking dialog to the running scene, stores one continuation,
 * and ends by a short pause, the host's close report or the dialog's timeout. Whichever comes
 * first runs the continuation, and later ones must find nothing to run. The last test drives
 * FullTouchDialog alone, with a director of its own.
 */
#include "HostTest.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "game/host/FullAdsHandler.h"
#include "game/host/FullTouchDialog.h"

namespace {

class FullAdsHandlerTest : public HostTest {
  protected:
    FullAdsHandler* handler() { return FullAdsHandler::getInstance(); }
    bool blocked() const { return scene->getChildByName("dialog_banLayer") != nullptr; }
    // The returned function keeps a reference to runs, so the counter has to outlive the wait it
    // is handed to.
    std::function<void()> counter(int& runs) {
        return [&runs] { ++runs; };
    }
};

TEST_F(FullAdsHandlerTest, WithoutAnAdTheGameGoesOnAfterAShortBlockedPause) {
    struct Case {
        bool adReady;
        bool skipAd;
    };
    // The second case has an ad ready but asks to skip it, and must behave just like having none.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        adReady = c.adReady;
        calls.clear();
        int runs = 0;
        handler()->showFull(counter(runs), c.skipAd);
        tf::Node* dialog = scene->getChildByName("dialog_banLayer");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getLocalZOrder(), 10000);
        EXPECT_NE(dialog->getChildByName("bg"), nullptr);
        EXPECT_EQ(runs, 0);
        advance(0.15f);
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(blocked());
        EXPECT_EQ(countCalls("doShowFullAd"), 0u);
        // This runs past the dialog's timeout of five seconds, which must not call the
        // continuation a second time.
        advance(6.f);
        EXPECT_EQ(runs, 1) << "ready " << c.adReady << " skip " << c.skipAd;
    }
}

TEST_F(FullAdsHandlerTest, AReadyAdIsShownAndTheGameGoesOnWhenTheHostReportsItClosed) {
    adReady = true;
    int runs = 0;
    handler()->showFull(counter(runs), false);
    EXPECT_EQ(countCalls("doShowFullAd (Z)V true"), 1u);
    // Two seconds are far longer than the pause used without an ad, so only the report can end
    // this wait.
    advance(2.f);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(blocked());

    CPlatformDelegate::onInterstitialClosed();
    advance(0.35f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(blocked());
    advance(6.f);
    EXPECT_EQ(runs, 1);
}

TEST_F(FullAdsHandlerTest, TheSafetyTimeoutGoesOnAndALateReportFindsNothing) {
    adReady = true;
    int runs = 0;
    handler()->showFull(counter(runs), false);
    advance(4.9f);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(blocked());
    advance(0.4f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(blocked());

    // The host finally reports, and the result screen's next pause starts before the report
    // reaches the game: the report must not cut that pause short.
    int popRuns = 0;
    CPlatformDelegate::onInterstitialClosed();
    // Reports take about 0.3 s to arrive, so this one is still on its way when the new pause
    // begins and comes due within the next 0.35 s. Both counters at 1 show that neither
    // continuation ran twice.
    advance(0.2f);
    handler()->onPopScene(counter(popRuns));
    advance(0.35f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(popRuns, 1);
    EXPECT_FALSE(blocked());
}

TEST_F(FullAdsHandlerTest, TheBlockingDialogSwallowsEveryTouchUntilTheWaitEnds) {
    int below = 0;
    auto* listener = tf::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](tf::Touch*, tf::Event*) {
        ++below;
        return true;
    };
    tf::Node* button = tf::Node::create();
    // The button's z-order of 100 is below the dialog's 10000, so the dialog gets each touch
    // first.
    scene->addChild(button, 100);
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);

    int runs = 0;
    handler()->onPopScene(counter(runs));
    tf::EventDispatcher* dispatcher = scene->getEventDispatcher();
    // Two touch ids make sure that a second finger is blocked as well as the first.
    for (int id : {0, 1}) {
        dispatcher->handleTouchBegan(id, {240.f, 400.f});
        dispatcher->handleTouchEnded(id, {240.f, 400.f});
    }
    EXPECT_EQ(below, 0);
    advance(0.15f);
    EXPECT_EQ(runs, 1);
    dispatcher->handleTouchBegan(0, {240.f, 400.f});
    dispatcher->handleTouchEnded(0, {240.f, 400.f});
    EXPECT_EQ(below, 1);
}

TEST_F(FullAdsHandlerTest, PausesRunTheirContinuationOnceAndCanBeDropped) {
    int first = 0, second = 0;
    handler()->onPopScene(counter(first));
    // The second pause replaces the stored continuation of the first, which then never runs, but
    // it adds its own dialog. Both dialogs have to go when the pause ends.
    handler()->onPopScene(counter(second));
    advance(0.15f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(blocked()) << "every blocking dialog goes when the wait ends";

    // A continuation may start the next wait; that wait is not swept away with the first.
    int next = 0;
    // The inner wait begins while the outer one is ending. The screen must still be blocked after
    // the first 0.15 s, and the inner continuation comes only with the second.
    handler()->onPopScene([&] { handler()->showFull(counter(next), true); });
    advance(0.15f);
    EXPECT_TRUE(blocked());
    advance(0.15f);
    EXPECT_EQ(next, 1);

    int dropped = 0;
    handler()->onPopScene(counter(dropped));
    // Dropping the continuation leaves the dialog up, and the pause no longer removes it. The
    // dialog's own timeout does so: it is still there after 1 s and gone by 5.5 s.
    handler()->cleanFullCallbacks();
    advance(1.f);
    EXPECT_EQ(dropped, 0);
    EXPECT_FALSE(handler()->getOnPopSceneCallback());
    // The dropped pause's dialog does not block the screen for good.
    EXPECT_TRUE(blocked());
    advance(4.5f);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(dropped, 0);
}

TEST(FullTouchDialog, TimesOutOnceAfterAboutFiveSecondsOnScreenOnly) {
    tf::Director* director = tf::Director::getInstance();
    // At 0.05 s a frame, the five seconds of the timeout take about 100 frames.
    director->setFixedDeltaTime(0.05f);
    tf::Scene* scene = tf::Scene::create();
    director->runWithScene(scene);
    director->mainLoop();

    int timeouts = 0;
    FullTouchDialog* dialog = FullTouchDialog::create();
    dialog->setTimeoutCallback([&](FullTouchDialog* d) {
        ++timeouts;
        EXPECT_EQ(d, dialog);
    });
    // Time off the screen does not count.
    tf::RefPtr<FullTouchDialog> held(dialog);
    for (int i = 0; i < 200; ++i) director->mainLoop();
    EXPECT_FLOAT_EQ(dialog->getTimeLeft(), 5.f);

    scene->addChild(dialog);
    // The 98 frames make 4.9 s and ten more make 5.4 s, so the timeout falls between the two
    // checks. The next 200 frames show that it does not repeat.
    for (int i = 0; i < 98; ++i) director->mainLoop();
    EXPECT_EQ(timeouts, 0);
    for (int i = 0; i < 10; ++i) director->mainLoop();
    EXPECT_EQ(timeouts, 1);
    for (int i = 0; i < 200; ++i) director->mainLoop();
    EXPECT_EQ(timeouts, 1);

    // Without its listener the dialog lets touches through.
    dialog->removeListener();
    int below = 0;
    auto* listener = tf::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](tf::Touch*, tf::Event*) { return ++below > 0; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    director->getEventDispatcher()->handleTouchBegan(0, {10.f, 10.f});
    EXPECT_EQ(below, 1);
    // The test gives up its reference to the dialog before the director is destroyed.
    held.reset();
    tf::Director::destroyInstance();
}

}  // namespace
