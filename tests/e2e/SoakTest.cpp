// A careless player on every mode the mode table says is built: mostly the right tile, sometimes a
// wrong one, sometimes late, sometimes the back or menu key in the middle of a game, and any of
// retry, back or random on the result screen. Nothing may crash, every game that ends reaches the
// result screen, the result's back button leads to the menu, and the store stays valid with records
// that only ever move one way. TILEFALL_SOAK_SEEDS (default 2) and TILEFALL_SOAK_FRAMES (frames per
// seed, default 300) make the run longer, e.g. 20 seeds of 10000 frames before a release.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"
#include "game/catalogue/CModeTable.h"

namespace {

const CModeTable* modeTable() {
    return CSingleton<CModeTable>::getInstance();
}

std::vector<int> builtModes() {
    std::vector<int> modes;
    for (const auto& [mode, row] : modeTable()->rows()) {
        if (row.isBuilt()) modes.push_back(mode);
    }
    return modes;
}

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

// The running scene's class, or for a plain scene holding one layer (the start-up screen, the
// physics games) that layer's.
std::string screenType(const JsonValue& screen) {
    const std::string type = screen["type"].asString();
    const JsonValue& children = screen["children"];
    if (type == "Scene" && children.items().size() == 1) return children[0]["type"].asString();
    return type;
}

bool isGameScene(const std::string& type) {
    static const std::set<std::string> notGames = {
        "CMainMenu", "CModeSel_New", "CGameFinishedScene", "Loading", "Scene", ""};
    return notGames.count(type) == 0;
}

// Whether (x, y) lies on the exit button some mini-games show in their corner.
bool onExitButton(const JsonValue& screen, int x, int y) {
    const JsonValue* exit = BoardLook::withImage(screen, "tuchu2048.png");
    if (!exit) return false;
    const auto& box = (*exit)["box"].items();
    return box.size() == 4 && x >= box[0].asNumber() &&
           x <= box[0].asNumber() + box[2].asNumber() && y >= box[1].asNumber() &&
           y <= box[1].asNumber() + box[3].asNumber();
}

// Whether `type` is the scene the row of `mode` or one of its sub-modes starts.
bool startsScene(int mode, const std::string& type) {
    const CModeTable::Row* row = modeTable()->find(mode);
    for (int sub = 0; sub < std::max(1, row->subModeCount()); ++sub) {
        if (row->sceneOf(sub) == type) return true;
    }
    return false;
}

// Whether each record moved only one way (times fall, scores rise) from run to run.
class RecordHistory {
  public:
    // The first record that turned back, or empty.
    std::string update(const std::map<std::string, double>& records) {
        for (const auto& [key, value] : m_last) {
            const auto now = records.find(key);
            if (now == records.end()) return key + " disappeared";
            if (now->second == value) continue;
            const int direction = now->second > value ? 1 : -1;
            int& seen = m_direction[key];
            if (seen != 0 && seen != direction) return key + " turned back";
            seen = direction;
        }
        m_last = records;
        return {};
    }

  private:
    std::map<std::string, double> m_last;
    std::map<std::string, int> m_direction;
};

class Soak : public TilefallProgram, public ::testing::WithParamInterface<int> {
  protected:
    struct Run {
        int results = 0;    // result screens reached
        std::string fault;  // what went wrong, empty when nothing did
    };

    Run play(int mode, int seed, int frames) {
        std::vector<std::string> args =
            headless({"--start", std::to_string(mode), "--script", "-"});
        *(std::find(args.begin(), args.end(), "--seed") + 1) = std::to_string(seed);
        ChildProcess child(args, {}, stderrFile());
        std::mt19937 random(static_cast<unsigned>(seed * modeTable()->modeCount() + mode));
        const auto chance = [&](int percent) { return int(random() % 100) < percent; };
        const auto between = [&](int low, int high) {
            return low + int(random() % (high - low + 1));
        };
        const auto send = [&](const std::string& line) { child.writeLine(line); };
        const auto tapAt = [&](int x, int y) {
            send("tap " + std::to_string(x) + " " + std::to_string(y));
        };

        Run run;
        std::string previous;
        bool backFromResult = false;
        // The last tap hit a game's own exit button, which leaves it without a result.
        bool leftByExit = false;
        bool startedAGame = false;
        // The back key was the last thing a game saw; a game that leaves on it goes back to
        // the screen that started it.
        bool backInGame = false;
        int frame = 0;
        while (frame < frames) {
            std::optional<JsonValue> screen = look(child);
            if (!screen) {
                run.fault = "the program stopped answering at frame " + std::to_string(frame);
                break;
            }
            const std::string type = screenType(*screen);
            // A transition leads from one scene to the next; what counts is where it ends.
            const bool passing = type.rfind("Transition", 0) == 0;
            if (!passing && type != previous) {
                const bool leftByBack =
                    backInGame && (type == "CMainMenu" || type == "CModeSel_New");
                // The circle game has screens of its own (home and shop) between its games.
                const bool ownScreen =
                    type == "HomeScene" || type == "BuyScene" || type == "GameScene";
                if (isGameScene(previous) && type != "CGameFinishedScene" && !leftByBack &&
                    !leftByExit && !ownScreen)
                    run.fault = "a game (" + previous + ") ended on " + type;
                if (previous == "CGameFinishedScene" && backFromResult && type != "CMainMenu" &&
                    type != "CModeSel_New")
                    run.fault = "the result's back button led to " + type;
                if (type == "CGameFinishedScene") ++run.results;
                if (isGameScene(type) && !startedAGame) {
                    startedAGame = true;
                    if (!startsScene(mode, type))
                        run.fault = "mode " + std::to_string(mode) + " started " + type;
                }
                backFromResult = false;
                previous = type;
            }
            if (!run.fault.empty()) break;

            int wait = between(2, 10);
            const bool backWasLast = backInGame;
            backInGame = false;
            if (type == "CMainMenu" && (run.results > 0 || backWasLast || leftByExit)) {
                break;  // back where the game started: this run is over
            } else if (type == "CModeSel_New") {
                send("key back");
            } else if (type == "CGameFinishedScene") {
                // The screen opens with an animation; a player taps once it has settled.
                send("wait 45");
                frame += 45;
                const char* button = chance(50)   ? "js_bt_1.png"
                                     : chance(40) ? "jsn_bt_3.png"
                                                  : "giveBtn_bg.png";
                std::optional<JsonValue> settled = look(child);
                const JsonValue* target =
                    settled ? BoardLook::withImage(*settled, button) : nullptr;
                if (target) {
                    const BoardLook::Point at = BoardLook::centre(*target);
                    tapAt(at.x, at.y);
                    backFromResult = std::string(button) == "giveBtn_bg.png";
                }
            } else if (isGameScene(type)) {
                const int roll = between(0, 99);
                const JsonValue* tile = BoardLook::nextBlackTile(*screen);
                if (roll < 75 && tile) {
                    const BoardLook::Point at = BoardLook::centre(*tile);
                    tapAt(at.x, at.y);
                    wait = between(8, 14);
                } else if (roll < 88) {
                    // Wrong: beside the black tile, or anywhere on a board without one.
                    if (tile) {
                        const BoardLook::Point at = BoardLook::centre(*tile);
                        tapAt(at.x < 360 ? at.x + 120 : at.x - 120, at.y);
                    } else {
                        const int x = between(0, 479);
                        const int y = between(0, 799);
                        leftByExit = onExitButton(*screen, x, y);
                        tapAt(x, y);
                    }
                } else if (roll < 95) {
                    wait = between(20, 80);  // late
                } else if (roll < 98) {
                    send("key back");
                    backInGame = true;
                } else {
                    send("key menu");
                }
            }
            send("wait " + std::to_string(wait));
            frame += wait;
        }
        send("quit");
        const int status = child.wait(120000);
        const std::string log = stderrText();
        if (run.fault.empty() && !startedAGame)
            run.fault = "no game started: the menu showed " + previous;
        if (run.fault.empty() && status != 0)
            run.fault = "the program ended with status " + std::to_string(status);
        if (!run.fault.empty()) run.fault += "\n" + log;
        return run;
    }
};

TEST_P(Soak, ACarelessPlayerNeverBreaksTheGame) {
    const int mode = GetParam();
    const int seeds = fromEnvironment("TILEFALL_SOAK_SEEDS", 2);
    const int frames = fromEnvironment("TILEFALL_SOAK_FRAMES", 300);
    RecordHistory history;
    int results = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const Run run = play(mode, seed, frames);
        ASSERT_EQ(run.fault, "") << "mode " << mode << ", replay with --seed " << seed;
        results += run.results;
        const StoreFile store(dataDir());
        ASSERT_TRUE(store.valid()) << "mode " << mode << ", seed " << seed;
        const std::string turned = history.update(store.records());
        ASSERT_EQ(turned, "") << "mode " << mode << ", seed " << seed;
    }
    // A game may outlast the frames (a lenient mode, a long countdown); one that ends is checked.
    RecordProperty("results", results);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Soak, ::testing::ValuesIn(builtModes()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "_" +
                                    modeTable()->find(info.param)->scene;
                         });

}  // namespace
