#include "game/data/CGameBlockColorConfig.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/XmlDocument.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"

namespace {

// Bottom-list colours that look wrong as a tile colour, so a random draw skips them.
constexpr int kExcludedBottom[] = {4, 25, 26, 38, 46, 47, 60, 64, 78, 79, 80, 81, 89, 92, 93, 100};

bool isExcludedBottomIndex(int index) {
    return std::find(std::begin(kExcludedBottom), std::end(kExcludedBottom), index) !=
           std::end(kExcludedBottom);
}

constexpr tf::Color3B kDefaultColor{63, 59, 66};

// A decimal attribute reduced to its low 8 bits; false when absent or not a number.
bool channel(const tf::XmlElement& item, const char* name, uint8_t& out) {
    const std::string* text = item.getAttribute(name);
    if (!text) return false;
    const char* first = text->data();
    const char* last = first + text->size();
    if (first != last && *first == '+') ++first;
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) return false;
    out = static_cast<uint8_t>(static_cast<unsigned long long>(value) & 0xff);
    return true;
}

std::vector<tf::Color3B> readColorList(const std::string& filename) {
    std::vector<tf::Color3B> colors;
    tf::XmlDocument document;
    if (!document.loadFile(filename)) {
        // A damaged file has been logged by the reader; a missing one is logged here.
        if (!tf::FileUtils::getInstance()->isFileExist(filename)) {
            tf::log("colour list %s is missing", filename.c_str());
        }
        return colors;
    }
    const tf::XmlElement* list = document.getElement("color");
    if (!list) {
        tf::log("colour list %s has no \"color\" element", filename.c_str());
        return colors;
    }
    int skipped = 0;
    for (const tf::XmlElement& item : list->getChildren()) {
        if (item.getName() != "item") continue;
        tf::Color3B color;
        if (channel(item, "r", color.r) && channel(item, "g", color.g) &&
            channel(item, "b", color.b)) {
            colors.push_back(color);
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) {
        tf::log("colour list %s: %d item(s) without a readable r, g and b skipped",
                filename.c_str(), skipped);
    }
    return colors;
}

}  // namespace

CGameBlockColorConfig::CGameBlockColorConfig() {
    load();
}

void CGameBlockColorConfig::load() {
    m_topColors = readColorList("colorTop.xml");
    m_bottomColors = readColorList("colorBottom.xml");
}

void setConfigColor(const tf::Color3B& colour) {
    tf::UserDefault* store = tf::UserDefault::getInstance();
    store->setIntegerForKey("gameColorR", colour.r);
    store->setIntegerForKey("gameColorG", colour.g);
    store->setIntegerForKey("gameColorB", colour.b);
}

tf::Color3B getConfigColor() {
    tf::UserDefault* store = tf::UserDefault::getInstance();
    // Stored channels outside 0 to 255 are reduced to their low 8 bits, as the lists are.
    const tf::Color3B stored(
        static_cast<uint8_t>(store->getIntegerForKey("gameColorR", kDefaultColor.r)),
        static_cast<uint8_t>(store->getIntegerForKey("gameColorG", kDefaultColor.g)),
        static_cast<uint8_t>(store->getIntegerForKey("gameColorB", kDefaultColor.b)));
    GameData* data = GameData::getInstance();
    if (!data->getColorSuiji() || !data->getColorSuijiTo()) return stored;

    data->setColorSuijiTo(false);
    CGameBlockColorConfig* config = CSingleton<CGameBlockColorConfig>::getInstance();
    const bool bottom = tf::Random::random(0, 1) == 1;
    const std::vector<tf::Color3B>& colors =
        bottom ? config->getBottomColors() : config->getTopColors();
    const int count = static_cast<int>(colors.size());
    // Position 0 is never drawn, so a list needs two colours to offer one (position 1 is never
    // excluded, so the bottom list's redraw always ends).
    if (count < 2) {
        tf::log("colour list %s has no colour to draw: keeping the stored tile colour",
                bottom ? "colorBottom.xml" : "colorTop.xml");
        return stored;
    }
    int index = tf::Random::random(1, count - 1);
    while (bottom && isExcludedBottomIndex(index)) {
        index = tf::Random::random(1, count - 1);
    }
    setConfigColor(colors[index]);
    return colors[index];
}
