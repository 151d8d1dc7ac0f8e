#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"

namespace tf {

class ActionManager;
class EventDispatcher;
class MainThreadPromise;
class MainThreadQueue;
class Renderer;
class Scene;
class Scheduler;

// Owns the scene stack, the clock and the per-frame loop. The platform layer (window or
// headless runner) drives it by calling mainLoop() once per frame.
class Director {
  public:
    static Director* getInstance();
    // Tears the running state down (scenes, timers, listeners) so tests can start afresh.
    static void destroyInstance();
    // True while an instance exists; lets objects outliving the Director skip their cleanup.
    static bool hasInstance();

    // --- screen ----------------------------------------------------------------------------------
    // Fixed-width policy: the design width always fills the frame and the visible height
    // follows the frame's aspect ratio (480 x 800 on a 3:5 frame).
    void setDesignResolutionWidth(float width);
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return m_frameSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSize() const { return getVisibleSize(); }
    // Pixels per design point.
    float getContentScale() const;

    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return m_renderer; }

    // --- scene stack -----------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return m_runningScene; }
    size_t getSceneStackSize() const { return m_sceneStack.size(); }
    // Ends the program: the loop stops after the current frame and isEnded() turns true.
    void end();
    bool isEnded() const { return m_ended; }

    // --- loop and clock --------------------------------------------------------------------------
    // One frame: main-thread steps, timers and actions, a pending scene switch, drawing, and
    // the autorelease pool drained.
    void mainLoop();
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    // 0 uses the real clock; a positive step makes every frame exactly that long.
    void setFixedDeltaTime(float seconds);
    float getFixedDeltaTime() const { return m_fixedDelta; }
    float getDeltaTime() const { return m_deltaTime; }
    uint64_t getTotalFrames() const { return m_totalFrames; }
    void setClearColor(const Color4B& color);

    // Runs `step` on the main thread at the start of the next frame. Safe from any thread.
    void performFunctionInMainThread(std::function<void()> step);
    // For background work whose answer the game waits for. Made on the main thread as the
    // work starts; the worker hands its answer over through the promise. With a fixed frame
    // length the answer runs at the start of the frame after the one under way (work started
    // between frames, at launch for instance, counts as started in the next frame), and that
    // frame waits for the work if needed: a run with a fixed step sees every answer at the
    // same frame however busy the machine is. On the real clock the answer runs at the start
    // of the first frame after it is ready.
    MainThreadPromise promiseMainThreadStep();

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }

  private:
    Director();
    ~Director();
    void setNextScene();
    float nextDeltaTime();
    void tearDownScenes();

    Size m_frameSize{480.f, 800.f};
    float m_designWidth = 480.f;
    Renderer* m_renderer = nullptr;
    std::vector<RefPtr<Scene>> m_sceneStack;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    bool m_sendCleanupToScene = false;
    bool m_ended = false;
    bool m_animating = true;
    float m_fixedDelta = 0.f;
    float m_deltaTime = 0.f;
    uint64_t m_lastTicks = 0;
    uint64_t m_totalFrames = 0;
    Color4B m_clearColor = Color4B::BLACK;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::shared_ptr<MainThreadQueue> m_mainThreadQueue;
};

}  // namespace tf
