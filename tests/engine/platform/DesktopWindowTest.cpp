// The window's loop between two frames: a tap that comes while it waits for the next frame is
// handled there and then, so its note starts right after the click instead of with the next
// frame.
#include <SDL.h>
#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

namespace tf {
namespace {

constexpr const char* kNote = "music/C4.mp3";

class PlainApplication : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// One tap as the scene heard it.
struct Heard {
    uint64_t pushedTicks;  // when the mouse button went down
    uint64_t heardTicks;   // when the touch reached the scene and played its note
    uint64_t dueTicks;     // when the frame the window was waiting for was due
    bool noteStarted;
};

// A window on SDL's offscreen video driver with a scene whose touch plays a note.
class WindowWait : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // The offscreen driver's GL libraries keep allocations to the end and are unloaded
        // before the leak check, so no suppression can name them: this window checks memory
        // errors only, as the real-window tests do.
        __lsan_disable();
#endif
        for (const char* variable : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
            const char* value = std::getenv(variable);
            m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_savedRoot = FileUtils::getInstance()->getDefaultResourceRootPath();
        FileUtils::getInstance()->setDefaultResourceRootPath(TILEFALL_TEST_RES_DIR "/");
        std::string error;
        ASSERT_TRUE(DesktopWindow::startPlatform(error)) << error;
        ASSERT_TRUE(m_application.createWindow("wait", Size(120, 200)));
        m_window = dynamic_cast<DesktopWindow*>(m_application.getView());
        ASSERT_TRUE(m_window);
        AudioEngine::getInstance()->preloadEffect(kNote);
        ASSERT_TRUE(AudioEngine::getInstance()->isEffectLoaded(kNote));

        Scene* scene = Scene::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            const uint64_t now = SDL_GetPerformanceCounter();
            const bool started = AudioEngine::getInstance()->playEffect(kNote) != 0;
            m_heard.push_back({m_pushedTicks.load(), now, m_window->getNextFrameTicks(), started});
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, scene);
        Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override {
        AudioEngine::destroyInstance();
        TextureCache::destroyInstance();
        Director::destroyInstance();
        m_application.destroyView();
        SDL_Quit();
        FileUtils::getInstance()->setDefaultResourceRootPath(m_savedRoot);
        const char* variables[] = {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"};
        for (size_t i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i]) {
                setenv(variables[i], m_saved[i]->c_str(), 1);
            } else {
                unsetenv(variables[i]);
            }
        }
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
    }

    // A left click in the middle of the window, as the platform would deliver it.
    void click() {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.x = 60;
        event.button.y = 100;
        m_pushedTicks = SDL_GetPerformanceCounter();
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        event.button.state = SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    // Runs `frames` frames and clicks after every tenth one's update: from the frame itself,
    // or from another thread a few milliseconds into the wait that follows.
    void runClicking(bool duringTheWait, int frames) {
        int frame = 0;
        Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, [&](float) {
            if (++frame % 10 != 5) return;
            if (!duringTheWait) {
                click();
                return;
            }
            if (m_pusher.joinable()) m_pusher.join();
            m_pusher = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
                click();
            });
        });
        m_application.run(frames);
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        if (m_pusher.joinable()) m_pusher.join();
    }

    PlainApplication m_application;
    DesktopWindow* m_window = nullptr;
    std::vector<Heard> m_heard;
    std::atomic<uint64_t> m_pushedTicks{0};
    std::thread m_pusher;
    std::vector<std::optional<std::string>> m_saved;
    std::string m_savedRoot;
};

TEST_F(WindowWait, ATapBetweenFramesStartsItsNoteAtOnceNotWithTheNextFrame) {
    for (const bool duringTheWait : {false, true}) {
        SCOPED_TRACE(duringTheWait ? "clicked during the wait" : "clicked during the frame");
        m_heard.clear();
        runClicking(duringTheWait, 60);
        // Handled with the next frame, a tap comes just before that frame is due; handled as
        // it arrives, right after the click. A loaded machine may hold the loop up now and
        // then, so most taps, not every one, have to show it.
        int between = 0;
        int atOnce = 0;
        std::string late;
        for (const Heard& tap : m_heard) {
            EXPECT_TRUE(tap.noteStarted);
            // A click the machine delayed past the frame it was meant to fall before shows
            // nothing about the wait.
            if (tap.pushedTicks >= tap.dueTicks) continue;
            ++between;
            if (tap.heardTicks < tap.dueTicks &&
                tap.heardTicks - tap.pushedTicks < tap.dueTicks - tap.heardTicks) {
                ++atOnce;
                continue;
            }
            const auto ms = [](int64_t ticks) {
                return std::to_string(double(ticks) * 1000 / double(SDL_GetPerformanceFrequency()));
            };
            late += " heard " + ms(int64_t(tap.heardTicks - tap.pushedTicks)) +
                    " ms after the click and " + ms(int64_t(tap.dueTicks - tap.heardTicks)) +
                    " ms before the next frame was due;";
        }
        EXPECT_GT(2 * atOnce, between) << late;
        EXPECT_GE(between, 1) << "no click came between two frames";
    }
}

}  // namespace
}  // namespace tf
