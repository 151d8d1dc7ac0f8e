#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BoardLook.h"
#include "ChildProcess.h"
#include "JsonValue.h"
#include "support/TempFolder.h"

// Runs the real tilefall program headless in a fresh folder, with its data folder in there.
class TilefallProgram : public ::testing::Test {
  protected:
    std::string dataDir() const { return (std::filesystem::path(dir.path()) / "data").string(); }
    std::vector<std::string> headless(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {
            TILEFALL_BINARY, "--headless", "--seed",  "1",        "--fixed-dt",
            "0.016667",      "--data-dir", dataDir(), "--assets", TILEFALL_TEST_RES_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string stderrFile() const { return dir.path() + "stderr.txt"; }
    std::string stderrText() const {
        std::ifstream in(stderrFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string writeScript(const std::string& text) const { return dir.write("script.txt", text); }

    // The program driven line by line from standard input, started with `extra` options.
    ChildProcess drive(std::vector<std::string> extra = {}) const {
        extra.insert(extra.end(), {"--script", "-"});
        return ChildProcess(headless(std::move(extra)), {}, stderrFile());
    }
    // Asks the driven program to end and expects it to end cleanly.
    void quit(ChildProcess& child) const {
        EXPECT_TRUE(child.writeLine("quit"));
        EXPECT_EQ(child.wait(), 0) << stderrText();
    }

    // The running scene as the driver sees it, or nothing when the program gave no answer.
    static std::optional<JsonValue> look(ChildProcess& child) {
        if (!child.writeLine("dump")) return std::nullopt;
        std::optional<std::string> line = child.readLine();
        if (!line) return std::nullopt;
        return JsonValue::parse(*line);
    }
    // Lets frames run until `ready` holds for the running scene; that look, or nothing when it
    // did not within `frames` frames.
    template <class Ready>
    static std::optional<JsonValue> waitUntil(ChildProcess& child, const Ready& ready, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            std::optional<JsonValue> screen = look(child);
            if (!screen) return std::nullopt;
            if (ready(*screen)) return screen;
            if (!child.writeLine("wait 1")) return std::nullopt;
        }
        return std::nullopt;
    }
    // Lets frames run until the running scene is of `type`; its last look, or nothing when it
    // never came within `frames` frames.
    static std::optional<JsonValue> waitForScene(ChildProcess& child, const std::string& type,
                                                 int frames = 600) {
        return waitUntil(
            child, [&](const JsonValue& screen) { return screen["type"].asString() == type; },
            frames);
    }
    static const JsonValue* findByType(const JsonValue& node, const std::string& type) {
        return BoardLook::find(node,
                               [&](const JsonValue& n) { return n["type"].asString() == type; });
    }

    // A tap at whole points.
    static bool tapAt(ChildProcess& child, BoardLook::Point at) {
        return child.writeLine("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
    // The script line tapping the exact middle of a node's box.
    static std::string tapLine(const JsonValue& node) {
        const BoardLook::Position at = BoardLook::position(node);
        return "tap " + std::to_string(at.x) + " " + std::to_string(at.y);
    }
    // Taps the middle of `node` and lets `frames` frames pass; false when there is no node.
    static bool tapOn(ChildProcess& child, const JsonValue* node, int frames = 0) {
        return node && child.writeLine(tapLine(*node)) &&
               (frames == 0 || child.writeLine("wait " + std::to_string(frames)));
    }
    // Set TILEFALL_SHOT_DIR to look at the games: a picture of the screen is kept there as
    // `name`.
    static void keepShot(ChildProcess& child, const std::string& name) {
        if (const char* shots = std::getenv("TILEFALL_SHOT_DIR"))
            child.writeLine(std::string("shot ") + shots + "/" + name);
    }

    // Expects the program to have started and to show `scene` within the usual wait.
    bool startedOn(ChildProcess& child, const std::string& scene) const {
        EXPECT_TRUE(child.started());
        const bool shown = waitForScene(child, scene).has_value();
        EXPECT_TRUE(shown) << stderrText();
        return shown;
    }
    // Hands every look at the running scene to `turn` (which taps and lets frames run the way
    // a player does) while the scene is `scene`, `turn` returns true and fewer than `looks`
    // looks were taken.
    template <class Turn>
    static void playWhile(ChildProcess& child, const std::string& scene, int looks, Turn turn) {
        for (int n = 0; n < looks; ++n) {
            std::optional<JsonValue> screen = look(child);
            if (!screen || (*screen)["type"].asString() != scene) return;
            if (!turn(*screen)) return;
        }
    }
    // What a player leaves of a tile game: a look half-way through, the result screen and the
    // number of taps.
    struct PlayedGame {
        std::optional<JsonValue> midGame;
        std::optional<JsonValue> result;
        int played = 0;
    };
    // Plays `scene` by tapping where `choose(screen, lose)` points, two frames apart: `rows`
    // taps, then one with `lose` set. Looks half-way (keeping a shot as `shotName`) and at the
    // settled result, then quits.
    template <class Choose>
    void tapRowsThenLose(ChildProcess& child, const std::string& scene, int rows,
                         const std::string& shotName, PlayedGame& game, Choose choose) const {
        playWhile(child, scene, 6000, [&](const JsonValue& screen) {
            if (std::optional<BoardLook::Point> at = choose(screen, game.played == rows)) {
                tapAt(child, *at);
                ++game.played;
                if (game.played == rows / 2) {
                    game.midGame = look(child);
                    keepShot(child, shotName);
                }
            }
            child.writeLine("wait 2");
            return game.played <= rows;
        });
        game.result = settledResult(child, 400);
        quit(child);
    }
    // The result screen, once it came within `frames` frames and its opening has finished.
    static std::optional<JsonValue> settledResult(ChildProcess& child, int frames) {
        std::optional<JsonValue> result = waitForScene(child, "CGameFinishedScene", frames);
        if (result) {
            child.writeLine("wait 60");
            result = look(child);
        }
        return result;
    }
    // The title picture the result screen shows for tile mode `mode`.
    static std::string modeTitle(int mode) { return numbered("bk_t_%02d.png", mode + 78); }
    // The store key counting the games of tile mode `mode`.
    static std::string playCounter(int mode) { return numbered("playMode_%02d", mode); }

    tftest::TempFolder dir;

  private:
    static std::string numbered(const char* format, int number) {
        char text[32];
        std::snprintf(text, sizeof text, format, number);
        return text;
    }
};
