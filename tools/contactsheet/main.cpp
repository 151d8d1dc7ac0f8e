// Plays every built mode of the game headless for a moment, takes one shot of each and lays
// the shots out as one captioned PNG: the contact sheet the README shows.
//   contactsheet --binary PATH --out FILE.png --work DIR

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ContactSheet.h"
#include "JsonValue.h"
#include "game/catalogue/CModeTable.h"
#include "pictures/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

constexpr int kShotWidth = 480;
constexpr int kShotHeight = 800;
constexpr int kColumns = 8;
constexpr int kShrink = 4;

// Frames before the first look at the screen: past the loading frame and any opening.
constexpr int kSettle = 150;
// Black tiles tapped in a tile game before the shot, and the frames after each.
constexpr int kTileTaps = 8;
constexpr int kFramesPerTap = 6;
// A game without black tiles gets one tap in the middle (which starts most of them) and this
// many frames to get under way; one that the tap ends is shot again without it.
constexpr int kFramesAfterTap = 90;
// The scene every game ends on.
constexpr const char* kResultScene = "CGameFinishedScene";

// A tile of the board that is not a white one: black, or the colour, picture or paw of a
// themed board.
bool isTileToTap(const JsonValue& node) {
    const std::string& image = node["image"].asString();
    if (image.empty()) return false;
    if (image.find("black") != std::string::npos) return true;
    const JsonValue& box = node["box"];
    if (box.items().size() != 4) return false;
    const double width = box[2].asNumber(), height = box[3].asNumber();
    const bool tileSized = width > 100 && width < 140 && height > 150 && height < 250;
    return tileSized && image.find("white") == std::string::npos &&
           image.find("yellow") == std::string::npos;
}

// The centre of the lowest black tile on the screen, the next one to tap in a tile game.
std::optional<std::pair<double, double>> lowestBlackTile(const JsonValue& node) {
    if (node.has("visible") && !node["visible"].asBool()) return std::nullopt;
    std::optional<std::pair<double, double>> lowest;
    const JsonValue& box = node["box"];
    if (isTileToTap(node) && box.items().size() == 4) {
        const double x = box[0].asNumber() + box[2].asNumber() / 2;
        const double y = box[1].asNumber() + box[3].asNumber() / 2;
        if (x > 0 && x < kShotWidth && y > 0 && y < kShotHeight) lowest = {x, y};
    }
    for (const JsonValue& child : node["children"].items()) {
        const auto found = lowestBlackTile(child);
        if (found && (!lowest || found->second < lowest->second)) lowest = found;
    }
    return lowest;
}

std::optional<std::pair<double, double>> nextTile(ChildProcess& game) {
    if (!game.writeLine("dump")) return std::nullopt;
    const std::optional<std::string> line = game.readLine();
    if (!line) return std::nullopt;
    const std::optional<JsonValue> tree = JsonValue::parse(*line);
    if (!tree) return std::nullopt;
    return lowestBlackTile(*tree);
}

std::string tapAt(const std::pair<double, double>& point) {
    return "tap " + std::to_string(int(point.first)) + " " + std::to_string(int(point.second));
}

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string captionOf(int mode, const CModeTable::Row& row) {
    std::string caption = std::to_string(mode) + " " + row.event;
    if (!row.subModes.empty()) caption += " " + row.subModes.front().name;
    return caption;
}

// Runs one mode and returns its shot; an empty canvas when the run or the shot failed.
assetgen::Canvas shoot(const std::string& binary, const fs::path& work, int mode,
                       const CModeTable::Row& row, bool tapMiddle = true) {
    const fs::path dataDir = work / std::to_string(mode);
    const fs::path shot = work / (std::to_string(mode) + ".png");
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    fs::remove(shot);
    const std::string start =
        row.subModes.empty() ? std::to_string(mode) : std::to_string(mode) + ":0";
    const std::vector<std::string> argv{binary,       "--headless",    "--seed",   "1",
                                        "--start",    start,           "--script", "-",
                                        "--data-dir", dataDir.string()};
    const fs::path log = work / (std::to_string(mode) + ".log");
    int status = -1;
    bool ended = false;
    {
        ChildProcess game(argv, {}, log.string());
        game.writeLine("wait " + std::to_string(kSettle));
        std::optional<std::pair<double, double>> tile = nextTile(game);
        if (!tile) {
            if (tapMiddle) game.writeLine("tap 240 400");
            game.writeLine("wait " + std::to_string(kFramesAfterTap));
        }
        for (int tap = 0; tile && tap < kTileTaps; ++tap) {
            game.writeLine(tapAt(*tile));
            game.writeLine("wait " + std::to_string(kFramesPerTap));
            tile = nextTile(game);
        }
        game.writeLine("dump");
        const std::optional<std::string> last = game.readLine();
        const std::optional<JsonValue> tree = last ? JsonValue::parse(*last) : std::nullopt;
        ended = tree && (*tree)["type"].asString() == kResultScene;
        game.writeLine("shot " + shot.string());
        game.writeLine("quit");
        game.closeInput();
        status = game.wait();
    }
    assetgen::Canvas picture(0, 0);
    if (status != 0 || !assetgen::ImageCodec::decode(readFile(shot), picture)) {
        std::cerr << "contact sheet: mode " << mode << " ended with status " << status
                  << " and no shot (see " << log.string() << ")\n";
        return assetgen::Canvas(0, 0);
    }
    if (ended && tapMiddle) return shoot(binary, work, mode, row, false);
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary, out, work;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--binary")
            binary = argv[i + 1];
        else if (option == "--out")
            out = argv[i + 1];
        else if (option == "--work")
            work = argv[i + 1];
    }
    if (binary.empty() || out.empty() || work.empty()) {
        std::cerr << "usage: contactsheet --binary PATH --out FILE.png --work DIR\n";
        return 2;
    }
    if (TTF_Init() != 0) {
        std::cerr << "contact sheet: SDL_ttf did not start: " << TTF_GetError() << "\n";
        return 1;
    }
    fs::create_directories(work);

    const CModeTable* table = CSingleton<CModeTable>::getInstance();
    std::vector<std::pair<int, const CModeTable::Row*>> built;
    for (const auto& [mode, row] : table->rows()) {
        if (row.isBuilt()) built.emplace_back(mode, &row);
    }
    ContactSheet sheet(kColumns, int(built.size()), kShotWidth, kShotHeight, kShrink);
    if (!sheet.open()) return 1;
    int failed = 0;
    for (size_t i = 0; i < built.size(); ++i) {
        const auto [mode, row] = built[i];
        const assetgen::Canvas shot = shoot(binary, work, mode, *row);
        if (shot.width() == 0) ++failed;
        sheet.place(int(i), shot, captionOf(mode, *row));
    }
    std::ofstream file(out, std::ios::binary);
    const std::vector<uint8_t> png = assetgen::ImageCodec::png(sheet.picture());
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!file) {
        std::cerr << "contact sheet: could not write " << out << "\n";
        return 1;
    }
    std::cout << "contact sheet: " << built.size() << " modes into " << out << "\n";
    return failed == 0 ? 0 : 1;
}
