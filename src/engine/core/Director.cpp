/*
 * Runs the game one frame at a time and keeps the stack of scenes. Stack calls change m_sceneStack
 * at once but only note the scene to enter in m_nextScene; mainLoop() makes the switch after the
 * scheduler's update and before drawing. Until then m_runningScene keeps the old scene alive, even
 * when it has left the stack. m_sendCleanupToScene records whether the scene that leaves is also
 * cleaned up or only covered.
 */
#include "engine/core/Director.h"

#include <SDL.h>

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadPromise.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace tf {

namespace {
Director* g_director = nullptr;
// A frame longer than this (a breakpoint, a stalled disk) counts as this long, so the game
// does not jump ahead.
constexpr float kMaxFrameTime = 0.25f;
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

bool Director::hasInstance() {
    return g_director != nullptr;
}

void Director::destroyInstance() {
    if (!g_director) return;
    g_director->tearDownScenes();
    // Objects created during the torn-down run may still hold timers; free them while the
    // managers exist.
    AutoreleasePool::getInstance().drain();
    delete g_director;
    // Cleared after the delete, so code reached from the destructor still finds this Director
    // instead of creating a second one.
    g_director = nullptr;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()),
      m_mainThreadQueue(std::make_shared<MainThreadQueue>()) {
    // Actions have no step of their own in mainLoop(); they advance through this callback when the
    // scheduler updates.
    m_scheduler->scheduleUpdate(
        m_actionManager.get(), Scheduler::PRIORITY_SYSTEM,
        [manager = m_actionManager.get()](float dt) { manager->update(dt); });
}

Director::~Director() {
    // Members are destroyed in reverse order, the action manager before the scheduler, so the
    // callback holding its raw pointer has to go first.
    m_scheduler->unscheduleAll();
    m_eventDispatcher->removeAllEventListeners();
    m_actionManager->removeAllActions();
}

void Director::tearDownScenes() {
    // A switch still pending is dropped: that scene never enters and gets only its cleanup,
    // through the stack.
    m_nextScene = nullptr;
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
    }
    for (auto& scene : m_sceneStack) scene->cleanup();
    // Handled apart from the stack, because a pending replace or pop may already have taken the
    // running scene off it.
    if (m_runningScene) m_runningScene->cleanup();
    m_runningScene = nullptr;
    m_sceneStack.clear();
}

// --- screen --------------------------------------------------------------------------------

void Director::setDesignResolutionWidth(float width) {
    if (width <= 0.f) {
        log("design width %g ignored: it must be positive", width);
        return;
    }
    m_designWidth = width;
}

void Director::setFrameSize(const Size& pixels) {
    // The width is a divisor in getVisibleSize(), so a bad size is refused and the previous one
    // stays in force.
    if (pixels.width <= 0.f || pixels.height <= 0.f) {
        log("frame size %gx%g ignored: it must be positive", pixels.width, pixels.height);
        return;
    }
    m_frameSize = pixels;
}

Size Director::getVisibleSize() const {
    // With a design width of 480, a 1080 x 1920 frame gives 480 * 1920 / 1080, about 853 points of
    // height, and a content scale of 1080 / 480 = 2.25.
    return {m_designWidth, m_designWidth * m_frameSize.height / m_frameSize.width};
}

float Director::getContentScale() const {
    return m_frameSize.width / m_designWidth;
}

void Director::setRenderer(Renderer* renderer) {
    // Kept as a plain pointer and not deleted here, so it must outlive its use. With null, frames
    // still update but draw nothing.
    m_renderer = renderer;
}

void Director::setClearColor(const Color4B& color) {
    m_clearColor = color;
}

// --- scene stack ---------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("runWithScene() without a scene");
        return;
    }
    if (!m_sceneStack.empty()) {
        log("runWithScene() while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("replaceScene() without a scene");
        return;
    }
    if (m_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    m_sendCleanupToScene = true;
    m_sceneStack.back() = scene;
    m_nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("pushScene() without a scene");
        return;
    }
    // The covered scene stays on the stack to be entered again by a later pop, so it exits without
    // cleanup().
    m_sendCleanupToScene = false;
    m_sceneStack.emplace_back(scene);
    m_nextScene = scene;
}

void Director::popScene() {
    if (m_sceneStack.empty()) return;
    m_sceneStack.pop_back();
    // Popping the last scene ends the program and sets no next scene; m_runningScene still holds
    // it, so the frame under way can draw it.
    if (m_sceneStack.empty()) {
        end();
        return;
    }
    m_sendCleanupToScene = true;
    m_nextScene = m_sceneStack.back();
}

void Director::popToRootScene() {
    if (m_sceneStack.size() <= 1) return;
    // Every scene above the root goes for good. The running one leaves when the root enters;
    // the covered ones are not running and only need their cleanup.
    while (m_sceneStack.size() > 1) {
        // This reference keeps the scene alive after pop_back() until its cleanup is done.
        RefPtr<Scene> scene = m_sceneStack.back();
        m_sceneStack.pop_back();
        if (scene == m_runningScene) continue;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
    m_sendCleanupToScene = true;
    m_nextScene = m_sceneStack.back();
}

void Director::end() {
    m_ended = true;
}

void Director::setNextScene() {
    // Taken out before any scene callback runs. If onEnter() calls replaceScene(), m_nextScene is
    // set anew and that switch happens in the next frame; clearing it afterwards would lose the
    // request.
    RefPtr<Scene> next = std::move(m_nextScene);
    m_nextScene = nullptr;
    // A scene pushed and popped within one frame never ran; the running one simply stays.
    if (next == m_runningScene) return;
    // The old scene leaves completely before the new one enters.
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        if (m_sendCleanupToScene) m_runningScene->cleanup();
    }
    // Assigned before onEnter(), so getRunningScene() already answers with the new scene there.
    // The old one is freed here if nothing else holds it.
    m_runningScene = next;
    if (m_runningScene) {
        m_runningScene->onEnter();
        m_runningScene->onEnterTransitionDidFinish();
    }
}

// --- loop ----------------------------------------------------------------------------------

void Director::setFixedDeltaTime(float seconds) {
    // A negative step becomes 0, which means the real clock.
    m_fixedDelta = std::max(0.f, seconds);
}

float Director::nextDeltaTime() {
    if (m_fixedDelta > 0.f) return m_fixedDelta;
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t last = m_lastTicks;
    m_lastTicks = now;
    // Zero marks the first frame or a restart: there is nothing to measure from, so the frame
    // lasts 0 seconds and only sets the starting point. The second test keeps the unsigned
    // subtraction from wrapping to a huge value.
    if (last == 0 || now < last) return 0.f;
    const double seconds =
        static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    // At 1,000,000 counts a second, 16,000 counts give 0.016 s; a stall of 2 s is cut to 0.25 s.
    return std::min(static_cast<float>(seconds), kMaxFrameTime);
}

void Director::mainLoop() {
    if (m_ended) return;
    // Runs even while animation is stopped, so a posted step can call startAnimation() and have
    // this same pass draw a frame.
    m_mainThreadQueue->drain(m_totalFrames, m_fixedDelta > 0.f);
    if (m_animating) {
        m_deltaTime = nextDeltaTime();
        m_scheduler->update(m_deltaTime);
        // Placed between update and drawing, so a scene chosen by a timer is entered and drawn in
        // the same frame.
        if (m_nextScene) setNextScene();
        if (m_renderer) {
            m_renderer->beginFrame(m_clearColor);
            if (m_runningScene) m_runningScene->visit(*m_renderer, AffineTransform::IDENTITY);
            m_renderer->endFrame();
        }
        // Counts only animated frames; the number stands still while animation is stopped.
        ++m_totalFrames;
    }
    // Comes last so that objects autoreleased during the update or the switch remain valid through
    // the drawing.
    AutoreleasePool::getInstance().drain();
}

void Director::stopAnimation() {
    m_animating = false;
}

void Director::startAnimation() {
    // The time spent stopped is not a frame.
    m_lastTicks = 0;
    m_animating = true;
}

void Director::performFunctionInMainThread(std::function<void()> step) {
    m_mainThreadQueue->push(std::move(step));
}

MainThreadPromise Director::promiseMainThreadStep() {
    // Stamped with the same counter that mainLoop() passes to drain(), which ties the answer to a
    // frame.
    return MainThreadPromise(m_mainThreadQueue, m_totalFrames);
}

}  // namespace tf
