#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

    // The running scene as the driver sees it, or nothing when the program gave no answer.
    static std::optional<JsonValue> look(ChildProcess& child) {
        if (!child.writeLine("dump")) return std::nullopt;
        std::optional<std::string> line = child.readLine();
        if (!line) return std::nullopt;
        return JsonValue::parse(*line);
    }
    // Lets frames run until the running scene is of `type`; its last look, or nothing when it
    // never came within `frames` frames.
    static std::optional<JsonValue> waitForScene(ChildProcess& child, const std::string& type,
                                                 int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            std::optional<JsonValue> screen = look(child);
            if (!screen) return std::nullopt;
            if ((*screen)["type"].asString() == type) return screen;
            if (!child.writeLine("wait 1")) return std::nullopt;
        }
        return std::nullopt;
    }
    static const JsonValue* findByType(const JsonValue& node, const std::string& type) {
        if (node["type"].asString() == type) return &node;
        for (const JsonValue& child : node["children"].items()) {
            if (const JsonValue* found = findByType(child, type)) return found;
        }
        return nullptr;
    }

    tftest::TempFolder dir;
};
