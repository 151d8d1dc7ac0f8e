#pragma once

#include <memory>
#include <string>
#include <vector>

#include "QuadRecorder.h"
#include "SceneActivity.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/startup/AppDelegate.h"

// The game running headless inside this process, set up the way the program sets itself up
// (resource root, data folder, desktop host, seed 1, steps of 1/60 s, a 480 × 800 software
// view), so that single frames can be timed and a tap can be followed into the audio engine.
// A bot plays each game: it reads the board from a scene dump between frames, presses on the
// next target tile and lifts the finger on the next frame, like a script's `tap`.
class InProcessGame {
  public:
    // A frame whose triangles were drawn again directly (see QuadRecorder) right after it.
    struct DirectFrame {
        double frameCpuMs = 0.0;
        double frameWallMs = 0.0;
        double directCpuMs = 0.0;
        double directWallMs = 0.0;
        size_t drawCalls = 0;
        size_t groups = 0;
        size_t triangles = 0;
    };

    struct Play {
        // One of the themed tile modes.
        bool themed = false;
        // False when the mode could not be started or its scene never came up.
        bool started = false;
        // The game's scene gave way (to the result screen) within the frame budget.
        bool ended = false;
        int taps = 0;
        // Milliseconds of each frame the game's scene ran in: the tap's dispatch, when the
        // frame had one, plus the whole frame (events, update, draw, pool); as the main
        // thread's processor time, which other programs on the core do not inflate, and as
        // wall-clock time.
        std::vector<double> frameCpuMs;
        std::vector<double> frameWallMs;
        // Per tap on a target, the frames from its dispatch to the start of the effect it
        // caused; -1 for a tap that started no effect within a few frames.
        std::vector<int> noteDelays;
        // Every `directEvery`-th frame of the game's scene, from its first.
        std::vector<DirectFrame> direct;
        // Per frame, what was busy on screen after it.
        std::vector<SceneActivity::Count> activity;
        // Taps whose note was started but no mixer channel was playing after the frame.
        int silentNotes = 0;
        // The main thread's processor time of the menu's frames before the game was started.
        std::vector<double> menuCpuMs;
        // The main thread's processor time of the frame the game's scene gave way in and of
        // the result screen's first frames after it.
        std::vector<double> resultCpuMs;
        // The class of the scene that replaced the game's.
        std::string nextScene;
    };

    // One timed frame of a scene change: the one after the step that asked for the change.
    struct SceneChange {
        std::string name;
        double cpuMs = 0.0;
    };

    // Frames on the menu before each game: the moment a player takes to pick one.
    static constexpr int kMenuFrames = 90;
    // Frames of the result screen timed after a game gives way: its entrance runs in these.
    static constexpr int kResultFrames = 40;

    InProcessGame(const std::string& resourceDir, const std::string& dataDir);
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // The menu is up: games can start.
    bool ready() const { return m_ready; }
    // Starts `sub` of `mode` above the menu, plays it for at most `maxFrames` frames or until
    // its scene gives way, then goes back to the menu. With `directEvery` above 0, every
    // `directEvery`-th frame's triangles are recorded and drawn again directly after it.
    // The bot stops tapping after `maxFrames` and waits at most `endFrames` more for the game
    // to give way; a few frames of the result screen after it are timed with the game's.
    Play play(int mode, int sub, int maxFrames, int directEvery = 0, int endFrames = 0);
    // The player's way through the screens, each change by the call its button makes: menu
    // to catalogue, catalogue to `mode`'s game, the game lost to the result screen, retry,
    // and back to the menu. The worst frame of each change among its first few frames.
    std::vector<SceneChange> sceneChanges(int mode, int sub);

    // A circle game late in a run: the runner has crossed `crossings` circles up the track
    // (each crossing done the way a tap at the contact point does it, shielded so that it
    // lives), then `frames` frames are timed with it running on. Also counts the circles and
    // enemies alive at the end.
    struct LateCircleRun {
        bool started = false;
        std::vector<double> frameCpuMs;
        int reached = 0;
        int circles = 0;
        int enemies = 0;
    };
    LateCircleRun playLateCircleRun(int crossings, int frames);

  private:
    void backToMenu();
    // Leaves every screen above the menu; it comes back in the next frame.
    void leaveForMenu();
    // Draws the recorded frame's triangles again directly and times that.
    DirectFrame drawAgainDirectly(double frameCpuMs, double frameWallMs);
    // The rest of play(), from the frame after the one `game` first ran in.
    // Lets go of `game` before it goes back to the menu.
    Play playStarted(Play play, tf::RefPtr<tf::Scene>& game, int maxFrames, int directEvery,
                     int endFrames);

    AppDelegate m_application;
    // Listens to the game's renderer once there is one; gone before it.
    std::unique_ptr<QuadRecorder> m_quads;
    SceneActivity m_activity;
    bool m_ready = false;
};
