// Runs the real tilefall program headless and talks to it the way a test driver does.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TilefallProgram.h"
#include "game/catalogue/CModeTable.h"

namespace {

namespace fs = std::filesystem;

using Environment = std::map<std::string, std::optional<std::string>>;

// Width and height from a PNG's header, or {0, 0} when the file is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
    // The 24 bytes read are just enough for the size: an 8-byte signature, a 4-byte chunk length,
    // the 4-byte chunk type IHDR, then width at offset 16 and height at offset 20.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A file that is missing or shorter than 24 bytes leaves the stream failed, so it ends up here
    // together with files of another format.
    if (!in || !std::equal(signature, signature + 8, header)) return {0, 0};
    // PNG stores numbers with the high byte first: 00 00 01 E0 gives 256 + 224 = 480. Each byte is
    // widened to uint32_t before its shift, since a byte of 0x80 or more moved up 24 places would
    // not fit a signed int.
    auto be32 = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]);
    };
    return {be32(16), be32(20)};
}

// Keeps one program alive for a whole exchange, while the tests using ChildProcess::run hand over
// all the input at once and get back the exit code.
TEST_F(TilefallProgram, DriverReadsTheScreenThenTaps) {
    ChildProcess child(headless({"--script", "-"}), {}, stderrFile());
    ASSERT_TRUE(child.started());

    std::optional<JsonValue> screen = look(child);
    // ASSERT leaves the test here; going on would dereference an empty optional.
    ASSERT_TRUE(screen) << stderrText();
    EXPECT_EQ((*screen)["width"].asNumber(), 480);
    EXPECT_EQ((*screen)["height"].asNumber(), 800);

    screen = waitForScene(child, "CMainMenu");
    ASSERT_TRUE(screen) << stderrText();
    ASSERT_TRUE(child.writeLine("tap 240 400"));
    screen = look(child);
    ASSERT_TRUE(screen) << stderrText();
    EXPECT_EQ((*screen)["type"].asString(), "CMainMenu");

    ASSERT_TRUE(child.writeLine("quit"));
    EXPECT_EQ(child.readLine(), std::nullopt);  // nothing but dump lines on standard output
    EXPECT_EQ(child.wait(), 0) << stderrText();
}

TEST_F(TilefallProgram, ShotSavesTheFrameAtItsSize) {
    struct Case {
        std::vector<std::string> window;
        uint32_t width, height;
    };
    // Without --window the frame is the full 480 x 800 design; 240x400 halves both sides, so the
    // saved picture has to follow the window.
    const Case cases[] = {{{}, 480, 800}, {{"--window", "240x400"}, 240, 400}};
    for (const Case& c : cases) {
        // The space in the name makes the shot command take the rest of its line as the path. The
        // width in the name keeps the second case from measuring the first one's picture.
        fs::path shot =
            fs::path(dir.path()) / "shots" / ("frame " + std::to_string(c.width) + ".png");
        fs::create_directories(shot.parent_path());
        std::vector<std::string> args = headless(c.window);
        args.insert(args.end(), {"--script", writeScript("wait 2\nshot " + shot.string() + "\n")});
        std::string output;
        EXPECT_EQ(ChildProcess::run(args, "", {}, stderrFile(), &output), 0) << stderrText();
        EXPECT_EQ(output, "");
        EXPECT_EQ(pngSize(shot), std::make_pair(c.width, c.height)) << shot;
    }
}

TEST_F(TilefallProgram, BadScriptLineExitsTwoNamingTheLine) {
    std::string output;
    EXPECT_EQ(ChildProcess::run(headless({"--script", writeScript("wait 1\n\ntap 1\nquit\n")}), "",
                                {}, stderrFile(), &output),
              2);
    EXPECT_NE(stderrText().find("script line 3: tap needs two numbers"), std::string::npos)
        << stderrText();

    // From standard input the lines before the bad one have run.
    EXPECT_EQ(ChildProcess::run(headless({"--script", "-"}), "dump\nkey sideways\n", {},
                                stderrFile(), &output),
              2);
    EXPECT_TRUE(JsonValue::parse(output)) << output;
    EXPECT_NE(stderrText().find("script line 2: key needs back, menu, enter or erase"),
              std::string::npos)
        << stderrText();
}

TEST_F(TilefallProgram, AScriptThatIsAFolderOrAShotThatCannotBeWrittenIsAFailure) {
    EXPECT_EQ(ChildProcess::run(headless({"--script", dir.path()}), "", {}, stderrFile()), 2);
    EXPECT_NE(stderrText().find("is a folder"), std::string::npos) << stderrText();

    // On Linux /dev/full opens normally but refuses every write as if the disk were full. The
    // script itself is well formed, so the exit code is 1, not the 2 of a bad script or option.
    EXPECT_EQ(ChildProcess::run(headless({"--script", writeScript("wait 1\nshot /dev/full\n")}), "",
                                {}, stderrFile()),
              1);
    EXPECT_NE(stderrText().find("script line 2: the screenshot /dev/full could not be saved"),
              std::string::npos)
        << stderrText();
}

TEST_F(TilefallProgram, BadOptionExitsTwoWithUsage) {
    EXPECT_EQ(ChildProcess::run({TILEFALL_BINARY, "--frames", "many"}, "", {}, stderrFile()), 2);
    std::string text = stderrText();
    // Compares the whole first line, so the message has to come before the usage text.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "tilefall: --frames: 'many' is not a positive whole number");
    EXPECT_NE(text.find("usage: tilefall"), std::string::npos) << text;
}

TEST_F(TilefallProgram, StartThatNamesNoPlayableModeExitsTwoNamingIt) {
    struct Case {
        std::string start;
        std::string said;
    };
    // The first two name no mode at all; the other three name a known mode with a sub-mode it
    // lacks.
    std::vector<Case> cases = {{"99", "no mode 99"},
                               {"nosuchgame", "no mode nosuchgame"},
                               {"classic:30", "has no sub-mode 30"},
                               {"arcade:4", "has no sub-mode 4"},
                               {"zen:16", "has no sub-mode 16"}};
    // A mode the table lists but has not built yet, while there is one.
    for (const auto& [mode, row] : CSingleton<CModeTable>::getInstance()->rows()) {
        // One unbuilt row is enough. Once all rows are built the loop adds no case and the five
        // above still run.
        if (row.isBuilt()) continue;
        cases.push_back({std::to_string(mode), "is not built yet"});
        break;
    }
    for (const Case& c : cases) {
        // The frame limit ends the run even if a start is wrongly accepted, so the test fails on
        // the exit code and doesn't hang.
        EXPECT_EQ(ChildProcess::run(headless({"--start", c.start, "--frames", "30"}), "", {},
                                    stderrFile()),
                  2)
            << c.start;
        EXPECT_NE(stderrText().find(c.said), std::string::npos) << c.start << ": " << stderrText();
    }
}

TEST_F(TilefallProgram, WithoutADisplaySaysSoAndSuggestsHeadless) {
    // All three matter: either display variable could lead SDL to a running desktop, and
    // SDL_VIDEODRIVER could pick a driver that needs none.
    Environment noDisplay = {{"DISPLAY", std::nullopt},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"SDL_VIDEODRIVER", std::nullopt}};
    // Built by hand because headless() would put in the very option the message has to suggest.
    std::vector<std::string> args = {TILEFALL_BINARY, "--data-dir", dataDir(), "--frames", "1"};
    EXPECT_EQ(ChildProcess::run(args, "", noDisplay, stderrFile()), 1);
    std::string text = stderrText();
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    // The first newline must also be the last character. Empty text would pass this line, as both
    // sides become npos, but the check above already fails on it.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
}

TEST_F(TilefallProgram, EndsAfterFramesAndCreatesItsDataFolder) {
    // Neither level is made here, so the program has to create the parent folder as well.
    fs::path data = fs::path(dir.path()) / "deep" / "data";
    std::vector<std::string> args = {
        TILEFALL_BINARY, "--headless",  "--frames", "3",
        "--data-dir",    data.string(), "--assets", TILEFALL_TEST_RES_DIR};
    std::string output;
    EXPECT_EQ(ChildProcess::run(args, "", {}, stderrFile(), &output), 0) << stderrText();
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(output, "");
}

TEST_F(TilefallProgram, EndsWhenTheGameEnds) {
    // The back key on the menu with nothing open ends the game: the dump after it never runs.
    ChildProcess child(headless({"--script", "-"}), {}, stderrFile());
    // Back ends the game from the menu, so the key has to wait until that scene is up.
    ASSERT_TRUE(waitForScene(child, "CMainMenu")) << stderrText();
    ASSERT_TRUE(child.writeLine("key back"));
    ASSERT_TRUE(child.writeLine("dump"));
    // No line means the output closed without a dump; the exit code below then shows a normal end,
    // the same as after quit.
    EXPECT_EQ(child.readLine(), std::nullopt);
    EXPECT_EQ(child.wait(), 0) << stderrText();
}

}  // namespace
