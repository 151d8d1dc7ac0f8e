/*
 * Runs other programs as children and turns their answers into table rows. The game takes text
 * commands on its standard input and answers a `dump` with one line of JSON, from which the scene
 * and the next target are read; the minimal program and the render benchmark run to their own end.
 * A row starts with an empty value and a ratio of 0, and a failed measurement leaves both and puts
 * its reason into the note. Data folders and error logs lie in the scratch folder under a name for
 * each kind of measurement.
 */
#include "ProgramRuns.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "ChildProcess.h"
#include "DumpBot.h"
#include "JsonValue.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScreenHeight = 800;
constexpr int kRaceRows = 150;
constexpr double kMemoryGoalMib = 64.0;
constexpr double kStartUpGoal = 2.0;
constexpr double kNodeTreeGoal = 1.3;
// Timed launches of each program; the median counts. One launch of each before warms the
// file cache and creates the store, as on any start but the very first.
constexpr int kLaunches = 7;
// Looks and taps a whole race may take before the driver gives up.
constexpr int kRaceSteps = 4000;
// Frames the splash may show before the menu.
constexpr int kSplashFrames = 1500;

// `pattern` must take exactly one double. Text beyond 63 bytes is cut off.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// One command and one answer: a line left unread from an earlier command would be taken for this
// dump. Empty when the write, the read or the parse fails.
std::optional<JsonValue> look(ChildProcess& child) {
    if (!child.writeLine("dump")) return std::nullopt;
    std::optional<std::string> line = child.readLine();
    if (!line) return std::nullopt;
    return JsonValue::parse(*line);
}

// The one child this thread has started and not yet reaped.
std::optional<long> onlyChild() {
    // The kernel lists children under the thread that created them, so this has to run on the
    // thread that started the child.
    std::ifstream list("/proc/self/task/" + std::to_string(gettid()) + "/children");
    long pid = 0;
    if (!(list >> pid)) return std::nullopt;
    // With a second child there is no telling which one is meant, so none is returned.
    long another = 0;
    if (list >> another) return std::nullopt;
    return pid;
}

// VmHWM of a process in kB: the most of its memory that was ever resident at once.
std::optional<long> peakResidentKb(long pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // Skips the six characters of the label; stol passes over the blanks and stops at the
        // unit, so "VmHWM:   51200 kB" gives 51200.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    // Also reached when the process is gone, as its status file then cannot be opened.
    return std::nullopt;
}

// Sorts its own copy. The list must not be empty; seven values give the one at index 3, an even
// count gives the upper of the two middle ones.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

std::string ProgramRuns::dataDir(const std::string& name) const {
    return (fs::path(m_paths.scratch) / name).string();
}

std::string ProgramRuns::stderrFile(const std::string& name) const {
    return (fs::path(m_paths.scratch) / (name + ".stderr")).string();
}

// Plays the race in lockstep with the child: each step asks for one dump, then sends a tap if a
// target is there or lets a frame pass if not. The memory peak is read from outside, through
// /proc, while the child waits on the result screen.
BenchTable::Row ProgramRuns::peakMemoryOfClassicRace() const {
    BenchTable::Row row{"Peak resident memory, whole 150-row classic race / 64 MiB", "", 0.0, 1.0,
                        ""};
    // Starts from an empty data folder, so nothing stored by an earlier run adds to the memory or
    // changes the race.
    fs::remove_all(dataDir("memory"));
    ChildProcess child({m_paths.tilefall, "--headless", "--seed", "1", "--fixed-dt", "0.016667",
                        "--assets", m_paths.resources, "--data-dir", dataDir("memory"), "--start",
                        "classic:150", "--script", "-"},
                       {}, stderrFile("memory"));
    if (!child.started()) {
        row.note = "not measured: tilefall did not start";
        return row;
    }
    int taps = 0;
    bool finished = false;
    for (int step = 0; step < kRaceSteps && !finished; ++step) {
        std::optional<JsonValue> screen = look(child);
        if (!screen) break;
        const std::string& type = DumpBot::sceneType(*screen);
        // Once this is set neither a tap nor a wait is sent, so the child stays on the result
        // screen until its memory is read.
        finished = type == "CGameFinishedScene";
        std::optional<DumpBot::Point> tile;
        if (type == "CClassicNormal") tile = DumpBot::nextTarget(*screen, kScreenHeight);
        if (tile) {
            child.writeLine("tap " + std::to_string(int(tile->x)) + " " +
                            std::to_string(int(tile->y)));
            ++taps;
        } else if (!finished) {
            // Without a target the game has to move on a frame, or the next dump would show the
            // same board.
            child.writeLine("wait 1");
        }
    }
    // Must come before `quit` and wait(): the /proc entry goes away when the child is reaped.
    std::optional<long> pid = onlyChild();
    std::optional<long> peakKb = pid ? peakResidentKb(*pid) : std::nullopt;
    child.writeLine("quit");
    child.wait();
    // The tap count has to match exactly: 149 or 151 taps would mean another race than the one the
    // row names.
    if (!finished || taps != kRaceRows || !peakKb) {
        row.note = "not measured: the race " +
                   std::string(finished ? "ended" : "did not reach the result screen") + " after " +
                   std::to_string(taps) + " taps";
        return row;
    }
    const double mib = double(*peakKb) / 1024.0;
    row.value = format("%.1f MiB", mib);
    // A peak of 48 MiB gives 48 / 64 = 0.75, within the goal of 1.0.
    row.ratio = mib / kMemoryGoalMib;
    row.note = "the real program headless, driven through `--script -`: start classic:150, " +
               std::to_string(taps) +
               " taps on the lowest black tile of each `dump`, up to the result screen; "
               "VmHWM of the process then, over 64 MiB.";
    return row;
}

// Takes both rows from the same launches and sets them against one median of the minimal program,
// so the two ratios can be compared with each other.
ProgramRuns::StartUp ProgramRuns::startUp() const {
    StartUp rows{{"Start-up to the first frame (the splash) / a minimal SDL2 + SDL_mixer frame", "",
                  0.0, kStartUpGoal, ""},
                 {"Start-up to the menu's first frame / a minimal SDL2 + SDL_mixer frame", "", 0.0,
                  kStartUpGoal, ""}};
    // Puts the same reason into both rows, since a launch that fails spoils both.
    auto fail = [&rows](const std::string& why) {
        rows.firstFrame.note = rows.menu.note = "not measured: " + why;
        return rows;
    };
    // Launch to the first dump (the splash as drawn) and to the first dump that shows the menu.
    // The dumps of the splash are a few nodes each; the commands are all written at once so
    // the program never waits.
    std::string commands;
    // 1500 pairs of 12 characters make 18000 bytes.
    for (int frame = 0; frame < kSplashFrames; ++frame) commands += "dump\nwait 1\n";
    struct Launch {
        double firstFrameMs = 0.0;
        double menuMs = 0.0;
    };
    auto launchGame = [&]() -> std::optional<Launch> {
        // The clock starts before the child is created, so making the process and loading the
        // program are part of the time.
        const Clock::time_point start = Clock::now();
        auto since = [start] {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        ChildProcess child(
            {m_paths.tilefall, "--headless", "--seed", "1", "--fixed-dt", "0.016667", "--assets",
             m_paths.resources, "--data-dir", dataDir("startup"), "--script", "-"},
            {}, stderrFile("startup"));
        child.write(commands);
        std::optional<double> firstFrameMs;
        while (std::optional<std::string> line = child.readLine()) {
            // Taken before the line is parsed, so reading the JSON does not count towards the
            // first frame.
            if (!firstFrameMs) firstFrameMs = since();
            std::optional<JsonValue> screen = JsonValue::parse(*line);
            if (screen && DumpBot::sceneType(*screen) == "CMainMenu") {
                const double menuMs = since();
                // Most of the commands written up front may still be waiting, so the game is ended
                // here instead of running through them.
                child.killNow();
                return Launch{*firstFrameMs, menuMs};
            }
        }
        // The output ended without a menu. Lines that do not parse were passed over on the way.
        child.killNow();
        return std::nullopt;
    };
    auto launchMinimal = [&]() -> std::optional<double> {
        const Clock::time_point start = Clock::now();
        ChildProcess child({m_paths.minimalSdl}, {}, stderrFile("minimal"));
        std::optional<std::string> line = child.readLine();
        // Read before wait(), so the program's shutdown is not counted.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const int status = child.wait();
        // The frame counts only if the program said so and also ended with status 0.
        if (!line || *line != "drawn" || status != 0) return std::nullopt;
        return ms;
    };

    // Cleared once, ahead of the loop: the warm-up launch makes the store and the timed launches
    // then find it.
    fs::remove_all(dataDir("startup"));
    std::vector<double> firstFrame, menu, minimal;
    // Runs eight rounds, of which round 0 is dropped, leaving seven values in each list. Game and
    // minimal program take turns, so a slow spell of the machine falls on both.
    for (int launch = 0; launch <= kLaunches; ++launch) {
        std::optional<Launch> game = launchGame();
        if (!game) return fail("the menu did not come up");
        std::optional<double> minimalMs = launchMinimal();
        if (!minimalMs) return fail("the minimal SDL program did not draw its frame");
        if (launch == 0) continue;  // the warm-up
        firstFrame.push_back(game->firstFrameMs);
        menu.push_back(game->menuMs);
        minimal.push_back(*minimalMs);
    }
    const double minimalMs = median(minimal);
    auto fill = [minimalMs](BenchTable::Row& row, double gameMs) {
        row.value = format("%.1f ms", gameMs) + format(" / %.1f ms", minimalMs);
        // 150 ms for the game over 100 ms for the minimal program gives 1.5, within the goal of
        // 2.0.
        row.ratio = gameMs / minimalMs;
    };
    fill(rows.firstFrame, median(firstFrame));
    fill(rows.menu, median(menu));
    rows.firstFrame.note =
        "wall clock from fork to the program's answer, median of " + std::to_string(kLaunches) +
        " launches each after one warm-up: tilefall headless (a store from an earlier run), fed "
        "`dump`/`wait 1` lines up front, until its first dump, which answers once the splash's "
        "frame is drawn; against tilefall_minimal_sdl, on SDL2 and SDL_mixer alone, which "
        "opens the same (dummy) audio device with the game's settings, clears and presents one "
        "frame of a 480 × 800 software renderer and says so. Each launch of the game is followed "
        "by one of the minimal program.";
    rows.menu.note =
        "the same launches as the row above, until the first dump whose scene is the main menu "
        "(the splash waits for its picture loads first), against the same minimal program's "
        "median.";
    return rows;
}

// The caller hands in a row with its measure, goal and note filled in. Success sets the ratio and
// the value and keeps the note; failure replaces the note. The `^` and `$` keep the filter from
// matching benchmarks whose names only contain this one.
BenchTable::Row ProgramRuns::renderRatio(const std::string& benchmark, BenchTable::Row row) const {
    std::string output;
    const int status = ChildProcess::run(
        {m_paths.renderBench, "--benchmark_filter=^" + benchmark + "$", "--benchmark_format=json"},
        "", {}, stderrFile("render"), &output);
    std::optional<JsonValue> report = JsonValue::parse(output);
    // The checks run left to right, so the report is opened only once it is known to have parsed,
    // and its first entry below is known to exist.
    if (status != 0 || !report || (*report)["benchmarks"].items().empty()) {
        row.note = "not measured: the render benchmark gave no report";
        return row;
    }
    const JsonValue& result = (*report)["benchmarks"][0];
    row.ratio = result["ratio"].asNumber();
    row.value = format("%.3f× the time", row.ratio);
    return row;
}

// The ratio is worked out inside the benchmark, which times both ways of drawing itself; this row
// only adds the wording and the goal.
BenchTable::Row ProgramRuns::nodeTreeOverDirect() const {
    return renderRatio(
        "BM_NodeTreeOverDirectRatio",
        {"Node tree render / the same quads drawn directly (2000 sprites)", "", 0.0, kNodeTreeGoal,
         "BM_NodeTreeOverDirectRatio of tilefall_bench: 2000 tinted, half-transparent sprites "
         "drawn through the node tree and the same quads handed in one batch straight to the "
         "drawing device of the same 480 × 800 offscreen renderer, timed alternately in one "
         "loop."});
}

// Has no goal, unlike the node tree's row.
BenchTable::Row ProgramRuns::canvasOverSdl() const {
    return renderRatio(
        "BM_CanvasOverSdlRatio",
        {"Offscreen rasteriser / SDL's software renderer (the same 2000 sprites)", "", 0.0,
         std::nullopt,
         "BM_CanvasOverSdlRatio of tilefall_bench: the one batch of the row above drawn by the "
         "offscreen renderer's CPU rasteriser and by SDL's software renderer "
         "(SDL_RenderGeometry into a 480 × 800 surface, then SDL_RenderFlush), timed "
         "alternately in one loop."});
}
