/*
 * Plays races of the real game on a virtual display, clicks its tiles and works out how long each
 * click took to become sound. A race runs in two phases: while the game lives, clicks are timed
 * and its audio is recorded through a pipe; after it has ended, its log and the recording are
 * matched with the clicks. Click times, logged note times and output frame times are subtracted
 * from each other, so all three must be seconds on the same steady clock. A non-empty problem in
 * the shared result stops further races.
 */
#include "ClickToSound.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "DumpBot.h"
#include "FifoRecorder.h"
#include "JsonValue.h"
#include "MixedOutput.h"
#include "NoteSamples.h"
#include "XClicker.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = MixedOutput::kRate;
// -40 dBFS in 16-bit samples: from here on a note counts as heard.
constexpr int kAudible = 328;
constexpr float kScreenHeight = 800.f;
// When in its `wait` a click comes: anywhere between two frames, never in step with them.
constexpr int kEarliestClickMs = 20;
// At 60 frames a second the 18 frames of kWaitFrames last 300 ms, so even the latest click still
// falls inside the wait. Raising this bound calls for a longer wait.
constexpr int kLatestClickMs = 250;
// How far after its click a note is looked for in the output.
constexpr double kSearchSeconds = 0.25;
constexpr const char* kNoteLine = "tilefall: note ";

double secondsOf(Clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// Gives the first executable match in PATH order, or an empty string when there is none. Empty
// PATH entries are skipped.
std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = folder + "/" + program;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Each dump must be answered by one line, or later replies would be read for the wrong request. An
// empty result means that the game can no longer be asked, which callers take as the end of the
// race.
std::optional<JsonValue> look(ChildProcess& child) {
    if (!child.writeLine("dump")) return std::nullopt;
    std::optional<std::string> line = child.readLine();
    if (!line) return std::nullopt;
    return JsonValue::parse(*line);
}

struct LoggedNote {
    std::string file;
    double at = 0;
};

// Reads lines such as "tilefall: note a.ogg at 12.5" into file a.ogg and time 12.5. Lines without
// the prefix at their very start, or without "at" as the second word, are passed over.
std::vector<LoggedNote> loggedNotes(const std::string& text) {
    std::vector<LoggedNote> notes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kNoteLine, 0) != 0) continue;
        std::istringstream words(line.substr(std::string(kNoteLine).size()));
        LoggedNote note;
        std::string at;
        if (words >> note.file >> at >> note.at && at == "at") notes.push_back(note);
    }
    return notes;
}

std::optional<size_t> firstAudible(const std::vector<int16_t>& note) {
    for (size_t i = 0; i < note.size(); ++i) {
        if (std::abs(int(note[i])) >= kAudible) return i;
    }
    return std::nullopt;
}

// Lines the clicks of one race up with the notes the game logged and finds each in the output.
void analyse(const std::vector<Clock::time_point>& clicks, const std::vector<LoggedNote>& notes,
             MixedOutput& output, NoteSamples& library, ClickToSound::Result& result) {
    // Both lists are in time order and this index just moves forward, so a note answers at most
    // one click. With clicks at 1.0 and 1.4 and notes at 0.9, 1.05, 1.2 and 1.43, the clicks get
    // 1.05 and 1.43, and the other two notes are dropped.
    size_t next = 0;
    for (size_t k = 0; k < clicks.size(); ++k) {
        const double click = secondsOf(clicks[k]);
        const double before = k + 1 < clicks.size() ? secondsOf(clicks[k + 1]) : 1e300;
        while (next < notes.size() && notes[next].at < click) ++next;
        // A note logged at or after the next click is left in place, so that click can still claim
        // it.
        if (next >= notes.size() || notes[next].at >= before) {
            ++result.unanswered;
            continue;
        }
        const LoggedNote& note = notes[next++];
        const std::vector<int16_t>* samples = library.of(note.file);
        // A note whose samples can't be had also ends up without an audible position, but it must
        // not count as a rest: it falls through to the missing start below and counts as
        // unanswered.
        const std::optional<size_t> audible = samples ? firstAudible(*samples) : std::nullopt;
        if (samples && !audible) {
            ++result.rests;
            continue;
        }
        // Nothing the click caused can be in the output before the click; a little earlier
        // still allows for the mixing times being worked out from the pipe's pace.
        const size_t from = output.frameAt(click - 0.005);
        // The next click's note may follow soon: up to there this one sounds alone.
        const size_t alone = output.frameAt(before - 0.01);
        const std::optional<size_t> start =
            samples ? output.place(*samples, from, from + size_t(kSearchSeconds * kRate), alone)
                    : std::nullopt;
        if (!start) {
            ++result.unanswered;
            continue;
        }
        ClickToSound::Tap tap;
        // For a click at 10.000 s, a note logged at 10.012 and found at 10.030 with 5 ms of
        // silence, the stages are 12, 18 and 5 ms and the whole way is 35 ms.
        tap.clickToStart = (note.at - click) * 1000;
        tap.startToMixed = (output.frameTime(*start) - note.at) * 1000;
        tap.leadSilence = double(*audible) * 1000 / kRate;
        tap.clickToAudible = (output.frameTime(*start + *audible) - click) * 1000;
        result.taps.push_back(tap);
    }
}

}  // namespace

ClickToSound::Result ClickToSound::measure(int clicks, double seconds) const {
    Result result;
    const std::string xvfb = onPath("Xvfb");
    if (xvfb.empty()) {
        result.problem = "Xvfb is not installed";
        return result;
    }
    NoteSamples library(m_setup.resources);
    if (!library.open()) {
        result.problem = std::string("no audio output to decode the notes for: ") + SDL_GetError();
        return result;
    }
    ChildProcess server({xvfb, "-displayfd", "1", "-screen", "0", "640x900x24", "-nolisten", "tcp"},
                        {}, (fs::path(m_setup.scratch) / "xvfb.stderr").string());
    // With -displayfd 1 Xvfb picks a free display itself and writes its number to standard output
    // once it is ready, so this read also waits for the start-up. A reply of 7 becomes display
    // ":7".
    const std::optional<std::string> number = server.readLine(20000);
    if (!number || number->empty()) {
        result.problem = "Xvfb did not start";
        return result;
    }
    const std::string display = ":" + *number;
    {
        XClicker clicker(display);
        if (clicker.connected()) {
            clickRaces(display, clicker, clicks, seconds, library, result);
        } else {
            result.problem = "no XTest on the virtual display";
        }
    }
    // The clicker let go of the display first: Xlib ends a program whose display goes away.
    server.killNow();
    return result;
}

void ClickToSound::clickRaces(const std::string& display, XClicker& clicker, int clicks,
                              double seconds, NoteSamples& library, Result& result) const {
    // The fixed seed repeats the same series of click delays in every run.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> clickDelay(kEarliestClickMs, kLatestClickMs);
    const Clock::time_point began = Clock::now();
    // Both limits must be reached: 50 clicks made in 20 s don't end a measure that asks for 30 s.
    // It is asked between clicks as well as between races, so the last race may be cut short.
    const auto enough = [&] {
        return result.clicks >= clicks &&
               std::chrono::duration<double>(Clock::now() - began).count() >= seconds;
    };
    while (!enough() && result.problem.empty()) {
        const std::string name = "click" + std::to_string(result.races);
        const fs::path dataDir = fs::path(m_setup.scratch) / name;
        const std::string stderrFile = (fs::path(m_setup.scratch) / (name + ".stderr")).string();
        fs::remove_all(dataDir);
        // The pipe has to exist before the game starts, since SDL's disk driver would otherwise
        // create an ordinary file under that name.
        FifoRecorder fifo((fs::path(m_setup.scratch) / (name + ".pipe")).string());
        if (!fifo.ready()) {
            result.problem = "cannot make a named pipe in " + m_setup.scratch;
            break;
        }
        ChildProcess game(
            {m_setup.tilefall, "--window", "480x800", "--seed", std::to_string(result.races + 1),
             "--assets", m_setup.resources, "--data-dir", dataDir.string(), "--start",
             "classic:150", "--script", "-"},
            {{"DISPLAY", display},
             {"SDL_VIDEODRIVER", "x11"},
             {"SDL_AUDIODRIVER", "disk"},
             {"SDL_DISKAUDIOFILE", fifo.path()},
             {"SDL_DISKAUDIODELAY", std::nullopt},
             {"TILEFALL_DEBUG", "1"}},
            stderrFile);
        std::optional<JsonValue> screen;
        // Steps the game a frame at a time until the race scene is up, giving up after 1200 looks
        // or when the game stops answering.
        for (int frame = 0; frame < 1200; ++frame) {
            screen = look(game);
            if (!screen || DumpBot::sceneType(*screen) == "CClassicNormal") break;
            game.writeLine("wait 1");
        }
        bool found = false;
        // The window may appear later than the scene; 100 tries 50 ms apart allow about 5 s for
        // it.
        for (int tries = 0; tries < 100 && !found; ++tries) {
            found = clicker.findWindow("tilefall");
            if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!screen || DumpBot::sceneType(*screen) != "CClassicNormal" || !found) {
            result.problem = "the classic race did not open in a window";
            break;
        }
        std::vector<Clock::time_point> times;
        while (!enough()) {
            screen = look(game);
            // The race is over or the game is gone. The clicks made so far are still analysed, and
            // the outer loop starts another race if more are needed.
            if (!screen || DumpBot::sceneType(*screen) != "CClassicNormal") break;
            const std::optional<DumpBot::Point> tile = DumpBot::nextTarget(*screen, kScreenHeight);
            if (!tile) {
                game.writeLine("wait 1");
                continue;
            }
            // A 480 × 800 window shows the design points one to one, y from the top.
            clicker.moveTo(int(tile->x), int(kScreenHeight - tile->y));
            // The wait is sent before the sleep so that the game is running frames when the click
            // arrives. The pointer is already on the tile by then, so the recorded time is that of
            // the click alone.
            game.writeLine("wait " + std::to_string(kWaitFrames));
            std::this_thread::sleep_for(std::chrono::milliseconds(clickDelay(random)));
            times.push_back(clicker.click());
            ++result.clicks;
        }
        game.writeLine("quit");
        // The game must have ended before the recording is stopped and its log is read, or the
        // last notes could be missing from either.
        game.wait();
        fifo.stop();
        ++result.races;

        MixedOutput output(fifo, m_setup.bufferFrames);
        if (!output.measured()) {
            result.problem = "the disk audio driver's output had no steady pace";
            break;
        }
        result.buffers += output.buffers();
        result.lateBuffers += output.late();
        result.readLate += output.readLate();
        // Unlike the sums above, this keeps the period of the latest race.
        result.bufferPeriodMs = output.period() * 1000;
        analyse(times, loggedNotes(game.stderrText()), output, library, result);
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - began).count();
}
