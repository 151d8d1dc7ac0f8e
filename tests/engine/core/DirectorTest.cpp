/*
 * Checks the main loop: the scene stack, the time step passed to timers, the fit of the design
 * size to the window, and work handed to the main thread. LoggingScene records its lifecycle calls
 * in a log owned by the fixture, and take() empties that log, so a check sees only what happened
 * since the previous one. Scene changes and queued functions wait for a frame, so the tests make a
 * request first and then step with frames(). Threads are joined before the locals they refer to go
 * out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/MainThreadPromise.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

using Log = std::vector<std::string>;

// A scene that writes its lifecycle calls into a shared log.
class LoggingScene : public Scene {
  public:
    static LoggingScene* create(const std::string& name, Log& log) {
        // The constructor is private, so a scene is always initialised and handed to the
        // autorelease pool before anyone gets it.
        auto* scene = new LoggingScene(name, log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    // On the way in the base class runs first, and on the way out it runs last, so the log line
    // stands after the work of entering and before the work of leaving.
    void onEnter() override {
        Scene::onEnter();
        m_log.push_back(m_name + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        m_log.push_back(m_name + ".entered");
    }
    void onExitTransitionDidStart() override {
        m_log.push_back(m_name + ".leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        m_log.push_back(m_name + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        m_log.push_back(m_name + ".cleanup");
        Scene::cleanup();
    }

  private:
    LoggingScene(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    std::string m_name;
    // Not owned: the log must outlive the scene, which still writes to it on exit and cleanup.
    Log& m_log;
};

class DirectorTest : public tftest::DirectorFixture {
  protected:
    Log log;
    LoggingScene* scene(const std::string& name) { return LoggingScene::create(name, log); }
    // The log since the last call.
    Log take() { return std::exchange(log, {}); }
};

TEST_F(DirectorTest, SceneStackEntersAndExitsInOrderOneFrameLater) {
    LoggingScene* a = scene("A");
    director()->runWithScene(a);
    // The request is only stored; the scene starts to run in the next frame.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(take(), (Log{"A.enter", "A.entered"}));

    // Push: the covered scene leaves without cleanup and stays on the stack.
    LoggingScene* b = scene("B");
    director()->pushScene(b);
    frames(1);
    EXPECT_EQ(take(), (Log{"A.leaving", "A.exit", "B.enter", "B.entered"}));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    // Replace: the old top leaves with its cleanup.
    LoggingScene* c = scene("C");
    director()->replaceScene(c);
    frames(1);
    EXPECT_EQ(take(), (Log{"B.leaving", "B.exit", "B.cleanup", "C.enter", "C.entered"}));
    // Replacing swaps only the top of the stack, so A is still there below C.
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    // Pop: back to the covered scene, which enters again.
    director()->popScene();
    frames(1);
    EXPECT_EQ(take(), (Log{"C.leaving", "C.exit", "C.cleanup", "A.enter", "A.entered"}));
    EXPECT_EQ(director()->getRunningScene(), a);

    // Popping the last scene ends the program; the loop does nothing more.
    director()->popScene();
    // Ending shows at once, without a frame in between.
    EXPECT_TRUE(director()->isEnded());
    const uint64_t before = director()->getTotalFrames();
    frames(3);
    EXPECT_EQ(director()->getTotalFrames(), before);
}

TEST_F(DirectorTest, PopToRootCleansUpEveryScenePoppedOnTheWay) {
    LoggingScene* root = scene("R");
    director()->runWithScene(root);
    frames(1);
    // The extra reference keeps M alive after it leaves the stack, so its timer can still be asked
    // about below.
    RefPtr<LoggingScene> middle = scene("M");
    director()->pushScene(middle);
    frames(1);
    int middleTicks = 0;
    middle->schedule([&](float) { ++middleTicks; }, "tick");
    director()->pushScene(scene("T"));
    frames(1);
    take();
    // Read here instead of assumed to be zero, because only ticks after this point would be wrong.
    const int ticksWhileCovered = middleTicks;

    director()->popToRootScene();
    frames(1);
    const Log seen = take();
    // Either scene may be cleaned up first; what matters is that both are, and that the root
    // finishes entering last.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "M.cleanup"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "T.cleanup"), seen.end());
    EXPECT_EQ(seen.back(), "R.entered");
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_FALSE(middle->isScheduled("tick"));

    // Pushed and popped before it ever ran: the running scene is not torn down and re-entered.
    director()->pushScene(scene("X"));
    director()->popScene();
    frames(1);
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(director()->getRunningScene(), root);
    EXPECT_EQ(middleTicks, ticksWhileCovered);
}

TEST_F(DirectorTest, FixedStepAndTimeScaleDriveTheScheduler) {
    runScene();
    float seen = 0.f;
    int calls = 0;
    // The fixture's address serves only as the key under which the timer is later removed.
    scheduler()->scheduleUpdate(this, 0, [&](float dt) {
        seen += dt;
        ++calls;
    });
    frames(4);
    EXPECT_FLOAT_EQ(seen, 1.f);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), kStep);

    scheduler()->setTimeScale(2.f);
    frames(2);
    // Two frames of 0.25 s at double speed add one more second.
    EXPECT_FLOAT_EQ(seen, 2.f);
    // The Director's own frame time is the real step; only what the scheduler hands out scales.
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), kStep);
    EXPECT_EQ(calls, 6);
    // The callback refers to locals of this test, so it has to be gone before they are.
    scheduler()->unscheduleUpdate(this);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoTimersButStillServesTheQueueAndThePool) {
    runScene();
    int ticks = 0, steps = 0;
    scheduler()->scheduleUpdate(this, 0, [&](float) { ++ticks; });
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    director()->performFunctionInMainThread([&] { ++steps; });
    const uint64_t before = director()->getTotalFrames();
    frames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(steps, 1);
    // Frames without animation are not counted.
    EXPECT_EQ(director()->getTotalFrames(), before);
    // Even a stopped loop empties the pool, or released objects would pile up during a long pause.
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);

    director()->startAnimation();
    frames(2);
    EXPECT_EQ(ticks, 2);
    scheduler()->unscheduleUpdate(this);
}

TEST_F(DirectorTest, RealClockIsUsedWithoutAFixedStepAndNeverJumpsFar) {
    // A step of zero turns the fixed step off, so frame times come from the real clock.
    director()->setFixedDeltaTime(0.f);
    runScene();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frames(1);
    EXPECT_GT(director()->getDeltaTime(), 0.f);
    // Longer than the largest step allowed, 0.25 s, so the limit has to take effect.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    frames(1);
    EXPECT_LE(director()->getDeltaTime(), 0.25f);
    // After a stop, the time spent stopped is not a frame.
    director()->stopAnimation();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    director()->startAnimation();
    frames(1);
    // The first frame after a restart counts no time at all, so the 30 ms pause must leave exactly
    // zero.
    EXPECT_EQ(director()->getDeltaTime(), 0.f);
}

TEST_F(DirectorTest, DesignWidthIsFixedAndTheVisibleHeightFollowsTheFrame) {
    struct Case {
        Size frame;
        float height;
        float scale;
    };
    // The scale is the frame width over 480, and the visible height is the frame height over that
    // scale: 384 / 480 = 0.8 and 680.4 / 0.8 = 850.5.
    const Case cases[] = {
        {{480.f, 800.f}, 800.f, 1.f},
        {{384.f, 680.4f}, 850.5f, 0.8f},
        {{1080.f, 1920.f}, 853.3333f, 2.25f},
        {{960.f, 1280.f}, 640.f, 2.f},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frame);
        EXPECT_FLOAT_EQ(director()->getVisibleSize().width, 480.f);
        EXPECT_NEAR(director()->getVisibleSize().height, c.height, 1e-3f) << c.frame.width;
        EXPECT_FLOAT_EQ(director()->getContentScale(), c.scale);
    }
    // Nonsense sizes are ignored.
    director()->setFrameSize({0.f, 100.f});
    director()->setDesignResolutionWidth(-1.f);
    EXPECT_FLOAT_EQ(director()->getVisibleSize().width, 480.f);
    // Still the result of the last table entry, 1280 / 2, so neither bad value was taken over.
    EXPECT_FLOAT_EQ(director()->getVisibleSize().height, 640.f);
    // A scene takes the visible size it is created with.
    EXPECT_EQ(Scene::create()->getContentSize(), Size(480.f, 640.f));
}

TEST_F(DirectorTest, StepsFromOtherThreadsRunOnTheMainThreadInOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while the threads run; the rest may be shared by
        // reference because all threads are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i)
                director()->performFunctionInMainThread([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    // One number holds thread and step: step 17 of thread 2 becomes 2017. The
                    // vector needs no lock, as these functions run on the main thread alone.
                    order.push_back(t * 1000 + i);
                });
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(order.empty());  // nothing runs before the frame
    frames(1);
    ASSERT_EQ(order.size(), 1000u);
    EXPECT_TRUE(allOnMain);
    // Each thread's steps keep their order.
    std::vector<int> last(4, -1);
    for (int v : order) {
        // Steps of different threads may mix freely, so only the order within one thread is
        // compared.
        EXPECT_GT(v % 1000, last[v / 1000]);
        last[v / 1000] = v % 1000;
    }

    // A step queued by a step waits for the next frame.
    int runs = 0;
    director()->performFunctionInMainThread(
        [&] { director()->performFunctionInMainThread([&] { ++runs; }); });
    frames(1);
    // If it ran in the same frame, a step that keeps queueing itself would never let the frame
    // end.
    EXPECT_EQ(runs, 0);
    frames(1);
    EXPECT_EQ(runs, 1);
}

// Background work the game waits for: with a fixed step its answer comes at the start of the
// frame after the one it was asked in, however long the work takes; before the first frame,
// the first frame is the one under way.
TEST_F(DirectorTest, PromisedAnswersComeAtAFixedFrameWithAFixedStep) {
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        std::chrono::milliseconds work;
    };
    const Case cases[] = {{"work that ends at once", 0ms}, {"slow work", 80ms}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a Director that has not run a frame yet. The new one knows nothing of
        // the fixture's setup, so the step is set again.
        Director::destroyInstance();
        director()->setFixedDeltaTime(kStep);
        int answered = 0;
        std::vector<std::thread> workers;
        auto ask = [&](int value) {
            // The promise is made here on the main thread, not in the worker, so the frame of the
            // answer is settled before the thread gets going.
            workers.emplace_back(
                [&, value, promise = director()->promiseMainThreadStep()]() mutable {
                    std::this_thread::sleep_for(c.work);
                    promise.fulfil([&answered, value] { answered += value; });
                });
        };
        ask(1);
        // Joining makes sure that the quick answer is ready before the first frame, which must
        // still not show it.
        if (c.work == 0ms) workers.back().join();
        runScene();
        EXPECT_EQ(answered, 0) << "the launch's frame shows before its answers";

        bool asked = false;
        scheduler()->scheduleUpdate(this, 0, [&](float) {
            // The exchange lets only the first tick ask.
            if (!std::exchange(asked, true)) ask(10);
        });
        frames(1);
        // The second frame delivers the 1 at its start, and only then does its timer ask for the
        // 10.
        EXPECT_EQ(answered, 1) << "asked before the first frame";
        frames(1);
        // 1 + 10: the third frame waits for the slow worker if it has to.
        EXPECT_EQ(answered, 11) << "asked during the second frame";
        scheduler()->unscheduleUpdate(this);
        for (std::thread& worker : workers) {
            // One worker may have been joined already, and joining it twice would be an error. A
            // thread still joinable when it is destroyed ends the program.
            if (worker.joinable()) worker.join();
        }
    }

    // Work dropped without an answer holds no frame up.
    { MainThreadPromise dropped = director()->promiseMainThreadStep(); }
    int plain = 0;
    director()->performFunctionInMainThread([&] { ++plain; });
    frames(2);
    EXPECT_EQ(plain, 1);
}

TEST_F(DirectorTest, OnTheRealClockPromisedAnswersComeWhenReadyAndHoldNoFrame) {
    director()->setFixedDeltaTime(0.f);
    runScene();
    // Atomic because the worker reads it in a loop while the main thread sets it.
    std::atomic<bool> release{false};
    int answered = 0;
    MainThreadPromise asked = director()->promiseMainThreadStep();
    std::thread worker([&, promise = std::move(asked)]() mutable {
        while (!release) std::this_thread::yield();
        promise.fulfil([&] { ++answered; });
    });
    // The worker cannot answer before release is set below, so a frame that waited for it would
    // hang here.
    frames(3);
    EXPECT_EQ(answered, 0);
    release = true;
    // After the join the answer is surely queued, so the next frame has to deliver it.
    worker.join();
    frames(1);
    EXPECT_EQ(answered, 1);
}

}  // namespace
