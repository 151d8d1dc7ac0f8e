// Runs the real tilefall program headless and talks to it the way a test driver does.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "JsonValue.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using Environment = std::map<std::string, std::optional<std::string>>;

const JsonValue* findByName(const JsonValue& node, const std::string& name) {
    if (node["name"].asString() == name) return &node;
    for (const JsonValue& child : node["children"].items()) {
        if (const JsonValue* found = findByName(child, name)) return found;
    }
    return nullptr;
}

// Width and height from a PNG's header, or {0, 0} when the file is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || !std::equal(signature, signature + 8, header)) return {0, 0};
    auto be32 = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]);
    };
    return {be32(16), be32(20)};
}

class TilefallProgram : public ::testing::Test {
  protected:
    std::vector<std::string> headless(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {TILEFALL_BINARY, "--headless",
                                         "--seed",        "1",
                                         "--fixed-dt",    "0.016667",
                                         "--data-dir",    (fs::path(dir.path()) / "data").string(),
                                         "--assets",      TILEFALL_TEST_RES_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string stderrFile() const { return (fs::path(dir.path()) / "stderr.txt").string(); }
    std::string stderrText() const {
        std::ifstream in(stderrFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string writeScript(const std::string& text) const {
        fs::path file = fs::path(dir.path()) / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }

    tftest::TempFolder dir;
};

TEST_F(TilefallProgram, DriverReadsTheScreenThenTaps) {
    ChildProcess child(headless({"--script", "-"}), {}, stderrFile());
    ASSERT_TRUE(child.started());

    ASSERT_TRUE(child.writeLine("dump"));
    std::optional<std::string> line = child.readLine();
    ASSERT_TRUE(line) << stderrText();
    std::optional<JsonValue> screen = JsonValue::parse(*line);
    ASSERT_TRUE(screen) << *line;
    EXPECT_EQ((*screen)["type"].asString(), "EngineDemoScene");
    EXPECT_EQ((*screen)["width"].asNumber(), 480);
    EXPECT_EQ((*screen)["height"].asNumber(), 800);
    const JsonValue* title = findByName(*screen, "title");
    ASSERT_TRUE(title) << *line;
    EXPECT_EQ((*title)["text"].asString(), "Tilefall");
    EXPECT_EQ((*title)["type"].asString(), "Label");

    ASSERT_TRUE(child.writeLine("tap 100 600"));
    ASSERT_TRUE(child.writeLine("dump"));
    line = child.readLine();
    ASSERT_TRUE(line) << stderrText();
    screen = JsonValue::parse(*line);
    ASSERT_TRUE(screen) << *line;
    const JsonValue* marker = findByName(*screen, "marker");
    ASSERT_TRUE(marker) << *line;
    const JsonValue& box = (*marker)["box"];
    ASSERT_EQ(box.items().size(), 4u);
    EXPECT_NEAR(box[0].asNumber() + box[2].asNumber() / 2, 100.0, 1e-3);
    EXPECT_NEAR(box[1].asNumber() + box[3].asNumber() / 2, 600.0, 1e-3);

    ASSERT_TRUE(child.writeLine("quit"));
    EXPECT_EQ(child.readLine(), std::nullopt);  // nothing but dump lines on standard output
    EXPECT_EQ(child.wait(), 0) << stderrText();
}

TEST_F(TilefallProgram, ShotSavesTheFrameAtItsSize) {
    struct Case {
        std::vector<std::string> window;
        uint32_t width, height;
    };
    const Case cases[] = {{{}, 480, 800}, {{"--window", "240x400"}, 240, 400}};
    for (const Case& c : cases) {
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
    EXPECT_NE(stderrText().find("script line 2: key needs back or menu"), std::string::npos)
        << stderrText();
}

TEST_F(TilefallProgram, BadOptionExitsTwoWithUsage) {
    EXPECT_EQ(ChildProcess::run({TILEFALL_BINARY, "--frames", "many"}, "", {}, stderrFile()), 2);
    std::string text = stderrText();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "tilefall: --frames: 'many' is not a positive whole number");
    EXPECT_NE(text.find("usage: tilefall"), std::string::npos) << text;
}

TEST_F(TilefallProgram, WithoutADisplaySaysSoAndSuggestsHeadless) {
    Environment noDisplay = {{"DISPLAY", std::nullopt},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"SDL_VIDEODRIVER", std::nullopt}};
    std::vector<std::string> args = {TILEFALL_BINARY, "--data-dir",
                                     (fs::path(dir.path()) / "data").string(), "--frames", "1"};
    EXPECT_EQ(ChildProcess::run(args, "", noDisplay, stderrFile()), 1);
    std::string text = stderrText();
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
}

TEST_F(TilefallProgram, EndsAfterFramesAndCreatesItsDataFolder) {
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
    // The back key ends the demo screen: the dump after it never runs.
    std::string output;
    EXPECT_EQ(ChildProcess::run(headless({"--script", "-"}), "key back\ndump\n", {}, stderrFile(),
                                &output),
              0)
        << stderrText();
    EXPECT_EQ(output, "");
}

}  // namespace
