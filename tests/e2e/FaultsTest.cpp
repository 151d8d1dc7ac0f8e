// Damage a player's machine can do to the game: a store file cut short, made read-only or
// overwritten, between runs and while the game runs; missing or broken resources. The real
// program must say so once, go on with defaults, finish the race and keep the records it had.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace fs = std::filesystem;

namespace {

const char* const kRecordKey = "classic_25_new_record";

int linesWith(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(part) != std::string::npos;
    return count;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Read-only for everybody, root included: the mode bits stop other users, the immutable flag
// stops root (the tests may run as root in a container).
void makeReadOnly(const std::string& path, bool readOnly) {
    const auto chattr = [&](const char* flag) {
        if (geteuid() != 0) return;
        const std::string command = std::string("chattr ") + flag + " '" + path + "' 2>/dev/null";
        (void)std::system(command.c_str());
    };
    if (!readOnly) chattr("-i");
    fs::permissions(
        path, readOnly ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
    if (readOnly) chattr("+i");
}

class Faults : public TilefallProgram {
  protected:
    ~Faults() override {
        // An immutable store would outlive the temporary folder.
        const std::string store = StoreFile(dataDir()).path();
        if (fs::exists(store)) makeReadOnly(store, false);
    }

    std::string copyResources() {
        std::string copy = dir.path() + "res";
        fs::copy(TILEFALL_TEST_RES_DIR, copy, fs::copy_options::recursive);
        return copy;
    }

    struct Race {
        bool finished = false;  // the result screen came
        int status = -1;
    };

    // One classic race over 25 rows with every black tile tapped; `midway` runs after tap 12,
    // while the game is running.
    Race race(const std::string& assets = TILEFALL_TEST_RES_DIR, int pause = 12,
              const std::function<void()>& midway = {}) {
        std::vector<std::string> args = headless({"--start", "classic:25", "--script", "-"});
        *(std::find(args.begin(), args.end(), "--assets") + 1) = assets;
        ChildProcess child(args, {}, stderrFile());
        Race race;
        if (!waitForScene(child, "CClassicNormal")) {
            race.status = child.wait();
            return race;
        }
        for (int tap = 0; tap < 25; ++tap) {
            std::optional<JsonValue> screen = look(child);
            if (!screen || (*screen)["type"].asString() != "CClassicNormal") break;
            const JsonValue* tile = BoardLook::nextBlackTile(*screen);
            if (!tile) break;
            const BoardLook::Point at = BoardLook::centre(*tile);
            child.writeLine("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
            child.writeLine("wait " + std::to_string(pause));
            if (tap == 12 && midway) midway();
        }
        race.finished = waitForScene(child, "CGameFinishedScene", 200).has_value();
        child.writeLine("wait 30");
        child.writeLine("quit");
        race.status = child.wait();
        return race;
    }
};

struct ResourceDamage {
    const char* name;
    const char* file;  // relative to the resource folder; also what the log lines name
    std::function<void(const std::string& path)> damage;
    int lines = 1;  // one per fault: a list with two broken entries says so twice
};

// A song's note dictionary is read when the song is first wanted: the damaged song is made
// the only one, so that the race plays it.
void onlyOdeToJoy(const std::string& songPath) {
    const std::string listPath =
        (fs::path(songPath).parent_path().parent_path() / "musicList.xml").string();
    std::string list = readFile(listPath);
    std::string kept;
    size_t start = 0;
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
         writeFile(p,
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                   "<key>1</key><string>C4</string><key>x</key><dict/>"
                   "<key>2</key><integer>12</integer><key>3</key>");
     }},
    {"encoded picture shorter than its trailer", "slashscreen.jpg",
     [](const std::string& p) { writeFile(p, "crypto"); }},
};

TEST_F(Faults, DamagedResourcesAreLoggedOnceAndTheRaceStillCountsItsRecord) {
    for (const ResourceDamage& fault : kResourceDamage) {
        SCOPED_TRACE(fault.name);
        const std::string assets = copyResources();
        fault.damage(assets + "/" + fault.file);
        fs::remove_all(dataDir());

        const Race played = race(assets);
        const std::string log = stderrText();
        EXPECT_EQ(played.status, 0) << log;
        EXPECT_TRUE(played.finished) << log;
        EXPECT_EQ(linesWith(log, fs::path(fault.file).filename().string()), fault.lines) << log;
        EXPECT_TRUE(StoreFile(dataDir()).number(kRecordKey)) << "the record is stored";
        fs::remove_all(assets);
    }
}

struct StoreDamage {
    const char* name;
    std::function<void(const std::string& store)> damage;
    // Whether the record of before stays readable in the file itself (read-only) or the
    // damaged file has to be set aside (the record is then lost with it).
    bool keepsFile;
};

const StoreDamage kStoreDamage[] = {
    {"truncated", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2 + 100); },
     false},
    {"read-only", [](const std::string& p) { makeReadOnly(p, true); }, true},
    {"garbage",
     [](const std::string& p) {
         std::ofstream out(p, std::ios::binary | std::ios::in | std::ios::out);
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(i * 7919 % 251));
     },
     false},
};

TEST_F(Faults, AStoreDamagedBetweenRunsIsReportedAndTheGameStartsOver) {
    for (const StoreDamage& fault : kStoreDamage) {
        SCOPED_TRACE(fault.name);
        fs::remove_all(dataDir());
        const StoreFile store(dataDir());
        ASSERT_TRUE(store.setNumber(kRecordKey, 60.0));
        fault.damage(store.path());

        const Race played = race();
        const std::string log = stderrText();
        EXPECT_EQ(played.status, 0) << log;
        EXPECT_TRUE(played.finished) << log;
        EXPECT_EQ(linesWith(log, "store.sqlite"), 1) << log;
        if (fault.keepsFile) {
            makeReadOnly(store.path(), false);
            EXPECT_EQ(store.number(kRecordKey), 60.0) << "the read-only store is left as it was";
        } else {
            EXPECT_TRUE(store.valid()) << "a fresh store was started";
            EXPECT_LT(store.number(kRecordKey).value_or(99), 60.0) << "and holds the new record";
            int aside = 0;
            for (const auto& entry : fs::directory_iterator(dataDir()))
                aside += entry.path().filename().string().rfind("store.sqlite.damaged-", 0) == 0;
            EXPECT_EQ(aside, 1) << "the damaged file is kept beside it";
        }
    }
}

TEST_F(Faults, AStoreDamagedWhileTheGameRunsKeepsEveryRecordOfBefore) {
    for (const StoreDamage& fault : kStoreDamage) {
        SCOPED_TRACE(fault.name);
        fs::remove_all(dataDir());
        const StoreFile store(dataDir());
        ASSERT_TRUE(store.setNumber(kRecordKey, 60.0));
        ASSERT_TRUE(store.setNumber("classic_50_new_record", 70.0));

        const Race played = race(TILEFALL_TEST_RES_DIR, 12, [&] { fault.damage(store.path()); });
        const std::string log = stderrText();
        EXPECT_EQ(played.status, 0) << log;
        EXPECT_TRUE(played.finished) << log;
        EXPECT_EQ(linesWith(log, "store.sqlite"), 1) << log;
        makeReadOnly(store.path(), false);

        // What the next run finds: a valid store with the records of before, or better ones.
        ASSERT_EQ(ChildProcess::run(headless({"--frames", "5"}), "", {}, stderrFile()), 0)
            << stderrText();
        EXPECT_TRUE(store.valid());
        EXPECT_LE(store.number(kRecordKey).value_or(99), 60.0);
        EXPECT_EQ(store.number("classic_50_new_record"), 70.0);
    }
}

}  // namespace
