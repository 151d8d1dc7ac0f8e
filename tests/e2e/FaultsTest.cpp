// Damage a player's machine can do to the game: a store file cut short, made read-only or
// overwritten, between runs and while the game runs; missing or broken resources. The real
// program must say so once, go on with defaults, finish the race and keep the records it had.
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace fs = std::filesystem;

namespace {

// Store entry that holds the best time of a 25-row classic race. Lower is better: the tests seed
// it with 60.0 and expect a played race to store less.
const char* const kRecordKey = "classic_25_new_record";

// Counts lines, not occurrences: a line that holds `part` twice still adds one, and an empty text
// gives 0.
int linesWith(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(part) != std::string::npos;
    return count;
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes it, so the
// new bytes are in the file before the caller starts the game.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string, without an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Read-only for everybody, root included: the mode bits stop other users, the immutable flag
// stops root (the tests may run as root in a container).
void makeReadOnly(const std::string& path, bool readOnly) {
    // A process that is not root returns here, since the mode bits already stop it. The command's
    // result is dropped because not all file systems know the flag.
    const auto chattr = [&](const char* flag) {
        if (geteuid() != 0) return;
        const std::string command = std::string("chattr ") + flag + " '" + path + "' 2>/dev/null";
        (void)std::system(command.c_str());
    };
    // An immutable file refuses a change of mode even from root. So the flag has to come off
    // before the permissions are set, and may go on only after them.
    if (!readOnly) chattr("-i");
    fs::permissions(
        path, readOnly ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
    if (readOnly) chattr("+i");
}

// Fixture that damages the resources or the store, plays a race in the real program and leaves the
// exit status, the log and the data folder for the tests to judge.
class Faults : public TilefallProgram {
  protected:
    ~Faults() override {
        // An immutable store would outlive the temporary folder.
        const std::string store = StoreFile(dataDir()).path();
        // Setting permissions on a missing file throws, and an exception leaving a destructor ends
        // the whole test process. Hence the check that the store exists.
        if (fs::exists(store)) makeReadOnly(store, false);
    }

    // The shipped resources are shared by all tests, so damage is done to a copy. Copying onto
    // files that already exist throws, so a caller that loops has to delete its copy before it
    // asks for the next.
    std::string copyResources() {
        std::string copy = dir.path() + "res";
        fs::copy(TILEFALL_TEST_RES_DIR, copy, fs::copy_options::recursive);
        return copy;
    }

    // `rfind(..., 0) == 0` tests for a prefix, so whatever follows the dash in the name does not
    // matter. The data folder has to exist, or the iterator throws.
    int damagedStores() const {
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dataDir()))
            aside += entry.path().filename().string().rfind("store.sqlite.damaged-", 0) == 0;
        return aside;
    }

    // What a test learns of a race. `finished` stays false when the game never reached the race or
    // never came to its result screen.
    struct Race {
        bool finished = false;  // the result screen came
        int status = -1;
    };

    // One classic race over 25 rows with every black tile tapped; `midway` runs after tap 12,
    // while the game is running, and `atResult` on the result screen before the program quits.
    Race race(const std::string& assets = TILEFALL_TEST_RES_DIR, int pause = 12,
              const std::function<void()>& midway = {},
              const std::function<void(ChildProcess&, const JsonValue&)>& atResult = {}) {
        // The child takes its commands from standard input (`--script -`). The value after
        // `--assets` is replaced in place, so `headless` has to supply that option together with a
        // value.
        std::vector<std::string> args = headless({"--start", "classic:25", "--script", "-"});
        *(std::find(args.begin(), args.end(), "--assets") + 1) = assets;
        ChildProcess child(args, {}, stderrFile());
        Race race;
        // Without the race scene there is nothing to tap. The exit status is still collected, and
        // `finished` stays false, so the caller's checks fail with the log printed beside them.
        if (!waitForScene(child, "CClassicNormal")) {
            race.status = child.wait();
            return race;
        }
        // The board is looked at anew before each tap, because the rows move on. A missing answer,
        // another scene or no black tile ends the loop early; whether the race counts as finished
        // is decided below by the result screen alone.
        for (int tap = 0; tap < 25; ++tap) {
            std::optional<JsonValue> screen = look(child);
            if (!screen || (*screen)["type"].asString() != "CClassicNormal") break;
            const JsonValue* tile = BoardLook::nextBlackTile(*screen);
            if (!tile) break;
            const BoardLook::Point at = BoardLook::centre(*tile);
            child.writeLine("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
            // The pause gives the board time to move on before the next look, so that the tile
            // just tapped is not picked again.
            child.writeLine("wait " + std::to_string(pause));
            // `tap` counts from 0, so this runs once, after the thirteenth tap, with twelve more
            // (13 to 24) to come. Damage done here meets a game that has already opened its store
            // and has yet to save its result.
            if (tap == 12 && midway) midway();
        }
        const std::optional<JsonValue> result = waitForScene(child, "CGameFinishedScene", 200);
        race.finished = result.has_value();
        child.writeLine("wait 30");
        // The callback gets a second look, taken after the wait, so the positions it taps are
        // those of the settled screen and not of one still moving in.
        if (result && atResult) {
            if (std::optional<JsonValue> settled = look(child)) atResult(child, *settled);
        }
        // The callback may have left the result screen, even for a new race, so the exit status
        // also shows whether the game quits properly from there.
        child.writeLine("quit");
        race.status = child.wait();
        return race;
    }
};

// One way to break the resources. `file` serves twice: joined to the folder copy it is the path to
// damage, and its last part is the text counted in the log.
struct ResourceDamage {
    const char* name;
    const char* file;  // relative to the resource folder; also what the log lines name
    std::function<void(const std::string& path)> damage;
    int lines = 1;  // one per fault: a list with two broken entries says so twice
};

// A song's note dictionary is read when the song is first wanted: the damaged song is made
// the only one, so that the race plays it.
void onlyOdeToJoy(const std::string& songPath) {
    // Two levels up from the song: `config/songs/ode_to_joy.plist` gives `config`, where the list
    // lies.
    const std::string listPath =
        (fs::path(songPath).parent_path().parent_path() / "musicList.xml").string();
    std::string list = readFile(listPath);
    std::string kept;
    size_t start = 0;
    // Goes through the list line by line and drops the `<item` lines of other songs, while the
    // lines around them stay, so the XML remains whole. This relies on one item per line. A last
    // line without a newline is taken up to the end of the text, and `start` then lies past the
    // end and stops the loop.
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        const std::string line = list.substr(start, end - start + 1);
        if (line.find("<item") == std::string::npos || line.find("ode_to_joy") != std::string::npos)
            kept += line;
        start = end + 1;
    }
    writeFile(listPath, kept);
}

const ResourceDamage kResourceDamage[] = {
    {"missing picture", "js_bg_1.png", [](const std::string& p) { fs::remove(p); }},
    {"missing sheet", "blocks.plist", [](const std::string& p) { fs::remove(p); }},
    {"missing sound", "music/newBest.mp3", [](const std::string& p) { fs::remove(p); }},
    {"missing song file", "config/songs/ode_to_joy.plist",
     [](const std::string& p) {
         onlyOdeToJoy(p);
         fs::remove(p);
     }},
    {"song list with broken entries", "config/musicList.xml",
     [](const std::string& p) {
         std::string list = readFile(p);
         // The entries go in just before the last closing tag, so the list stays well-formed and
         // the shipped songs still load. One entry has an empty id and the other no file name: two
         // separate faults, hence the 2 below.
         const size_t end = list.rfind("</music>");
         list.insert(end,
                     "<item id=\"\" filename=\"config/songs/none.plist\"/>\n"
                     "<item id=\"nofile\"/>\n");
         writeFile(p, list);
     },
     2},
    {"note dictionary with broken entries", "config/songs/ode_to_joy.plist",
     [](const std::string& p) {
         onlyOdeToJoy(p);
         // Several things are wrong at once: a key that is not a number, values that are not
         // strings, a last key without a value and no closing tags. Still one log line is
         // expected, as `lines` keeps its default of 1.
         writeFile(p,
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                   "<key>1</key><string>C4</string><key>x</key><dict/>"
                   "<key>2</key><integer>12</integer><key>3</key>");
     }},
    {"encoded picture shorter than its trailer", "slashscreen.jpg",
     [](const std::string& p) { writeFile(p, "crypto"); }},
    {"picture whose header claims 30000 x 30000 pixels", "english/js_bt_1.png",
     [](const std::string& p) {
         std::string png = readFile(p);
         // A PNG holds its width at byte 16 and its height at byte 20, after the 8-byte signature
         // and the length and type of the first chunk. Both are big-endian: 0x7530 is 30000. The
         // explicit length 4 is needed because the literal begins with zero bytes, where a plain C
         // string would end.
         for (size_t at : {16u, 20u}) png.replace(at, 4, std::string("\x00\x00\x75\x30", 4));
         writeFile(p, png);
     }},
};

// Runs one race per fault, each with its own copy of the resources and an empty data folder, so
// neither damage nor records carry over to the next.
TEST_F(Faults, DamagedResourcesAreLoggedOnceAndTheRaceStillCountsItsRecord) {
    for (const ResourceDamage& fault : kResourceDamage) {
        SCOPED_TRACE(fault.name);
        const std::string assets = copyResources();
        fault.damage(assets + "/" + fault.file);
        // Emptied before the race, so that a record found afterwards can only come from this race.
        fs::remove_all(dataDir());

        const Race played = race(assets);
        const std::string log = stderrText();
        EXPECT_EQ(played.status, 0) << log;
        EXPECT_TRUE(played.finished) << log;
        // The folder is cut off before counting: `english/js_bt_1.png` is looked for as
        // `js_bt_1.png`. A message about a picture of the same name in another language's folder
        // would therefore count too.
        EXPECT_EQ(linesWith(log, fs::path(fault.file).filename().string()), fault.lines) << log;
        // `number` gives an optional, so this asks whether the entry exists, whatever its value.
        EXPECT_TRUE(StoreFile(dataDir()).number(kRecordKey)) << "the record is stored";
        fs::remove_all(assets);
    }
}

// One way to break the store file. `keepsFile` chooses which of the two outcomes the test between
// runs checks.
struct StoreDamage {
    const char* name;
    std::function<void(const std::string& store)> damage;
    // Whether the record of before stays readable in the file itself (read-only) or the
    // damaged file has to be set aside (the record is then lost with it).
    bool keepsFile;
};

// The truncated store keeps half its size plus 100 bytes: 8192 would become 4196, which ends in
// the middle of a database page.
const StoreDamage kStoreDamage[] = {
    {"truncated", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2 + 100); },
     false},
    {"read-only", [](const std::string& p) { makeReadOnly(p, true); }, true},
    {"garbage",
     [](const std::string& p) {
         // Opening for both reading and writing overwrites the file in place. With `out` alone it
         // would be emptied first, and bytes beyond the 8192 written here would not survive.
         std::ofstream out(p, std::ios::binary | std::ios::in | std::ios::out);
         // A fixed pattern, the same in every run: 0, 138, 25 and so on, repeating after 251
         // bytes. It covers the header by which SQLite knows its files.
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(i * 7919 % 251));
     },
     false},
};

TEST_F(Faults, AStoreDamagedBetweenRunsIsReportedAndTheGameStartsOver) {
    for (const StoreDamage& fault : kStoreDamage) {
        SCOPED_TRACE(fault.name);
        // Each fault starts from an empty folder, which is also why exactly one damaged file can
        // be expected below.
        fs::remove_all(dataDir());
        const StoreFile store(dataDir());
        ASSERT_TRUE(store.setNumber(kRecordKey, 60.0));
        fault.damage(store.path());

        const Race played = race();
        const std::string log = stderrText();
        EXPECT_EQ(played.status, 0) << log;
        EXPECT_TRUE(played.finished) << log;
        // The name of a file set aside also contains `store.sqlite`. A message that gives both
        // names still counts once, because lines are counted.
        EXPECT_EQ(linesWith(log, "store.sqlite"), 1) << log;
        if (fault.keepsFile) {
            // Made writable again so that the next round can delete the data folder; an immutable
            // file would make that fail.
            makeReadOnly(store.path(), false);
            EXPECT_EQ(store.number(kRecordKey), 60.0) << "the read-only store is left as it was";
        } else {
            EXPECT_TRUE(store.valid()) << "a fresh store was started";
            // A missing record reads as 99 and fails the comparison, so this one check covers both
            // that a record exists and that it beats 60.
            EXPECT_LT(store.number(kRecordKey).value_or(99), 60.0) << "and holds the new record";
            EXPECT_EQ(damagedStores(), 1) << "the damaged file is kept beside it";
        }
    }
}

TEST_F(Faults, AStoreDamagedWhileTheGameRunsKeepsEveryRecordOfBefore) {
    for (const StoreDamage& fault : kStoreDamage) {
        SCOPED_TRACE(fault.name);
        fs::remove_all(dataDir());
        const StoreFile store(dataDir());
        ASSERT_TRUE(store.setNumber(kRecordKey, 60.0));
        // A race over 25 rows does not touch this entry. It has to come back as exactly 70, which
        // a store started from nothing could not give.
        ASSERT_TRUE(store.setNumber("classic_50_new_record", 70.0));

        // 12 is the default pause, spelled out only to reach the `midway` argument. The damage is
        // done from the test process while the game is playing.
        const Race played = race(TILEFALL_TEST_RES_DIR, 12, [&] { fault.damage(store.path()); });
        const std::string log = stderrText();
        EXPECT_EQ(played.status, 0) << log;
        EXPECT_TRUE(played.finished) << log;
        EXPECT_EQ(linesWith(log, "store.sqlite"), 1) << log;
        // Done for all the faults, although only one needs it. The run that follows must be able
        // to write the store again.
        makeReadOnly(store.path(), false);

        // What the next run finds: a valid store with the records of before, or better ones.
        ASSERT_EQ(ChildProcess::run(headless({"--frames", "5"}), "", {}, stderrFile()), 0)
            << stderrText();
        EXPECT_TRUE(store.valid());
        // Less or equal, unlike in the test between runs: the old 60.0 is good enough here, a
        // better time is too, and a lost record (99) is not.
        EXPECT_LE(store.number(kRecordKey).value_or(99), 60.0);
        EXPECT_EQ(store.number("classic_50_new_record"), 70.0);
    }
}

// Another program with the store open: a connection of this test process that writes an entry
// every 5 ms, or holds an exclusive lock for a while, on its own thread.
class OtherConnection {
  public:
    enum class Does { Write, HoldLock };
    // With `HoldLock` the lock is taken here, on the calling thread, before the constructor
    // returns. So `locked()` can be asked at once, and a game started afterwards is sure to meet
    // the lock. The table must exist already, so a test stores a value first.
    OtherConnection(const std::string& path, Does does, int holdMs = 0) {
        sqlite3_open(path.c_str(), &m_db);
        // Waits up to a second for a lock held by the game instead of failing at once.
        sqlite3_busy_timeout(m_db, 1000);
        if (does == Does::HoldLock) {
            m_locked =
                sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        // Started last: from here on the thread alone uses the connection, until the destructor
        // has joined it.
        m_thread = std::thread([this, does, holdMs] {
            if (does == Does::HoldLock) {
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                // Ending the transaction releases the lock. Nothing was written in it.
                sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
                return;
            }
            // The result of the insert is ignored: a write that finds the store busy for too long
            // is simply tried again in the next turn.
            while (!m_stop) {
                sqlite3_exec(m_db, "INSERT OR REPLACE INTO entries VALUES('zz', 1)", nullptr,
                             nullptr, nullptr);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    // The thread has to be joined before the connection it uses is closed. A lock holder does not
    // look at `m_stop`, so destroying it early still waits out the rest of its sleep.
    ~OtherConnection() {
        m_stop = true;
        m_thread.join();
        sqlite3_close(m_db);
    }
    bool locked() const { return m_locked; }

  private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
    // Atomic because the destructor sets it on one thread while the writer reads it on another.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(Faults, StartsWhileAnotherProgramWritesTheStoreKeepEveryValueOfThePlayer) {
    const StoreFile store(dataDir());
    ASSERT_TRUE(store.setNumber(kRecordKey, 60.0));
    ASSERT_TRUE(store.setNumber("EnablePlay", 0));
    // The launch counts itself up from what is stored (while that is below 5).
    ASSERT_TRUE(store.setNumber("RunTimes", -100));
    {
        OtherConnection writer(store.path(), OtherConnection::Does::Write);
        // Many short starts, so that some of them are likely to open the store in the very moment
        // of a foreign write.
        for (int start = 1; start <= 50; ++start) {
            ASSERT_EQ(ChildProcess::run(headless({"--frames", "5"}), "", {}, stderrFile()), 0)
                << "start " << start << ": " << stderrText();
            // A store that is merely busy must not be reported as damaged.
            ASSERT_EQ(linesWith(stderrText(), "store.sqlite"), 0) << stderrText();
        }
    }
    EXPECT_EQ(damagedStores(), 0);
    EXPECT_EQ(store.number(kRecordKey), 60.0);
    EXPECT_EQ(store.number("EnablePlay"), 0);
    // -100 plus 50 starts is -50, still below the 5 where counting ends. A start that could not
    // read or save the count would leave another number.
    EXPECT_EQ(store.number("RunTimes"), -50) << "every start read the last one's count";
}

TEST_F(Faults, AStoreLockedThroughTheStartStillGetsTheNewBestAndTheSoundSwitch) {
    const StoreFile store(dataDir());
    ASSERT_TRUE(store.setNumber(kRecordKey, 60.0));
    // The lock is already held when the game is launched and is given up after 1000 ms, so the
    // game has to cope with it and save its values later.
    OtherConnection holder(store.path(), OtherConnection::Does::HoldLock, 1000);
    ASSERT_TRUE(holder.locked());

    // An ASSERT that fails inside the callback leaves the callback alone. `race` still sends
    // `quit`, and the checks below still run.
    const Race played =
        race(TILEFALL_TEST_RES_DIR, 12, {}, [&](ChildProcess& child, const JsonValue& result) {
            // Back to the menu, and sound off in its settings.
            ASSERT_TRUE(tapOn(
                child, BoardLook::withImage(result, "giveBtn_bg.png", BoardLook::Shown::Anyway)));
            std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
            ASSERT_TRUE(menu);
            child.writeLine("wait 10");
            // Looked at again after the wait, since the first look may show the menu while it is
            // still coming in and its buttons are elsewhere.
            menu = look(child);
            ASSERT_TRUE(menu);
            ASSERT_TRUE(tapOn(
                child, BoardLook::withImage(*menu, "sy_bt_4.png", BoardLook::Shown::Anyway), 30));
            std::optional<JsonValue> settings = look(child);
            ASSERT_TRUE(settings && findByType(*settings, "CSettingView"));
            ASSERT_TRUE(
                tapOn(child,
                      BoardLook::withImage(*settings, "sz_ic_1.png", BoardLook::Shown::Anyway), 5));
        });
    const std::string log = stderrText();
    EXPECT_EQ(played.status, 0) << log;
    EXPECT_TRUE(played.finished) << log;
    EXPECT_EQ(linesWith(log, "store.sqlite"), 0) << log;
    EXPECT_LT(store.number(kRecordKey).value_or(99), 60.0) << "the new best is stored";
    // This test never stored the entry itself, so the 0 comes from the tap on the sound switch.
    EXPECT_EQ(store.number("EnablePlay"), 0) << "sound off is stored";
    EXPECT_EQ(damagedStores(), 0);
}

TEST_F(Faults, ASecondGameOnTheSameDataFolderSaysSoAndChangesNothing) {
    ChildProcess first = drive({"--start", "classic:25"});
    ASSERT_TRUE(startedOn(first, "CClassicNormal"));
    const StoreFile store(dataDir());
    const std::optional<double> plays = store.number(playCounter(0));
    // The first race has been counted by now; the later checks build on this 1.
    ASSERT_EQ(plays, 1);

    // The second game writes to a log of its own, so that its message can be told from those of
    // the game still running.
    const std::string secondLog = dir.path() + "second.txt";
    EXPECT_EQ(
        ChildProcess::run(headless({"--frames", "20", "--start", "classic:25"}), "", {}, secondLog),
        1);
    std::ifstream in(secondLog);
    const std::string said(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(said.find("already running"), std::string::npos) << said;
    EXPECT_EQ(store.number(playCounter(0)), plays) << "the second start counted nothing";
    // The first game must have ended before the next start, which would otherwise be refused as
    // well.
    quit(first);

    // Once the first has ended, the folder is free again.
    EXPECT_EQ(ChildProcess::run(headless({"--frames", "20", "--start", "classic:25"}), "", {},
                                stderrFile()),
              0)
        << stderrText();
    // Two of the three starts are counted, the first and the last; the refused one is not.
    EXPECT_EQ(store.number(playCounter(0)), 2);
}

// Tries both signals in two states each: blocked on reading its script, and busy drawing frames.
TEST_F(Faults, InterruptAndTerminateEndTheRunCleanly) {
    for (const int stop : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(stop);
        // Emptied per signal, not per run: the script run brings the play counter to 1 and the
        // frames run to 2, which both the wait and the last check rely on.
        fs::remove_all(dataDir());
        // Waiting for a script line, and in a long run of frames.
        for (const bool script : {true, false}) {
            ChildProcess child =
                script ? drive({"--start", "classic:25"})
                       : ChildProcess(headless({"--start", "classic:25", "--frames", "100000000"}),
                                      {}, stderrFile());
            // The scripted game can be asked for its scene. The other takes no commands, so its
            // start is read from the play counter in the store, with up to 200 sleeps of 25 ms,
            // about five seconds.
            if (script) {
                ASSERT_TRUE(startedOn(child, "CClassicNormal"));
            } else {
                // Signalled once its game has started (the script run counted the first).
                for (int waited = 0;
                     waited < 200 && StoreFile(dataDir()).number(playCounter(0)) != 2; ++waited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            child.signal(stop);
            // Status 0 means the program ended by itself in the ordinary way, and did so within
            // the limit given to `wait`.
            EXPECT_EQ(child.wait(10000), 0) << stderrText();
        }
        const StoreFile store(dataDir());
        EXPECT_TRUE(store.valid());
        EXPECT_EQ(store.number(playCounter(0)), 2);
    }
}

// Pictures a game cannot do without, missing from the sheet and the folder alike: plain
// stand-ins take their places, are seen, can be tapped, and are logged once.
TEST_F(Faults, MissingTilePicturesGetPlainStandInsAndTheRaceIsPlayable) {
    for (const char* picture : {"whiteBlock.png", "main_black.png"}) {
        SCOPED_TRACE(picture);
        const std::string assets = copyResources();
        // With the sheet gone the game cannot take the picture from there. Removing a file that
        // does not exist is no error, so the next line also suits a picture found in the sheet
        // alone.
        fs::remove(assets + "/blocks.plist");
        fs::remove(assets + "/" + picture);
        fs::remove_all(dataDir());

        const Race played = race(assets);
        const std::string log = stderrText();
        EXPECT_EQ(played.status, 0) << log;
        EXPECT_TRUE(played.finished) << "every black tile was found and tapped: " << log;
        // Only lines with the picture's own name are counted, so a message about the missing sheet
        // does not disturb the result.
        EXPECT_EQ(linesWith(log, picture), 1) << log;
        EXPECT_TRUE(StoreFile(dataDir()).number(kRecordKey));
        fs::remove_all(assets);
    }
}

TEST_F(Faults, MissingButtonPicturesGetPlainLabelledButtonsThatStillWork) {
    const std::string assets = copyResources();
    for (const char* picture : {"beginBtn1.png", "beginBtn2.png", "beginBtn3.png",
                                "english/js_bt_1.png", "spanish/js_bt_1.png"})
        fs::remove(assets + "/" + picture);
    const auto labelled = [](const JsonValue& screen, const std::string& prefix) {
        return BoardLook::find(screen, [&](const JsonValue& node) {
            return node["text"].asString().rfind(prefix, 0) == 0;
        });
    };

    std::vector<std::string> args = headless({"--script", "-"});
    *(std::find(args.begin(), args.end(), "--assets") + 1) = assets;
    {
        // The block ends this game before the race below starts, since two games cannot share one
        // data folder.
        ChildProcess child(args, {}, stderrFile());
        std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
        ASSERT_TRUE(menu) << stderrText();
        ASSERT_TRUE(tapOn(child, labelled(*menu, "beginBtn"), 30)) << "the Play button is shown";
        EXPECT_TRUE(waitForScene(child, "CModeSel_New", 60)) << "and opens the modes";
        quit(child);
    }

    const Race played = race(assets, 12, {}, [&](ChildProcess& child, const JsonValue& result) {
        // Plain, in the size of the picture it stands for, so the screen keeps its layout.
        const JsonValue* plain = BoardLook::find(result, [](const JsonValue& node) {
            return node["type"].asString() == "LayerColor" && node["color"][0].asNumber() == 70 &&
                   node["color"][2].asNumber() == 220;
        });
        ASSERT_TRUE(plain);
        // Entries 2 and 3 of the box are width and height: 300 x 84, give or take 1 for rounding.
        EXPECT_NEAR((*plain)["box"][2].asNumber(), 300, 1);
        EXPECT_NEAR((*plain)["box"][3].asNumber(), 84, 1);
        ASSERT_TRUE(tapOn(child, labelled(result, "js_bt_1"), 10)) << "Retry is shown";
        // A new race is running when the callback returns, so the status checked below is that of
        // a game told to quit in the middle of play.
        EXPECT_TRUE(waitForScene(child, "CClassicNormal", 120)) << "and starts the race again";
    });
    EXPECT_TRUE(played.finished) << stderrText();
    EXPECT_EQ(played.status, 0) << stderrText();
    // One line in all, although the picture is gone from two language folders and the result
    // screen was built with it missing.
    EXPECT_EQ(linesWith(stderrText(), "js_bt_1.png"), 1) << stderrText();
    fs::remove_all(assets);
}

}  // namespace
