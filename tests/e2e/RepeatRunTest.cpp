// One seeded script run twice must give the same run, frame for frame: once on a quiet machine,
// once squeezed onto one processor with busy programs beside it, and both with a menu picture
// that keeps the loader thread reading for a while. Every dump and every shot must be the same,
// byte for byte.
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BoardLook.h"
#include "TilefallProgram.h"

namespace fs = std::filesystem;

namespace {

// The picture the loading screen loads in the background before the menu comes.
constexpr const char* kPreloaded = "bk_bg_3.jpg";
// What the trailer of an encoded picture reads.
constexpr const char* kEncodedTrailer = "dataencrypto";
constexpr int kTaps = 40;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Busy programs on one processor, with the test's later children on it too, while in scope.
class BusyProcessor {
  public:
    explicit BusyProcessor(int busyPrograms) {
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        int last = -1;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_saved)) last = cpu;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(last, &one);
        sched_setaffinity(0, sizeof one, &one);
        for (int i = 0; i < busyPrograms; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                std::atomic<unsigned> spin{0};
                for (;;) spin.fetch_add(1, std::memory_order_relaxed);
            }
            if (pid > 0) m_busy.push_back(pid);
        }
    }
    ~BusyProcessor() {
        for (pid_t pid : m_busy) kill(pid, SIGKILL);
        for (pid_t pid : m_busy) waitpid(pid, nullptr, 0);
        sched_setaffinity(0, sizeof m_saved, &m_saved);
    }
    BusyProcessor(const BusyProcessor&) = delete;
    BusyProcessor& operator=(const BusyProcessor&) = delete;

  private:
    cpu_set_t m_saved;
    std::vector<pid_t> m_busy;
};

class RepeatRun : public TilefallProgram {
  protected:
    struct Run {
        std::vector<std::string> dumps;
        std::string shotDir;
    };

    // The game's resources with the preloaded picture made much longer to read and decode the
    // same: filler after the picture's end, before the encoded trailer.
    std::string slowResources() {
        std::string copy = dir.path() + "res";
        fs::copy(TILEFALL_TEST_RES_DIR, copy, fs::copy_options::recursive);
        const std::string path = copy + "/" + kPreloaded;
        std::string bytes = readFile(path);
        const std::string trailer = kEncodedTrailer;
        const bool encoded =
            bytes.size() >= trailer.size() &&
            bytes.compare(bytes.size() - trailer.size(), trailer.size(), trailer) == 0;
        const size_t end = encoded ? bytes.size() - trailer.size() : bytes.size();
        bytes.insert(end, std::string(48u << 20, '\0'));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return copy;
    }

    std::vector<std::string> args(const std::string& name, const std::string& assets,
                                  const std::string& script) const {
        const std::string data = dir.path() + name + "-data";
        return {TILEFALL_BINARY, "--headless", "--seed",   "1",        "--fixed-dt",
                "0.016667",      "--data-dir", data,       "--assets", assets,
                "--start",       "Hardcore",   "--script", script};
    }

    // Plays the number tiles from the start like a player who looks before each tap, and
    // gives back every line sent: the script of this run.
    std::vector<std::string> playAndRecord(const std::string& assets, Run& run) {
        std::vector<std::string> script;
        ChildProcess child(args("first", assets, "-"), {}, stderrFile());
        EXPECT_TRUE(child.started());
        auto send = [&](const std::string& line) {
            script.push_back(line);
            return child.writeLine(line);
        };
        auto dump = [&]() -> std::optional<JsonValue> {
            if (!send("dump")) return std::nullopt;
            std::optional<std::string> line = child.readLine();
            if (!line) return std::nullopt;
            run.dumps.push_back(*line);
            return JsonValue::parse(*line);
        };
        int shots = 0;
        auto shot = [&] { send("shot " + run.shotDir + std::to_string(++shots) + ".png"); };

        // The loading screen, the menu and the game coming up, frame by frame.
        for (int frame = 0; frame < 8; ++frame) {
            dump();
            send("wait 1");
        }
        shot();
        int taps = 0;
        for (int look = 0; look < 600 && taps <= kTaps; ++look) {
            std::optional<JsonValue> screen = dump();
            if (!screen || (*screen)["type"].asString() != "CBiShaMode") break;
            if (const JsonValue* tile = BoardLook::nextBlackTile(*screen)) {
                BoardLook::Point at = BoardLook::centre(*tile);
                // The last tap goes two columns off: the game ends.
                if (taps == kTaps) at.x = at.x < 240 ? at.x + 240 : at.x - 240;
                send("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
                if (++taps % 10 == 0) shot();
            }
            send("wait 2");
        }
        EXPECT_GT(taps, kTaps / 2) << "the game was played\n" << stderrText();

        // The game over and the result screen coming up.
        for (int look = 0; look < 10; ++look) {
            send("wait 20");
            dump();
        }
        shot();
        send("quit");
        EXPECT_EQ(child.wait(), 0) << stderrText();
        return script;
    }

    // The same script again, read from a file, with its pictures going to this run's folder.
    void replay(const std::vector<std::string>& script, const std::string& firstShotDir,
                const std::string& assets, Run& run) const {
        std::string text;
        for (std::string line : script) {
            if (line.rfind("shot ", 0) == 0)
                line = "shot " + run.shotDir + line.substr(5 + firstShotDir.size());
            text += line + "\n";
        }
        const std::string file = dir.write("second-script.txt", text);
        std::string output;
        EXPECT_EQ(ChildProcess::run(args("second", assets, file), "", {}, stderrFile(), &output), 0)
            << stderrText();
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) run.dumps.push_back(line);
    }

    std::string shotFolder(const std::string& name) const {
        std::string folder = dir.path() + name + "-shots/";
        fs::create_directories(folder);
        return folder;
    }
};

TEST_F(RepeatRun, TheSameSeedAndScriptGiveTheSameRunOnABusyMachine) {
    const std::string assets = slowResources();
    Run first{{}, shotFolder("first")};
    const std::vector<std::string> script = playAndRecord(assets, first);
    ASSERT_FALSE(first.dumps.empty());

    Run second{{}, shotFolder("second")};
    {
        const BusyProcessor busy(2);
        replay(script, first.shotDir, assets, second);
    }

    ASSERT_EQ(second.dumps.size(), first.dumps.size()) << stderrText();
    for (size_t i = 0; i < first.dumps.size(); ++i)
        EXPECT_EQ(second.dumps[i], first.dumps[i]) << "dump " << i + 1 << " differs";
    const auto shots = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_EQ(shots(second.shotDir), shots(first.shotDir));
    for (const std::string& name : shots(first.shotDir)) {
        EXPECT_EQ(readFile(second.shotDir + name), readFile(first.shotDir + name))
            << "shot " << name << " differs";
    }
}

}  // namespace
