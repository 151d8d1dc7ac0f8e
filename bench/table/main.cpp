// `make bench`: one table of ratios measured in one run, each against its goal, pinned to one
// core. The rows on separate programs come first, while this process is still small; then the
// game runs inside this process for the frame times and the tap-to-note delay.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "BenchTable.h"
#include "ClickToSound.h"
#include "InProcessGame.h"
#include "ProgramRuns.h"
#include "engine/audio/AudioEngine.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/GameData.h"
#include "game/modes/CClassicNormal.h"
#include "game/physics/FlySky.h"
#include "game/shell/CSingleton.h"

namespace {

namespace fs = std::filesystem;

// 16.67 ms. With the goal below a mean frame may take about 1.67 ms; one of 1.2 ms gives a ratio
// of 0.072.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kFrameGoal = 0.1;
// No frame may take more than half the 60 Hz budget.
constexpr double kWorstFrameMs = 8.0;
// Frames each game may take to end once the bot stops playing well.
constexpr int kEndFrames = 900;
// The session rows divide by these two sizes, so their goal as a ratio is 1.0.
constexpr double kSessionPeakGoalMib = 128.0;
constexpr double kSessionGrowthGoalMib = 8.0;
// The mode whose way through the screens is timed.
constexpr const char* kChangeSub = "25";
// Clicks on the window for the click-to-sound rows, and their goals in milliseconds.
constexpr int kClicks = 150;
// A median of 9 ms gives 9 / 12 = 0.75 against a goal ratio of 1.0.
constexpr double kClickMedianGoalMs = 12.0;
constexpr double kClickWorstGoalMs = 20.0;
// Frames a whole 150-row race may take, and frames each other game is played for.
constexpr int kRaceFrames = 20000;
// The late circle run is timed over this many frames too; at 1/60 s a step that is five seconds of
// play.
constexpr int kModeFrames = 300;
// Fewer frames than this say little about a mode's frame time.
constexpr size_t kFewestFrames = 60;
// The name main files the race under, by which busiestModeRow finds it again.
constexpr const char* kRaceName = "classic 150";
// Every this many frames of the race is drawn again directly; every frame of the other games.
constexpr int kRaceDirectEvery = 4;

// Uses the first "model name" line. Processors whose cpuinfo has no such line come out as unknown.
std::string cpuModel() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    return "unknown CPU";
}

// Keeps this process, and every thread and child it starts from now on, on the first CPU it
// may use. The count of CPUs it could use before, as `nproc` prints it.
int pinToOneCpu(int& pinned) {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Stays -1 when the process could not be pinned, which tableHeading then says.
    pinned = -1;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return int(sysconf(_SC_NPROCESSORS_ONLN));
    // Counted before the mask is narrowed; afterwards it would be 1.
    const int available = CPU_COUNT(&set);
    // Stops at the lowest CPU in the mask: with CPUs 2 and 3 allowed it picks 2 and the function
    // returns 2 as the count.
    for (int cpu = 0; cpu < CPU_SETSIZE && pinned < 0; ++cpu) {
        if (CPU_ISSET(cpu, &set)) pinned = cpu;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(pinned, &one);
    // A refusal only marks the run as not pinned; the measuring goes on.
    if (sched_setaffinity(0, sizeof one, &one) != 0) pinned = -1;
    return available;
}

std::string today() {
    char text[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
    return text;
}

// `pattern` must take exactly one double. The result is cut at 63 bytes, so long wording is joined
// on outside.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// An empty list gives 0 / 0, which is not a number, so callers check the number of frames first.
double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Sorts its own copy and takes the value at share times the count, without interpolating: 300
// values at 0.99 give index 297, 150 values at 0.5 give index 75. The min keeps a share of 1.0 on
// the last value. Needs at least one value.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// One finished or broken-off game with its measurements. The rows tell games apart by `name`
// alone.
struct ModeTimes {
    std::string name;
    InProcessGame::Play play;
    size_t frames() const { return play.frameCpuMs.size(); }
    double meanCpu() const { return mean(play.frameCpuMs); }
};

// The slowest frame of one game, from its first frame to the result screen's first frames.
struct WorstFrame {
    // Stays 0 with an empty `where` if the game has no timed frames.
    double cpuMs = 0.0;
    std::string where;

    // Searches the menu's frames, the game's and the result screen's in that order for one common
    // maximum. Only a strictly slower frame replaces the one held, so the earliest of equals is
    // named.
    explicit WorstFrame(const InProcessGame::Play& play) {
        for (size_t frame = 0; frame < play.menuCpuMs.size(); ++frame) {
            if (play.menuCpuMs[frame] > cpuMs) {
                cpuMs = play.menuCpuMs[frame];
                where = "the menu's frame " + std::to_string(frame + 1) + " before it";
            }
        }
        // Positions in the lists start at 0 and the texts count from 1, so index 0 reads "frame
        // 1".
        for (size_t frame = 0; frame < play.frameCpuMs.size(); ++frame) {
            if (play.frameCpuMs[frame] > cpuMs) {
                cpuMs = play.frameCpuMs[frame];
                where = "frame " + std::to_string(frame + 1);
            }
        }
        // Index 0 is the frame in which the game's scene gave way, so it gets its own wording;
        // index 1 reads as the next scene's frame 2.
        for (size_t frame = 0; frame < play.resultCpuMs.size(); ++frame) {
            if (play.resultCpuMs[frame] > cpuMs) {
                cpuMs = play.resultCpuMs[frame];
                where = frame == 0 ? "the frame it gave way to " + play.nextScene
                                   : play.nextScene + "'s frame " + std::to_string(frame + 1);
            }
        }
    }
};

// Kilobytes of this process's status line `field` ("VmRSS", "VmHWM").
double residentMib(const std::string& field) {
    // Reads the file afresh on each call, so the figure is that of the moment.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon in the search keeps a field from matching a longer name. The kernel's figure
        // is in kB and is returned in MiB: 131072 kB gives 128.0.
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    // A first reading of 0 makes addSessionMemoryRows report both of its rows as failed.
    return 0.0;
}

// Reduces each game to its slowest frame, sorts the games by it and reports the first, with the
// runners-up in the note. Games that never reached their result screen still take part and are
// named at the end.
BenchTable::Row worstFrameRow(const std::vector<ModeTimes>& modes) {
    const char* measure = "Worst frame of any mode, first frame to the result screen / 8 ms";
    // Points into `modes`, which must stay unchanged while the row is built.
    std::vector<std::pair<WorstFrame, const ModeTimes*>> worst;
    std::string unfinished;
    for (const ModeTimes& mode : modes) {
        worst.emplace_back(WorstFrame(mode.play), &mode);
        if (!mode.play.ended) unfinished += (unfinished.empty() ? "" : ", ") + mode.name;
    }
    if (worst.empty()) return {measure, "", 0.0, 1.0, "not measured: no mode ran"};
    std::sort(worst.begin(), worst.end(),
              [](const auto& a, const auto& b) { return a.first.cpuMs > b.first.cpuMs; });
    const auto& [frame, mode] = worst.front();
    std::string others;
    // Ranks 1 to 5, so at most five runners-up are listed, and fewer when fewer games ran.
    for (size_t rank = 1; rank < std::min<size_t>(worst.size(), 6); ++rank)
        others += (rank > 1 ? "; " : "") + worst[rank].second->name + " " +
                  format("%.2f ms", worst[rank].first.cpuMs) + " (" + worst[rank].first.where + ")";
    return {measure, format("%.2f ms", frame.cpuMs) + " (" + mode->name + ", " + frame.where + ")",
            frame.cpuMs / kWorstFrameMs, 1.0,
            "the same games as the busiest-mode row, in the order of the mode table, each "
            "after " +
                std::to_string(InProcessGame::kMenuFrames) +
                " frames on the menu (counted too), from its first frame (the one a tap on its "
                "tile asks for it in; then each frame while its pictures decode in the "
                "background, the one that makes it and the one that first shows it) until " +
                std::to_string(InProcessGame::kResultFrames) +
                " frames after its scene gave way: main-thread processor time of the slowest "
                "frame (so the first use of every sheet, effect and sound a game brings is in "
                "it, and in the race the songs that follow one another); the bot plays " +
                std::to_string(kModeFrames) +
                " frames, then taps beside the next target every half second until the game "
                "ends. Next slowest: " +
                others + "." +
                (unfinished.empty() ? " Every game reached its result screen."
                                    : " Never gave way within " + std::to_string(kEndFrames) +
                                          " frames: " + unfinished + ".")};
}

// Each entry already holds the slowest frame around one step; this picks the slowest of them and
// lists them all in the note. A worst of 6 ms gives 6 / 8 = 0.75.
BenchTable::Row sceneChangeRow(const std::vector<InProcessGame::SceneChange>& changes) {
    const char* measure = "Worst frame of a scene change or song change / 8 ms";
    // The note below names six steps, so fewer entries mean the run stopped on the way. The check
    // also keeps max_element from being used on an empty list.
    if (changes.size() < 6)
        return {measure, "", 0.0, 1.0,
                "not measured: the way through the "
                "screens broke off"};
    const auto worst =
        std::max_element(changes.begin(), changes.end(),
                         [](const auto& a, const auto& b) { return a.cpuMs < b.cpuMs; });
    std::string each;
    for (const InProcessGame::SceneChange& change : changes)
        each += (each.empty() ? "" : "; ") + change.name + " " + format("%.2f ms", change.cpuMs);
    return {measure, format("%.2f ms", worst->cpuMs) + " (" + worst->name + ")",
            worst->cpuMs / kWorstFrameMs, 1.0,
            std::string("after the games above, in the same process: each step made by the call "
                        "its button or tap makes (the start button, classic ") +
                kChangeSub +
                " from the catalogue, another song from the next note and a hit, a wrong tap, "
                "retry, back to the menu), then the slowest of the next 30 frames by "
                "main-thread processor time: " +
                each + "."};
}

// Ranks the games by their mean frame, unlike worstFrameRow, which goes by a single one. The 99th
// percentile and the wall-clock figures in the note belong to the same game.
BenchTable::Row busiestModeRow(const std::vector<ModeTimes>& modes) {
    BenchTable::Row row{"Busiest mode's frame (update + draw) / 16.7 ms", "", 0.0, kFrameGoal, ""};
    const ModeTimes* busiest = nullptr;
    for (const ModeTimes& mode : modes) {
        // A game of fewer than 60 frames is passed over, as a few slow first frames would rule its
        // mean. On equal means the earlier game stays.
        if (mode.frames() >= kFewestFrames && (!busiest || mode.meanCpu() > busiest->meanCpu()))
            busiest = &mode;
    }
    if (!busiest) {
        row.note = "not measured: no mode ran long enough";
        return row;
    }
    row.value = format("%.3f ms", busiest->meanCpu()) + " (" + busiest->name + ")";
    row.ratio = busiest->meanCpu() / kFrameBudgetMs;
    const std::vector<double>& wall = busiest->play.frameWallMs;
    row.note =
        "the game inside the bench program, headless on one core (480 × 800 offscreen "
        "renderer, steps of 1/60 s): mean processor time of the main thread in one frame "
        "(a tap's dispatch when the frame has one, pending events, scheduler and actions, "
        "drawing, pool, and the copy of its triangles the direct-drawing rows keep) while a bot "
        "taps the lowest target tile; a whole classic 150 race "
        "and " +
        std::to_string(kModeFrames) +
        " frames of every sub-mode of every other mode in the mode table (" +
        std::to_string(modes.size()) + " games); the busiest by that mean shown, over " +
        std::to_string(busiest->frames()) + " frames; its 99th percentile " +
        format("%.3f ms", percentile(busiest->play.frameCpuMs, 0.99)) +
        "; by the wall clock (the audio and loader threads share the core) mean " +
        format("%.3f ms", mean(wall)) + ", 99th percentile " +
        format("%.3f ms", percentile(wall, 0.99)) + ".";
    // Adds the race's own mean whichever game came out busiest; nothing is added if the race is
    // not among the games.
    for (const ModeTimes& mode : modes) {
        if (mode.name == kRaceName)
            row.note += " The classic 150 race alone: mean " + format("%.3f ms", mode.meanCpu()) +
                        " over " + std::to_string(mode.frames()) + " frames.";
    }
    return row;
}

// The rising ball: the frames of its game, physics world included, against the frame budget.
BenchTable::Row risingBallRow(const std::vector<ModeTimes>& modes) {
    BenchTable::Row row{"Rising ball's frame (update + physics + draw) / 16.7 ms", "", 0.0,
                        kFrameGoal, ""};
    // Has to be put together as main names the games: event, a space, mode, a colon, sub-mode. A
    // change to either side alone leaves this row without its game.
    const std::string name = "Rush " + std::to_string(FlySky::kMode) + ":0";
    for (const ModeTimes& mode : modes) {
        // A game that is too short is skipped as if it were not there, so the note after the loop
        // covers both cases.
        if (mode.name != name || mode.frames() < kFewestFrames) continue;
        row.value = format("%.3f ms", mode.meanCpu());
        row.ratio = mode.meanCpu() / kFrameBudgetMs;
        row.note = "Mean processor time of the " + std::to_string(mode.frames()) +
                   " frames of a rising ball game in the busiest-mode run above, tapped up "
                   "whenever it sank below the middle (" +
                   std::to_string(mode.play.taps) + " taps); its 99th percentile " +
                   format("%.3f ms", percentile(mode.play.frameCpuMs, 0.99)) + ".";
        return row;
    }
    // The value stays empty here, which is how main tells that the row failed.
    row.note = "the rising ball did not start";
    return row;
}

// Means over the frames that were drawn again directly.
struct DirectMeans {
    // The fields are sums while the constructor adds up and means once it is done.
    size_t frames = 0;
    double frameCpu = 0.0, directCpu = 0.0, frameWall = 0.0, directWall = 0.0;
    double triangles = 0.0, drawCalls = 0.0, groups = 0.0;

    explicit DirectMeans(const std::vector<InProcessGame::DirectFrame>& direct)
        : frames(direct.size()) {
        // Leaves the means at 0 instead of dividing by 0; measured() is then false.
        if (direct.empty()) return;
        for (const InProcessGame::DirectFrame& frame : direct) {
            frameCpu += frame.frameCpuMs;
            directCpu += frame.directCpuMs;
            frameWall += frame.frameWallMs;
            directWall += frame.directWallMs;
            triangles += double(frame.triangles);
            drawCalls += double(frame.drawCalls);
            groups += double(frame.groups);
        }
        // Turns each sum into a mean in place. A field added to the loop above must be listed here
        // too, or it stays a sum.
        for (double* sum :
             {&frameCpu, &directCpu, &frameWall, &directWall, &triangles, &drawCalls, &groups})
            *sum /= double(frames);
    }
    // Asks for 60 redrawn frames: with one in four drawn again, the race has to last about 240.
    // The time must be above 0 because the rows divide by it.
    bool measured() const { return frames >= kFewestFrames && directCpu > 0.0; }
};

// How the direct drawing is done, for the notes.
std::string directDrawing(const DirectMeans& means) {
    // A quad is two triangles, so 5000 triangles are given as 2500 quads.
    return "every batch of triangles the renderer handed its drawing device in such a frame "
           "was copied on its way (through the renderer's batch observer); right after the "
           "frame the same triangles, a mean of " +
           format("%.0f", means.triangles) + " (" + format("%.0f", means.triangles / 2) +
           " quads) in " + format("%.1f", means.drawCalls) +
           " renderer batches, were drawn again on the same 480 × 800 offscreen renderer in one "
           "batch per texture and blend mode (" +
           format("%.1f", means.groups) +
           " batches) between the renderer's frame clear and end, with no clipping or layers; "
           "the ratio is the mean main-thread processor time of the whole frame over that of "
           "the direct drawing (by the wall clock " +
           format("%.3f ms", means.frameWall) + " over " + format("%.3f ms", means.directWall) +
           ").";
}

// Takes the race itself, not its entry among the modes, which is missing if it did not end.
BenchTable::Row classicOverDirectRow(const InProcessGame::Play& race) {
    const char* measure = "Classic frame (update + draw) / the same quads drawn directly";
    // Both sides of the ratio come from the same sampled frames, so 1.2 ms against 0.6 ms gives
    // 2.0. The mean over all frames appears only in the note and may differ.
    const DirectMeans means(race.direct);
    if (!race.ended || !means.measured())
        return {measure, "", 0.0, std::nullopt, "not measured: the classic 150 race did not run"};
    return {
        measure,
        format("%.3f ms", means.frameCpu) + " vs " + format("%.3f ms", means.directCpu) + " direct",
        means.frameCpu / means.directCpu, std::nullopt,
        "the same classic 150 race (mean frame " + format("%.3f ms", mean(race.frameCpuMs)) +
            " over all its " + std::to_string(race.frameCpuMs.size()) + " frames); every " +
            std::to_string(kRaceDirectEvery) + "th frame of it (" + std::to_string(means.frames) +
            " frames): " + directDrawing(means)};
}

// `part` picks which of the two counts is averaged. Without any counted frame the result is 0, so
// such a game ranks lowest.
double meanBusy(const InProcessGame::Play& play, int SceneActivity::Count::*part) {
    if (play.activity.empty()) return 0.0;
    double sum = 0.0;
    for (const SceneActivity::Count& count : play.activity) sum += count.*part;
    return sum / double(play.activity.size());
}

// The mean of a sum is the sum of the means, so this is the average of busy() over the frames.
double meanBusy(const InProcessGame::Play& play) {
    return meanBusy(play, &SceneActivity::Count::particles) +
           meanBusy(play, &SceneActivity::Count::movingNodes);
}

// The themed mode with the most particles and moving nodes on screen per frame.
const ModeTimes* busiestThemed(const std::vector<ModeTimes>& modes) {
    // Chosen by what moves on screen, not by time, so it need not be the themed mode with the
    // slowest frame. On a tie the earlier game stays.
    const ModeTimes* busiest = nullptr;
    for (const ModeTimes& mode : modes) {
        if (mode.play.themed && mode.frames() >= kFewestFrames &&
            (!busiest || meanBusy(mode.play) > meanBusy(busiest->play)))
            busiest = &mode;
    }
    return busiest;
}

std::string busiestThemedNote(const ModeTimes& busiest, const std::vector<ModeTimes>& modes) {
    // Counts every themed game, including those too short to be chosen.
    const int themed = int(std::count_if(modes.begin(), modes.end(),
                                         [](const ModeTimes& mode) { return mode.play.themed; }));
    return "of the " + std::to_string(themed) +
           " games of the themed tile modes in the busiest-mode run above, the one with the most "
           "particles and moving nodes on screen after a frame (a mean of " +
           format("%.1f", meanBusy(busiest.play, &SceneActivity::Count::particles)) +
           " live particles and " +
           format("%.1f", meanBusy(busiest.play, &SceneActivity::Count::movingNodes)) +
           " visible nodes whose place on screen changed) over " +
           std::to_string(busiest.frames()) + " frames";
}

// Adds exactly two rows on every path, so the table keeps its shape. Without a themed game both
// fail; without enough redrawn frames only the second does.
void addBusiestThemedRows(BenchTable& table, const std::vector<ModeTimes>& modes) {
    const char* budget = "Busiest themed mode's frame (update + draw) / 16.7 ms";
    const char* direct = "Busiest themed mode's frame / the same quads drawn directly";
    const ModeTimes* busiest = busiestThemed(modes);
    if (!busiest) {
        table.addFailed(budget, kFrameGoal, "no themed mode ran long enough");
        table.addFailed(direct, std::nullopt, "no themed mode ran long enough");
        return;
    }
    const std::string note = busiestThemedNote(*busiest, modes);
    const std::vector<double>& cpu = busiest->play.frameCpuMs;
    table.add({budget, format("%.3f ms", busiest->meanCpu()) + " (" + busiest->name + ")",
               busiest->meanCpu() / kFrameBudgetMs, kFrameGoal,
               note +
                   ": mean main-thread processor time of a frame, measured as in the "
                   "busiest-mode row; 99th percentile " +
                   format("%.3f ms", percentile(cpu, 0.99)) + ", by the wall clock mean " +
                   format("%.3f ms", mean(busiest->play.frameWallMs)) + "."});
    // main has every frame of these games drawn again, so this covers the whole game and not a
    // sample as in the race.
    const DirectMeans means(busiest->play.direct);
    if (!means.measured()) {
        table.addFailed(direct, std::nullopt, "the busiest themed mode was not drawn directly");
        return;
    }
    table.add({direct,
               format("%.3f ms", means.frameCpu) + " vs " + format("%.3f ms", means.directCpu) +
                   " direct",
               means.frameCpu / means.directCpu, std::nullopt,
               "the same game, every frame: " + directDrawing(means)});
}

// Shared with main, which adds the row as failed under the same name when the race did not finish.
constexpr const char* kTapToNote = "Frames from a tap's dispatch to its note starting in the mixer";

BenchTable::Row tapToNoteRow(const InProcessGame::Play& race) {
    // The goal is 0: a note has to start in the very frame its tap was dispatched in.
    BenchTable::Row row{kTapToNote, "", 0.0, 0.0, ""};
    if (race.noteDelays.empty()) {
        row.note = "not measured: the race had no taps";
        return row;
    }
    // A delay of -1 marks a tap that started no note. These must be counted apart, since the
    // maximum hides them: delays of 0, -1 and 0 have a worst of 0.
    const int silent = int(std::count(race.noteDelays.begin(), race.noteDelays.end(), -1));
    const int worst = *std::max_element(race.noteDelays.begin(), race.noteDelays.end());
    if (silent > 0) {
        row.note = "not measured: " + std::to_string(silent) + " of " +
                   std::to_string(race.noteDelays.size()) + " taps started no note";
        return row;
    }
    row.value = std::to_string(worst) + " frames (worst of " +
                std::to_string(race.noteDelays.size()) + " taps)";
    // The ratio is the number of frames itself, with nothing to divide by.
    row.ratio = worst;
    row.note =
        "the same classic 150 race, the touch handler called directly (no window, no clock): for "
        "each tap the Director frame it was dispatched in against the frame the audio engine "
        "started its note in; after that frame " +
        std::string(race.silentNotes == 0 ? "a mixer channel was playing every time"
                                          : std::to_string(race.silentNotes) +
                                                " notes had no mixer channel playing") +
        ".";
    return row;
}

void addSessionMemoryRows(BenchTable& table, const std::vector<ModeTimes>& modes,
                          double afterFirstMib, double afterLastMib, double peakMib) {
    const char* peak = "Peak resident memory, every mode one after the other / 128 MiB";
    const char* growth = "Resident memory after the last game − after the first / 8 MiB";
    // Growth needs a game after the first one, and a first reading of 0 means the status line was
    // not found.
    if (modes.size() < 2 || afterFirstMib <= 0.0) {
        table.addFailed(peak, 1.0, "the games did not run");
        table.addFailed(growth, 1.0, "the games did not run");
        return;
    }
    const std::string session = "this process while it played the " + std::to_string(modes.size()) +
                                " games of the busiest-mode row one after the other (the bench's "
                                "own share is a few MiB of recorded triangles)";
    // VmHWM holds the highest value the process has reached, so the one reading after the last
    // game covers all the games before it.
    table.add({peak, format("%.1f MiB", peakMib), peakMib / kSessionPeakGoalMib, 1.0,
               session + ": VmHWM after the last game."});
    // Below zero when memory was given back: 90 MiB after the first game and 88 after the last
    // give -2 MiB and a ratio of -0.25.
    const double grown = afterLastMib - afterFirstMib;
    table.add({growth,
               format("%.1f MiB", grown) + format(" (%.1f", afterLastMib) +
                   format(" − %.1f MiB)", afterFirstMib),
               grown / kSessionGrowthGoalMib, 1.0,
               session + ": VmRSS back on the menu after the last game against back on the "
                         "menu after the first (the 150-row race)."});
}

// Built from a run of its own and not from the mode list, because the cost of interest is that of
// a track already grown long.
BenchTable::Row lateCircleRow(const InProcessGame::LateCircleRun& run, int crossings) {
    BenchTable::Row row{"Circle game's frame late in a run (update + draw) / 16.7 ms", "", 0.0,
                        kFrameGoal, ""};
    if (run.frameCpuMs.size() < kFewestFrames) {
        row.note = "not measured: the circle game did not run";
        return row;
    }
    double sum = 0.0;
    for (const double ms : run.frameCpuMs) sum += ms;
    // From here on `mean` is this value and hides the function of that name.
    const double mean = sum / double(run.frameCpuMs.size());
    row.value = format("%.3f ms", mean);
    row.ratio = mean / kFrameBudgetMs;
    row.note = "the circle game inside the bench program after its runner crossed " +
               std::to_string(crossings) + " circles up the track (" + std::to_string(run.reached) +
               " of them new, special layouts included), " +
               "shielded so it lives; the mean main-thread processor time of the next " +
               std::to_string(run.frameCpuMs.size()) + " frames, with " +
               std::to_string(run.circles) + " circles and " + std::to_string(run.enemies) +
               " enemies alive";
    return row;
}

// `part` is a pointer to one of Tap's time fields, so one function serves every stage of the
// delay.
template <class Part>
std::vector<double> partOf(const std::vector<ClickToSound::Tap>& taps, Part part) {
    std::vector<double> values;
    for (const ClickToSound::Tap& tap : taps) values.push_back(tap.*part);
    return values;
}

// Needs at least one tap. With an even count the median is the upper of the two middle values, as
// percentile does not average them.
std::string medianAndWorst(const std::vector<ClickToSound::Tap>& taps,
                           double ClickToSound::Tap::*part) {
    const std::vector<double> values = partOf(taps, part);
    return format("%.1f", percentile(values, 0.5)) + " / " +
           format("%.1f ms", *std::max_element(values.begin(), values.end()));
}

// Serves the table and the `--underruns` run alike, so the wording has to hold for both. The
// stages are ranked one by one: their medians need not add up to the median of the whole delay,
// and their worst cases may come from different clicks.
std::string clickNote(const ClickToSound::Result& result, int bufferFrames) {
    using Tap = ClickToSound::Tap;
    return "the real program in its 480 × 800 window on a virtual X display (Xvfb), started on "
           "classic:150 and driven through `--script -` only to read the board (`dump`, then "
           "`wait " +
           std::to_string(ClickToSound::kWaitFrames) +
           "` frames at the window's 60 Hz); in each wait one XTest click (press and release "
           "sent from this process, its moment taken as the press leaves) on the lowest black "
           "tile, 20 to 250 ms into the wait, off the frames' beat; SDL's disk audio driver writes "
           "the mixer's " +
           std::to_string(bufferFrames) +
           "-frame buffers into a named pipe read here as they come (through stdio, 4096 bytes "
           "at a time while the driver writes the buffer after them; each buffer's mixing time "
           "is worked out from that arrival and the driver's measured period of " +
           format("%.2f ms", result.bufferPeriodMs) +
           "); each note the game logged is decoded as the game decodes it and found in the "
           "output to the sample, every note placed before taken out; heard = its first sample "
           "above -40 dBFS, played from when its buffer was mixed. " +
           std::to_string(result.taps.size()) + " notes of " + std::to_string(result.clicks) +
           " clicks in " + std::to_string(result.races) + " races (" +
           std::to_string(result.rests) + " clicks on a rest, " +
           std::to_string(result.unanswered) +
           " not found); median / worst of each stage: click to the game starting the note " +
           medianAndWorst(result.taps, &Tap::clickToStart) + ", to the mixer's buffer " +
           medianAndWorst(result.taps, &Tap::startToMixed) + ", the note's own silent start " +
           medianAndWorst(result.taps, &Tap::leadSilence) + "; " +
           std::to_string(result.lateBuffers) + " times in " + std::to_string(result.buffers) +
           " buffers the mixer fell more than a buffer behind its pace (and " +
           std::to_string(result.readLate) +
           " times only this reader, picking the output up late). Measured before the rest of the "
           "table "
           "is pinned to one core: the X server, the game, its mixer thread and this reader "
           "each run on a core of their own, as on a player's machine.";
}

// Adds two rows on every path, both from the same list of delays.
void addClickRows(BenchTable& table, const ClickToSound::Result& result, int bufferFrames) {
    const char* median = "Click on a tile to its note heard, median / 12 ms";
    const char* worst = "Click on a tile to its note heard, worst / 20 ms";
    // At least 75 of the 150 clicks must have been matched to a note. A problem reported by the
    // run comes before the count as the reason.
    if (!result.problem.empty() || result.taps.size() < size_t(kClicks / 2)) {
        const std::string why = result.problem.empty()
                                    ? std::to_string(result.taps.size()) + " of " +
                                          std::to_string(result.clicks) + " clicks were heard"
                                    : result.problem;
        table.addFailed(median, 1.0, why);
        table.addFailed(worst, 1.0, why);
        return;
    }
    // The whole delay of each tap, from the click to the note's first audible sample, which is
    // what both goals are set on.
    const std::vector<double> heard = partOf(result.taps, &ClickToSound::Tap::clickToAudible);
    const double middle = percentile(heard, 0.5);
    const double most = *std::max_element(heard.begin(), heard.end());
    table.add({median, format("%.1f ms", middle), middle / kClickMedianGoalMs, 1.0,
               clickNote(result, bufferFrames)});
    table.add({worst, format("%.1f ms", most), most / kClickWorstGoalMs, 1.0,
               "the same clicks as the row above, the slowest of them."});
}

// `--underruns SECONDS`: clicks through classic races for that long and counts the mixer's
// buffers that came late, with the click-to-sound figures of the whole run.
int underrunRun(const fs::path& scratch, double seconds) {
    // The size is taken from the game's own audio engine, so the reader divides the output into
    // the same buffers as the mixer.
    const int frames = tf::AudioEngine::kBufferFrames;
    ClickToSound clicks({TILEFALL_BINARY, TILEFALL_RES_DIR, scratch.string(), frames});
    // Bounded by time here, where main bounds its run by the number of clicks.
    const ClickToSound::Result result = clicks.measure(0, seconds);
    if (!result.problem.empty()) {
        std::cerr << "not measured: " << result.problem << "\n";
        return 1;
    }
    std::cout << "the mixer fell more than a buffer behind " << result.lateBuffers << " times in "
              << result.buffers << " buffers of " << frames << " frames (" << result.readLate
              << " times only the reader was late), in " << format("%.0f s", result.seconds)
              << " of " << result.races << " classic races\n"
              << clickNote(result, frames) << "\n";
    if (!result.taps.empty()) {
        const std::vector<double> heard = partOf(result.taps, &ClickToSound::Tap::clickToAudible);
        std::cout << "click to heard: median " << format("%.1f ms", percentile(heard, 0.5))
                  << ", worst " << format("%.1f ms", *std::max_element(heard.begin(), heard.end()))
                  << "\n";
    }
    // Any delay of the mixer makes the run fail. Times when only the reader was late are printed
    // but do not count.
    return result.lateBuffers == 0 ? 0 : 1;
}

std::string tableHeading(int cpus, int pinned) {
    return "Tilefall benchmarks, " + today() + ", " + std::to_string(cpus) + " CPUs (" +
           cpuModel() + "), " +
           (pinned >= 0 ? "measured on CPU " + std::to_string(pinned) : std::string("not pinned"));
}

// `--start-up-only`: the two start-up rows alone, pinned to one core as in the whole table.
int startUpRun(const fs::path& scratch) {
    // Must come before the programs are started, as children take over the CPU mask they are
    // created under.
    int pinned = -1;
    const int cpus = pinToOneCpu(pinned);
    ProgramRuns programs({TILEFALL_BINARY, TILEFALL_MINIMAL_SDL_BINARY, TILEFALL_RENDER_BENCH,
                          TILEFALL_RES_DIR, scratch.string()});
    const ProgramRuns::StartUp startUp = programs.startUp();
    BenchTable table;
    table.add(startUp.firstFrame);
    table.add(startUp.menu);
    table.print(std::cout, tableHeading(cpus, pinned));
    // The status tells whether both rows were measured.
    return table.allMeasured() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The process id in the name keeps two runs at once out of each other's files.
    const fs::path scratch =
        fs::temp_directory_path() / ("tilefall-bench-" + std::to_string(getpid()));
    // A leftover folder of an earlier process with the same id would bring in its stores and logs.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    if (argc == 3 && std::string(argv[1]) == "--underruns") {
        const int status = underrunRun(scratch, std::atof(argv[2]));
        // On failure the folder is kept, as it holds the logs that may tell why.
        if (status == 0) fs::remove_all(scratch);
        return status;
    }
    if (argc == 2 && std::string(argv[1]) == "--start-up-only") {
        const int status = startUpRun(scratch);
        if (status == 0) fs::remove_all(scratch);
        return status;
    }
    std::cerr << "measuring; this takes about two and a half minutes\n";

    const int bufferFrames = tf::AudioEngine::kBufferFrames;
    // Runs before the pinning, since everything started afterwards shares one core and the game,
    // its mixer and this reader need their own. The result waits until its rows are due in the
    // table.
    const ClickToSound::Result clicks =
        ClickToSound({TILEFALL_BINARY, TILEFALL_RES_DIR, scratch.string(), bufferFrames})
            .measure(kClicks, 0);
    int pinned = -1;
    const int cpus = pinToOneCpu(pinned);

    BenchTable table;
    ProgramRuns programs({TILEFALL_BINARY, TILEFALL_MINIMAL_SDL_BINARY, TILEFALL_RENDER_BENCH,
                          TILEFALL_RES_DIR, scratch.string()});
    // This row and the start-up rows are measured now, before the games make this process large,
    // but added further down; the order of the add calls sets the order of the table.
    BenchTable::Row memory = programs.peakMemoryOfClassicRace();
    const ProgramRuns::StartUp startUp = programs.startUp();
    table.add(programs.nodeTreeOverDirect());
    table.add(programs.canvasOverSdl());

    // The game's log lines would run through the table; they go to a file beside the
    // children's.
    const std::string gameLog = (scratch / "game.stderr").string();
    // Keeps the real standard error so that it can be put back after the games.
    const int savedStderr = dup(STDERR_FILENO);
    // If the log file cannot be opened, standard error is left as it is. After dup2 the descriptor
    // 2 refers to the file by itself, so the first one can be closed.
    if (const int log = open(gameLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); log >= 0) {
        dup2(log, STDERR_FILENO);
        close(log);
    }
    {
        // Lives only inside this block, so it is torn down while standard error still goes to the
        // log.
        InProcessGame game(TILEFALL_RES_DIR, (scratch / "game").string());
        std::vector<ModeTimes> modes;
        InProcessGame::Play race;
        std::vector<InProcessGame::SceneChange> changes;
        double afterFirstGameMib = 0.0, afterLastGameMib = 0.0, sessionPeakMib = 0.0;
        // If the game is not ready, the lists stay empty and the readings 0; the row functions
        // below turn that into rows marked as not measured.
        if (game.ready()) {
            const CModeTable* rows = CSingleton<CModeTable>::getInstance();
            // The race comes first so that it is the starting point for the memory growth. Only
            // each fourth of its frames is drawn again directly.
            race = game.play(CClassicNormal::kMode,
                             rows->find(CClassicNormal::kMode)->subModeNamed("150"), kRaceFrames,
                             kRaceDirectEvery);
            // Copied, not moved, because the rows below still read `race`. A race that did not end
            // is left out of the modes.
            if (race.ended) modes.push_back({kRaceName, race});
            // Read after the first game and not before it, so what any first game loads is not
            // taken for growth.
            afterFirstGameMib = residentMib("VmRSS");
            for (const auto& [mode, row] : rows->rows()) {
                if (!row.isBuilt()) continue;
                // A mode without sub-modes is still played once, as sub-mode 0.
                for (int sub = 0; sub < std::max(1, row.subModeCount()); ++sub) {
                    // The 1 has every frame drawn again directly. After its 300 frames a game gets
                    // up to 900 more to reach its end.
                    InProcessGame::Play play = game.play(mode, sub, kModeFrames, 1, kEndFrames);
                    if (!play.started) continue;
                    // A name such as "Rush 3:0" comes out of this; risingBallRow builds the same
                    // form to find its game.
                    modes.push_back(
                        {row.event + " " + std::to_string(mode) + ":" + std::to_string(sub),
                         std::move(play)});
                }
            }
            // Both readings come before the scene changes and the late circle run, so what those
            // load is not charged to the games.
            afterLastGameMib = residentMib("VmRSS");
            sessionPeakMib = residentMib("VmHWM");
            changes = game.sceneChanges(
                CClassicNormal::kMode, rows->find(CClassicNormal::kMode)->subModeNamed(kChangeSub));
        }
        table.add(worstFrameRow(modes));
        table.add(sceneChangeRow(changes));
        table.add(busiestModeRow(modes));
        // An empty value means the game was not found or was too short; the row's own name and
        // note are then passed on as a failure.
        if (BenchTable::Row ball = risingBallRow(modes); !ball.value.empty())
            table.add(ball);
        else
            table.addFailed(ball.measure, kFrameGoal, ball.note);
        table.add(classicOverDirectRow(race));
        addBusiestThemedRows(table, modes);
        table.add(startUp.firstFrame);
        table.add(startUp.menu);
        table.add(memory);
        addSessionMemoryRows(table, modes, afterFirstGameMib, afterLastGameMib, sessionPeakMib);
        // Without this check a race broken off early would be judged by the few taps it had.
        if (race.ended && race.taps > 0) {
            table.add(tapToNoteRow(race));
        } else {
            table.addFailed(kTapToNote, 0.0, "the classic 150 race did not finish");
        }
        addClickRows(table, clicks, bufferFrames);
        constexpr int kCrossings = 150;
        // Runs only now, with the other rows already worked out, so its long track cannot affect
        // their figures.
        table.add(lateCircleRow(game.playLateCircleRun(kCrossings, kModeFrames), kCrossings));
    }

    // Put back before the closing messages, which would otherwise end up in the log. A failed dup
    // left -1, and there is nothing to restore then.
    if (savedStderr >= 0) {
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);
    }

    std::cout << '\n';
    table.print(std::cout, tableHeading(cpus, pinned));
    // One row without a measurement is enough for status 1, and the scratch folder stays so its
    // logs can be read.
    if (!table.allMeasured()) {
        std::cerr << "the programs' logs are in " << scratch.string() << "\n";
        return 1;
    }
    fs::remove_all(scratch);
    return 0;
}
