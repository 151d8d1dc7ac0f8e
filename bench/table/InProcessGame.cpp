#include "InProcessGame.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

#include "DumpBot.h"
#include "JsonValue.h"
#include "app/NodeDumper.h"
#include "app/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/HeadlessView.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/catalogue/CModeTable.h"
#include "game/circle/Circle.h"
#include "game/circle/CircleLayer.h"
#include "game/circle/CircleManager.h"
#include "game/circle/GameLayer.h"
#include "game/circle/GameScene.h"
#include "game/circle/Hero.h"
#include "game/data/GameData.h"
#include "game/host/FullAdsHandler.h"
#include "game/menus/CMainMenu.h"
#include "game/modes/CGameBaseMode.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/themed/CCeRuGameMode.h"
#include "game/themed/CThemedMode.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr float kFrameSeconds = 1.f / 60.f;
constexpr int kTouch = 0;
// The splash waits for a picture from the loader thread; the menu is up long before this.
constexpr int kSplashFrames = 2000;
// Frames a tap's effect may take before the tap counts as one that started none.
constexpr int kNoteWindow = 10;
// Once the bot stops playing, it taps beside the next target this often: a white tile ends a
// tile game.
constexpr int kMissEvery = 30;
constexpr int kMissTaps = 3;
constexpr float kColumnWidth = kWidth / 4.f;
// Frames each step of the way through the screens is timed for.
constexpr int kChangeFrames = 30;
// Frames a step may take to reach its screen.
constexpr int kGiveUpFrames = 600;

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

tf::Director* director() {
    return tf::Director::getInstance();
}

bool menuIsUp() {
    return dynamic_cast<CMainMenu*>(director()->getRunningScene()) != nullptr;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string sceneName(tf::Scene* scene) {
    if (!scene) return "none";
    std::string name = typeid(*scene).name();
    // The mangled name of a class in no namespace: its length, then the name.
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    return name.substr(digits);
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The figures of a game stay with the bench to the end of the run: they take the room they
// fill, not the room their growth left, in the memory the bench reads from itself.
void keepOnlyWhatIsRecorded(InProcessGame::Play& play) {
    play.frameCpuMs.shrink_to_fit();
    play.frameWallMs.shrink_to_fit();
    play.noteDelays.shrink_to_fit();
    play.direct.shrink_to_fit();
    play.activity.shrink_to_fit();
    play.menuCpuMs.shrink_to_fit();
    play.resultCpuMs.shrink_to_fit();
}

}  // namespace

InProcessGame::InProcessGame(const std::string& resourceDir, const std::string& dataDir) {
    fs::create_directories(dataDir);
    tf::FileUtils* files = tf::FileUtils::getInstance();
    files->setWritablePath(withSlash(dataDir));
    files->setDefaultResourceRootPath(
        withSlash(fs::absolute(resourceDir).lexically_normal().string()));
    tf::app::DesktopHost::install(withSlash(dataDir), false);
    tf::Application::pinTimeSeed(1);
    tf::Random::seed(tf::Application::getTimeSeed());
    director()->setFixedDeltaTime(kFrameSeconds);
    std::unique_ptr<tf::HeadlessView> view = tf::HeadlessView::create(kWidth, kHeight);
    if (!view) return;
    m_application.setView(std::move(view));
    if (!m_application.applicationDidFinishLaunching()) return;
    for (int frame = 0; frame < kSplashFrames && !menuIsUp(); ++frame) {
        m_application.stepFrame();
        // The loader thread needs a moment of the one core now and then.
        if (!menuIsUp()) SDL_Delay(1);
    }
    m_ready = menuIsUp();
    if (m_ready) m_quads = std::make_unique<QuadRecorder>(*director()->getRenderer());
}

InProcessGame::~InProcessGame() {
    m_quads.reset();
    tf::TextureCache::destroyInstance();
    tf::Director::destroyInstance();
    m_application.destroyView();
    SDL_Quit();
}

InProcessGame::DirectFrame InProcessGame::drawAgainDirectly(double frameCpuMs, double frameWallMs) {
    DirectFrame direct;
    direct.frameCpuMs = frameCpuMs;
    direct.frameWallMs = frameWallMs;
    direct.drawCalls = m_quads->drawCalls();
    direct.triangles = m_quads->triangles();
    m_quads->groupByTexture();
    direct.groups = m_quads->groups();
    const Clock::time_point start = Clock::now();
    const double startCpu = threadCpuMs();
    m_quads->drawDirect();
    direct.directCpuMs = threadCpuMs() - startCpu;
    direct.directWallMs = millisecondsSince(start);
    return direct;
}

void InProcessGame::leaveForMenu() {
    director()->popToRootScene();
    // A game left in the middle of its hand-over to the result screen must not pop the next one.
    FullAdsHandler::getInstance()->cleanFullCallbacks();
}

void InProcessGame::backToMenu() {
    // Neither the last recorded frame's textures nor the left scene's nodes are held on the way.
    m_quads->forget();
    m_activity.forget();
    leaveForMenu();
    for (int frame = 0; frame < 3; ++frame) m_application.stepFrame();
}

InProcessGame::Play InProcessGame::play(int mode, int sub, int maxFrames, int directEvery,
                                        int endFrames) {
    Play play;
    if (!m_ready) return play;
    for (int frame = 0; frame < kMenuFrames; ++frame) {
        const double startCpu = threadCpuMs();
        m_application.stepFrame();
        play.menuCpuMs.push_back(threadCpuMs() - startCpu);
    }
    // The game is asked for as a tap on its tile asks for it: that is the game's first frame
    // (less the drawing of the screen below). Its pictures decode in the background and it is
    // made in a later frame, which is the game's too, as is each one in between, until it runs.
    auto game = std::make_shared<tf::RefPtr<tf::Scene>>();
    auto answered = std::make_shared<bool>(false);
    for (int frame = 0; frame < kGiveUpFrames && !play.started; ++frame) {
        const double startCpu = threadCpuMs();
        const Clock::time_point start = Clock::now();
        if (frame == 0) {
            CModeTable* modes = CSingleton<CModeTable>::getInstance();
            modes->prepare(mode, [modes, mode, sub, game, answered] {
                *game = modes->start(mode, sub);
                *answered = true;
            });
        } else {
            m_application.stepFrame();
        }
        play.frameCpuMs.push_back(threadCpuMs() - startCpu);
        play.frameWallMs.push_back(millisecondsSince(start));
        if (*answered && !*game) return play;
        play.started = *game && director()->getRunningScene() == game->get();
    }
    if (!play.started) return play;
    return playStarted(play, *game, maxFrames, directEvery, endFrames);
}

InProcessGame::Play InProcessGame::playStarted(Play play, tf::RefPtr<tf::Scene>& game,
                                               int maxFrames, int directEvery, int endFrames) {
    play.themed =
        dynamic_cast<CThemedMode*>(game.get()) || dynamic_cast<CCeRuGameMode*>(game.get());
    m_activity.forget();

    tf::EventDispatcher* events = director()->getEventDispatcher();
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    std::optional<tf::Vec2> fingerDown;
    // The frame of the tap whose note is awaited; kNoTap when none is.
    constexpr uint64_t kNoTap = ~uint64_t(0);
    uint64_t pendingTapFrame = kNoTap;
    uint64_t effectsBeforeTap = 0;
    int resultFramesLeft = kResultFrames;

    for (int frame = 0; play.started && frame < maxFrames + endFrames && resultFramesLeft > 0;
         ++frame) {
        const bool gameRuns = director()->getRunningScene() == game.get();
        const bool stoppedPlaying = frame >= maxFrames;
        // A tile game whose next row is not yet the one beside the bot's taps ends the way a
        // miss ends it.
        if (gameRuns && frame == maxFrames + kMissTaps * kMissEvery) {
            if (auto* tiles = dynamic_cast<CGameBaseMode*>(game.get())) tiles->_doGameOver();
        }
        std::optional<tf::Vec2> press;
        if (gameRuns && !fingerDown && pendingTapFrame == kNoTap &&
            (!stoppedPlaying || frame % kMissEvery == 0)) {
            std::optional<JsonValue> screen =
                JsonValue::parse(tf::app::NodeDumper::dump(*director()->getRunningScene()));
            if (screen) {
                if (auto target = DumpBot::nextTarget(*screen, float(kHeight))) {
                    press = tf::Vec2(target->x, target->y);
                    if (stoppedPlaying)
                        press->x = target->x < kWidth / 2.f ? target->x + kColumnWidth
                                                            : target->x - kColumnWidth;
                }
            }
        }

        const bool drawDirect = gameRuns && directEvery > 0 && frame % directEvery == 0;
        if (drawDirect) m_quads->beginFrame();
        const Clock::time_point start = Clock::now();
        const double startCpu = threadCpuMs();
        if (press) {
            effectsBeforeTap = audio->getEffectsStarted();
            if (!stoppedPlaying) pendingTapFrame = director()->getTotalFrames();
            events->handleTouchBegan(kTouch, *press);
            if (!stoppedPlaying) ++play.taps;
        } else if (fingerDown) {
            events->handleTouchEnded(kTouch, *fingerDown);
        }
        m_application.stepFrame();
        const double cpuMs = threadCpuMs() - startCpu;
        const double wallMs = millisecondsSince(start);
        const bool givenWay = director()->getRunningScene() != game.get();
        if (givenWay) {
            play.resultCpuMs.push_back(cpuMs);
        } else {
            play.frameCpuMs.push_back(cpuMs);
            play.frameWallMs.push_back(wallMs);
        }
        fingerDown = press;
        if (drawDirect) {
            m_quads->endFrame();
            play.direct.push_back(drawAgainDirectly(cpuMs, wallMs));
        }
        if (!givenWay) {
            play.activity.push_back(m_activity.count(*game));
        } else if (!play.ended) {
            play.ended = true;
            play.nextScene = sceneName(director()->getRunningScene());
        }
        if (play.ended) --resultFramesLeft;

        if (pendingTapFrame != kNoTap) {
            if (audio->getEffectsStarted() > effectsBeforeTap) {
                play.noteDelays.push_back(int(audio->getLastEffectFrame() - pendingTapFrame));
                if (Mix_Playing(-1) == 0) ++play.silentNotes;
                pendingTapFrame = kNoTap;
            } else if (director()->getTotalFrames() - pendingTapFrame >= kNoteWindow) {
                play.noteDelays.push_back(-1);
                pendingTapFrame = kNoTap;
            }
        }
    }
    if (fingerDown) events->handleTouchEnded(kTouch, *fingerDown);
    // A player holds no scene once it is left: the menu that comes back can let its pictures go.
    game = nullptr;
    backToMenu();
    keepOnlyWhatIsRecorded(play);
    return play;
}

std::vector<InProcessGame::SceneChange> InProcessGame::sceneChanges(int mode, int sub) {
    std::vector<SceneChange> changes;
    if (!m_ready) return changes;
    // Times every frame after `step` until `done` holds, and kChangeFrames more.
    const auto timed = [&](
                           const std::string& name, const std::function<void()>& step,
                           const std::function<bool()>& done = [] { return true; }) {
        SceneChange change{name, 0.0};
        step();
        int framesLeft = kChangeFrames;
        for (int frame = 0; frame < kGiveUpFrames && framesLeft > 0; ++frame) {
            const double startCpu = threadCpuMs();
            m_application.stepFrame();
            change.cpuMs = std::max(change.cpuMs, threadCpuMs() - startCpu);
            if (done()) --framesLeft;
        }
        if (framesLeft == 0) changes.push_back(change);
        return framesLeft == 0;
    };
    tf::EventDispatcher* events = director()->getEventDispatcher();
    for (int frame = 0; frame < kMenuFrames; ++frame) m_application.stepFrame();
    timed("menu → catalogue", [] { CSingleton<CMainMenu>::getInstance()->_onNewGame(nullptr); });
    timed("catalogue → game",
          [&] { CSingleton<CModeTable>::getInstance()->startWhenReady(mode, sub); });
    // Another song from the next note on, its first note played by a hit.
    timed("song change mid-game", [&] {
        CMusicManager* music = CSingleton<CMusicManager>::getInstance();
        const unsigned songs = unsigned(music->getAllMusicInfos().size());
        music->setCurPlayFileName((music->getCurPlayFilenameIndex() + 1) % std::max(1u, songs));
        std::optional<JsonValue> screen =
            JsonValue::parse(tf::app::NodeDumper::dump(*director()->getRunningScene()));
        std::optional<DumpBot::Point> target;
        if (screen) target = DumpBot::nextTarget(*screen, float(kHeight));
        if (!target) return;
        events->handleTouchBegan(kTouch, tf::Vec2(target->x, target->y));
        m_application.stepFrame();
        events->handleTouchEnded(kTouch, tf::Vec2(target->x, target->y));
    });
    // A tap beside the next target is a wrong tap: the game is lost, and its error sound and
    // hand-over take a moment before the result screen.
    const auto resultIsUp = [] {
        return dynamic_cast<CGameFinishedScene*>(director()->getRunningScene()) != nullptr;
    };
    const auto wrongTap = [&] {
        tf::Scene* game = director()->getRunningScene();
        std::optional<JsonValue> screen = JsonValue::parse(tf::app::NodeDumper::dump(*game));
        std::optional<DumpBot::Point> target;
        if (screen) target = DumpBot::nextTarget(*screen, float(kHeight));
        if (!target) return;
        const tf::Vec2 wrong(
            target->x < kWidth / 2.f ? target->x + kColumnWidth : target->x - kColumnWidth,
            target->y);
        events->handleTouchBegan(kTouch, wrong);
        m_application.stepFrame();
        events->handleTouchEnded(kTouch, wrong);
        // A row further up than the next one ignores the tap: the game ends as a miss ends it.
        if (director()->getRunningScene() == game) {
            if (auto* tiles = dynamic_cast<CGameBaseMode*>(game)) tiles->_doGameOver();
        }
    };
    if (!timed("game → result screen", wrongTap, resultIsUp)) return changes;
    auto* result = dynamic_cast<CGameFinishedScene*>(director()->getRunningScene());
    if (!result) return changes;
    timed("result screen → retry", [&] { result->_onRetry(); });
    // The frames the menu comes back in are timed too.
    timed("game → menu", [&] { leaveForMenu(); });
    return changes;
}

InProcessGame::LateCircleRun InProcessGame::playLateCircleRun(int crossings, int frames) {
    LateCircleRun run;
    if (!m_ready) return run;
    tf::RefPtr<tf::Scene> scene(CSingleton<CModeTable>::getInstance()->start(GameScene::kMode, 0));
    auto* game = dynamic_cast<GameScene*>(scene.get());
    if (!game) return run;
    m_application.stepFrame();
    CircleLayer* layer = game->getGameLayer()->getCircleLayer();
    Hero* hero = layer->getHero();
    for (int i = 0; i < crossings; ++i) {
        // A shield pickup on the way gives only its own eight seconds: shielded again each time.
        hero->setIsInGadMode(true, 1e6f);
        Circle* from = layer->getHeroCircle();
        Circle* next = nullptr;
        for (Circle* c : from->getNextCircles()) {
            const float gap =
                c->getPosition().distance(from->getPosition()) - c->getRadius() - from->getRadius();
            if (!next && std::fabs(gap) < 4.f) next = c;
        }
        // A layout's hub, not grown yet, is the only way on: grow it as its pickups would.
        if (!next && !from->getNextCircles().empty()) {
            next = from->getNextCircles().front();
            next->toNextRadius(4.f, CircleManager::kRadii[4]);
        }
        if (!next) break;
        const float radian = Circle::getNextCircleStartRadian(next, from);
        hero->setIsRunInCircle(true);
        hero->setPosition(from->getPosition() +
                          tf::Vec2{std::cos(radian), std::sin(radian)} * from->getRadius());
        layer->jumpHero();
        // The view settles on the new circle before the next tap, as in play.
        for (int f = 0; f < 120 && (f < 4 || layer->getIsMoving()); ++f) m_application.stepFrame();
    }
    run.reached = GameData::getInstance()->getCurPassCirclr();
    run.started = director()->getRunningScene() == game;
    for (int frame = 0; run.started && frame < frames; ++frame) {
        const double startCpu = threadCpuMs();
        m_application.stepFrame();
        run.frameCpuMs.push_back(threadCpuMs() - startCpu);
    }
    for (const tf::Node* child : layer->getChildren()) {
        const auto* circle = dynamic_cast<const Circle*>(child);
        if (!circle || !circle->isVisible()) continue;
        ++run.circles;
        run.enemies += static_cast<int>(circle->getEnemies().size());
    }
    scene = nullptr;
    backToMenu();
    return run;
}
