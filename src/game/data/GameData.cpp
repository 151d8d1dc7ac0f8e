/*
 * Keeps the player's settings, stars, heroes and play counts, backed by UserDefault. The first
 * getInstance() call runs initData(), which gives the run-time fields fixed values and reads the
 * stored ones through readBool(), readInt() and readFloat(), where an unusable entry yields the
 * default. After that, getters answer from memory and the setters of stored fields write through.
 * Play counts are the exception and are read from the store on each request. Bought heroes exist
 * twice, as store entries and in the ascending m_heroTypeVec, and buyHeroType() and
 * purchaseHeroType() update both.
 */
#include "game/data/GameData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"

namespace {

tf::UserDefault* store() {
    return tf::UserDefault::getInstance();
}

// Any entry at all, of any type: an absent key simply gives its default.
bool isStored(const std::string& key) {
    // Two different defaults are needed to tell a stored text from a missing one. A stored "0"
    // passes the first test unnoticed but differs from "1" in the second; a missing key returns
    // both defaults and counts as absent.
    return store()->getStringForKey(key, "0") != "0" || store()->getStringForKey(key, "1") != "1";
}

// Reading a stored value of the wrong shape (a text that is no number, a count below zero) gives
// the field's default for this run; the entry stays as it is until the game writes the field.
bool readBool(const char* key, bool defaultValue) {
    const bool value = store()->getBoolForKey(key, defaultValue);
    // A readable entry gives the same answer whatever the default, while an unreadable one echoes
    // the default. Differing answers to false and true therefore reveal a bad entry.
    if (isStored(key) && store()->getBoolForKey(key, false) != store()->getBoolForKey(key, true)) {
        tf::log("stored \"%s\" is not a yes/no value: using %s", key,
                defaultValue ? "true" : "false");
        return defaultValue;
    }
    return value;
}

// Uses the same two-default probe as readBool(), then checks the range. `valid` holds the field's
// own rule, and the default passed in should satisfy it too.
int readInt(const std::string& key, int defaultValue, const std::function<bool(int)>& valid) {
    const int value = store()->getIntegerForKey(key, defaultValue);
    if (isStored(key) && store()->getIntegerForKey(key, 0) != store()->getIntegerForKey(key, 1)) {
        tf::log("stored \"%s\" is not a number: using %d", key.c_str(), defaultValue);
        return defaultValue;
    }
    // One rule for every count the field cannot hold, below its range or beyond an int.
    const double stored = store()->getDoubleForKey(key, defaultValue);
    // The value is read as a double as well, because a stored 3000000000 exceeds the int maximum
    // of 2147483647 and could not be recognised from the int alone.
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max() ||
        !valid(value)) {
        tf::log("stored \"%s\" is out of range (%.0f): using %d", key.c_str(), stored,
                defaultValue);
        return defaultValue;
    }
    return value;
}

float readFloat(const char* key, float defaultValue) {
    const double value = store()->getDoubleForKey(key, defaultValue);
    const bool unreadable =
        isStored(key) && store()->getDoubleForKey(key, 0.0) != store()->getDoubleForKey(key, 1.0);
    // Finiteness is tested after narrowing: 1e39 is a normal double but lies beyond the largest
    // float, about 3.4e38.
    if (unreadable || !std::isfinite(static_cast<float>(value))) {
        tf::log("stored \"%s\" is not a finite number: using %g", key, defaultValue);
        return defaultValue;
    }
    return static_cast<float>(value);
}

bool notNegative(int value) {
    return value >= 0;
}
bool listIndex(int value) {
    // -1 has to pass because it is the default of the fields checked with this rule.
    return value >= -1;
}

std::string playModeKey(int mode) {
    char key[32];
    // Mode 7 gives "playMode_07" and mode 12 "playMode_12". These are the names of stored entries,
    // so a new format would lose the existing counts.
    std::snprintf(key, sizeof key, "playMode_%02d", mode);
    return key;
}

std::string heroTypeKey(int kind) {
    char key[32];
    std::snprintf(key, sizeof key, "heroType_%d", kind);
    return key;
}

// Indexed by hero kind. The ten prices match the m_maxHeroKind of 10 set in initData(), so both
// have to change together; kind 0 costs nothing because it is owned from the start.
constexpr int kHeroPrices[] = {0, 500, 800, 1000, 1000, 1500, 1500, 1800, 2000, 2000};
// The answer of getCoinByHeroType() for a kind that has no price in the table.
constexpr int kUnaffordable = 10000000;

}  // namespace

GameData* GameData::getInstance() {
    static GameData* instance = nullptr;
    if (!instance) {
        // The object is kept for the rest of the run. Loading happens in this first call, so the
        // store must be ready by then.
        instance = new GameData();
        instance->initData();
    }
    return instance;
}

void GameData::initData() {
    m_maxModes = 39;
    m_heroSpeed = 400.f;
    m_interValSpecialNum = 5;
    m_isInHelpLayer = false;
    m_maxHeroKind = 10;
    m_curPassCirclr = 0;
    m_curStarNum = 0;
    m_reviveNums = 0;
    m_heroCoins.assign(std::begin(kHeroPrices), std::end(kHeroPrices));

    // Reads m_maxHeroKind when it is called, so that field has to be set before the hero entries
    // are loaded below.
    const auto heroKind = [this](int value) { return value >= 0 && value < m_maxHeroKind; };
    m_jiaZai = readBool("jiaZai", false);
    m_suiJi = readBool("suiJi", false);
    m_yuanYi = readBool("yuanYi", true);
    m_gengxin18 = readBool("gengxin18", true);
    m_colorSuiji = readBool("colorSuiji", false);
    m_colorSuijiCaise = readBool("colorSuijiCaise", false);
    m_colorSuijiTo = readBool("colorSuijiTo", true);
    m_overRandom = readBool("overRandom", false);
    m_popMenuNumber = readInt("popMenuNumber", 0, [](int v) { return v >= 0 && v <= 2; });
    m_popMoshi = readInt("popMoshi", -1, listIndex);
    m_popYouxi = readInt("popYouxi", -1, listIndex);
    m_musicSuiji = readBool("musicSuiji", false);
    // Counted up after every game, so the top value is kept free for that last step.
    m_countNumber = readInt("countNumber", 0,
                            [](int v) { return v >= 0 && v < std::numeric_limits<int>::max(); });
    m_timeOne = readInt("timeOne", 0, notNegative);
    m_buttonTouch = readBool("buttonTouch", false);
    m_yuanyiNum = readInt("yuanyiNum", 9, notNegative);
    // Without a stored entry the balance is 500, exactly the price of hero kind 1.
    m_maxStarNum = readInt("_maxStarNum", 500, notNegative);
    m_heroType = readInt("_heroType", 0, heroKind);
    m_maxPassCircle = readInt("maxPassCircle", 0, notNegative);
    m_selHeroKind = readInt("selHeroKind", 0, heroKind);
    m_selColorIndex = readInt("selColorIndex", -1, listIndex);
    m_caiseIndex = readInt("caiseIndex", -1, listIndex);
    m_selColorM_colorList1x = readFloat("selColorM_colorList1x", 0.f);
    m_selColorM_colorList2x = readFloat("selColorM_colorList2x", 0.f);
    m_selColorM_colorList1y = readFloat("selColorM_colorList1y", 0.f);
    m_selColorM_colorList2y = readFloat("selColorM_colorList2y", 0.f);

    // Starts again with kind 0 alone and adds bought kinds in rising order. The binary searches in
    // buyHeroType() and purchaseHeroType() depend on this order.
    m_heroTypeVec.assign(1, 0);
    for (int kind = 1; kind < m_maxHeroKind; ++kind) {
        if (isHeroTypeHadBuy(kind)) m_heroTypeVec.push_back(kind);
    }
}

// Run-time fields.
int GameData::getMaxModes() {
    return m_maxModes;
}
// Sets how many modes getRank3List() compares, 0 to value - 1. It is not stored, so the next start
// begins with 39 again.
void GameData::setMaxModes(int value) {
    m_maxModes = value;
}
float GameData::getHeroSpeed() {
    return m_heroSpeed;
}
void GameData::setHeroSpeed(float value) {
    m_heroSpeed = value;
}
int GameData::getInterValSpecialNum() {
    return m_interValSpecialNum;
}
void GameData::setInterValSpecialNum(int value) {
    m_interValSpecialNum = value;
}
bool GameData::getisInHelpLayer() {
    return m_isInHelpLayer;
}
void GameData::setisInHelpLayer(bool value) {
    m_isInHelpLayer = value;
}
int GameData::getMaxHeroKind() {
    return m_maxHeroKind;
}
void GameData::setMaxHeroKind(int value) {
    m_maxHeroKind = value;
}
int GameData::getCurPassCirclr() {
    return m_curPassCirclr;
}
void GameData::setCurPassCirclr(int value) {
    m_curPassCirclr = value;
}
int GameData::getCurStarNum() {
    return m_curStarNum;
}
void GameData::setCurStarNum(int value) {
    m_curStarNum = value;
}
int GameData::getReviveNums() {
    return m_reviveNums;
}
void GameData::setReviveNums(int value) {
    m_reviveNums = value;
}

// Stored fields: every setter writes through.
#define GAMEDATA_STORED(Type, Name, field, key, write) \
    Type GameData::get##Name() {                       \
        return field;                                  \
    }                                                  \
    void GameData::set##Name(Type value) {             \
        field = value;                                 \
        store()->write(key, value);                    \
    }

// Each entry produces a getter and a setter. The key must equal the one read in initData(), or the
// value is lost at the next start. Setters do not check ranges: a PopMenuNumber of 5 holds for
// this run, but readInt() turns it into 0 at the next load.
GAMEDATA_STORED(bool, JiaZai, m_jiaZai, "jiaZai", setBoolForKey)
GAMEDATA_STORED(bool, SuiJi, m_suiJi, "suiJi", setBoolForKey)
GAMEDATA_STORED(bool, YuanYi, m_yuanYi, "yuanYi", setBoolForKey)
GAMEDATA_STORED(bool, Gengxin18, m_gengxin18, "gengxin18", setBoolForKey)
GAMEDATA_STORED(bool, ColorSuiji, m_colorSuiji, "colorSuiji", setBoolForKey)
GAMEDATA_STORED(bool, ColorSuijiCaise, m_colorSuijiCaise, "colorSuijiCaise", setBoolForKey)
GAMEDATA_STORED(bool, ColorSuijiTo, m_colorSuijiTo, "colorSuijiTo", setBoolForKey)
GAMEDATA_STORED(bool, OverRandom, m_overRandom, "overRandom", setBoolForKey)
GAMEDATA_STORED(int, PopMenuNumber, m_popMenuNumber, "popMenuNumber", setIntegerForKey)
GAMEDATA_STORED(int, PopMoshi, m_popMoshi, "popMoshi", setIntegerForKey)
GAMEDATA_STORED(int, PopYouxi, m_popYouxi, "popYouxi", setIntegerForKey)
GAMEDATA_STORED(bool, MusicSuiji, m_musicSuiji, "musicSuiji", setBoolForKey)
GAMEDATA_STORED(int, CountNumber, m_countNumber, "countNumber", setIntegerForKey)
GAMEDATA_STORED(int, TimeOne, m_timeOne, "timeOne", setIntegerForKey)
GAMEDATA_STORED(bool, ButtonTouch, m_buttonTouch, "buttonTouch", setBoolForKey)
GAMEDATA_STORED(int, YuanyiNum, m_yuanyiNum, "yuanyiNum", setIntegerForKey)
GAMEDATA_STORED(int, MaxStarNum, m_maxStarNum, "_maxStarNum", setIntegerForKey)
GAMEDATA_STORED(int, HeroType, m_heroType, "_heroType", setIntegerForKey)
GAMEDATA_STORED(int, MaxPassCircle, m_maxPassCircle, "maxPassCircle", setIntegerForKey)
GAMEDATA_STORED(int, SelHeroKind, m_selHeroKind, "selHeroKind", setIntegerForKey)
GAMEDATA_STORED(int, SelColorIndex, m_selColorIndex, "selColorIndex", setIntegerForKey)
GAMEDATA_STORED(int, CaiseIndex, m_caiseIndex, "caiseIndex", setIntegerForKey)
GAMEDATA_STORED(float, SelColorM_colorList1x, m_selColorM_colorList1x, "selColorM_colorList1x",
                setFloatForKey)
GAMEDATA_STORED(float, SelColorM_colorList2x, m_selColorM_colorList2x, "selColorM_colorList2x",
                setFloatForKey)
GAMEDATA_STORED(float, SelColorM_colorList1y, m_selColorM_colorList1y, "selColorM_colorList1y",
                setFloatForKey)
GAMEDATA_STORED(float, SelColorM_colorList2y, m_selColorM_colorList2y, "selColorM_colorList2y",
                setFloatForKey)

#undef GAMEDATA_STORED

int GameData::getPlayTimes(const std::string& key) {
    // Takes the full store key, not the mode number; the callers here build it with playModeKey().
    // An unusable entry counts as 0.
    return readInt(key, 0, notNegative);
}

void GameData::addPlayTimesOnce(int mode) {
    const std::string key = playModeKey(mode);
    const int count = getPlayTimes(key);
    // A count that has reached the top stays there rather than wrapping negative.
    if (count < std::numeric_limits<int>::max()) store()->setIntegerForKey(key, count + 1);
}

void GameData::subPlayTimesOnce(int mode) {
    const std::string key = playModeKey(mode);
    // Stops at 0, since readInt() would refuse a negative count as out of range.
    store()->setIntegerForKey(key, std::max(getPlayTimes(key) - 1, 0));
}

std::vector<int> GameData::getRank3List() {
    std::vector<std::pair<int, int>> counts;
    for (int mode = 0; mode < m_maxModes; ++mode) {
        counts.emplace_back(mode, getPlayTimes(playModeKey(mode)));
    }
    std::vector<int> modes;
    // The caller gets either six modes or none, never a shorter list, and the loop below can rely
    // on six entries.
    if (counts.size() < 6) return modes;
    // Stable, so equal counts keep the lower mode number first and the list does not flicker.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // With counts 4, 9 and 9 for modes 0, 1 and 2, the order begins 1, 2, 0.
    for (int i = 0; i < 6; ++i) modes.push_back(counts[i].first);
    return modes;
}

bool GameData::isHeroTypeHadBuy(int kind) {
    // Kind 0 is owned without any store entry.
    if (kind == 0) return true;
    return readBool(heroTypeKey(kind).c_str(), false);
}

void GameData::buyHeroType(int kind) {
    // Grants the hero without taking stars or selecting it. The entry is written for any kind,
    // while the list below accepts only kinds within range.
    store()->setBoolForKey(heroTypeKey(kind), true);
    if (kind < 0 || kind >= m_maxHeroKind) return;
    // Finds the first kind not below the new one, which keeps the list ascending and shows whether
    // the kind is already there.
    const auto place = std::lower_bound(m_heroTypeVec.begin(), m_heroTypeVec.end(), kind);
    if (place == m_heroTypeVec.end() || *place != kind) m_heroTypeVec.insert(place, kind);
}

bool GameData::purchaseHeroType(int kind) {
    // Refusing owned kinds here prevents paying twice and lets the insertion below skip the
    // duplicate test that buyHeroType() needs.
    if (kind <= 0 || kind >= m_maxHeroKind || isHeroTypeHadBuy(kind)) return false;
    const int price = getCoinByHeroType(kind);
    // A balance equal to the price is enough: 500 stars buy kind 1 and leave 0.
    if (m_maxStarNum < price) return false;
    m_maxStarNum -= price;
    m_selHeroKind = kind;
    // Balance, ownership and selection go to the store in a single call, so they are not written
    // as three separate steps. Ownership is written as 1 and read back through readBool().
    store()->setIntegersForKeys(
        {{"_maxStarNum", m_maxStarNum}, {heroTypeKey(kind), 1}, {"selHeroKind", kind}});
    const auto place = std::lower_bound(m_heroTypeVec.begin(), m_heroTypeVec.end(), kind);
    m_heroTypeVec.insert(place, kind);
    return true;
}

int GameData::getCoinByHeroType(int kind) {
    if (kind < 0 || kind >= static_cast<int>(m_heroCoins.size())) return kUnaffordable;
    return m_heroCoins[kind];
}

int GameData::getHeroTypeIndex(int kind) {
    const auto found = std::find(m_heroTypeVec.begin(), m_heroTypeVec.end(), kind);
    // This is the position among owned heroes, not the kind: with 0, 2 and 5 owned, kind 5 gives 2
    // and kind 3 gives -1.
    return found == m_heroTypeVec.end() ? -1 : static_cast<int>(found - m_heroTypeVec.begin());
}

int GameData::getNextReviveStar() {
    // The price grows with m_reviveNums: 100 at 0, 200 at 1, 300 at 2. initData() sets that count
    // to 0.
    return 100 * m_reviveNums + 100;
}
