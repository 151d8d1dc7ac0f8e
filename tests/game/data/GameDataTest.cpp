/*
 * Checks how GameData loads, keeps and writes the player's settings, start counts and heroes
 * through the key-value store. One table of fields drives both the test of the defaults and the
 * test of saving, with reopenStore() standing for a restart of the game. Setters write to the
 * store at once, while fields and owned heroes are read from it on loading. A test that puts such
 * entries into the store by hand must therefore reopen it before asking data() for them; start
 * counts are seen without that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameStoreFixture.h"
#include "game/data/GameData.h"

namespace {

using tftest::GameStoreFixture;

// One stored field: its key, its default, a value other than the default, and how to reach it.
struct StoredField {
    const char* key;
    double defaultValue;
    double otherValue;
    // Both accessors work in double, so that switches, whole numbers and fractions fit into one
    // table.
    std::function<double(GameData*)> get;
    std::function<void(GameData*, double)> set;
};

// Joins Name to get and set, so one word supplies both accessors. The field's own type is taken
// from the getter with decltype, and the double is cast back to it before the setter is called.
#define FIELD(key, def, other, Name)                                                      \
    StoredField {                                                                         \
        key, def, other, [](GameData* d) { return static_cast<double>(d->get##Name()); }, \
            [](GameData* d, double v) {                                                   \
                using T = decltype(d->get##Name());                                       \
                d->set##Name(static_cast<T>(v));                                          \
            }                                                                             \
    }

// Built on the first call and shared from then on. A field added here is covered by both
// table-driven tests. The values are compared exactly, so fractions must have an exact binary
// form: 33.25 and -12.5 do, while 0.1 would change on its way through a float.
const std::vector<StoredField>& storedFields() {
    static const std::vector<StoredField> fields = {
        FIELD("jiaZai", 0, 1, JiaZai),
        FIELD("suiJi", 0, 1, SuiJi),
        FIELD("yuanYi", 1, 0, YuanYi),
        FIELD("gengxin18", 1, 0, Gengxin18),
        FIELD("colorSuiji", 0, 1, ColorSuiji),
        FIELD("colorSuijiCaise", 0, 1, ColorSuijiCaise),
        FIELD("colorSuijiTo", 1, 0, ColorSuijiTo),
        FIELD("overRandom", 0, 1, OverRandom),
        FIELD("popMenuNumber", 0, 2, PopMenuNumber),
        FIELD("popMoshi", -1, 3, PopMoshi),
        FIELD("popYouxi", -1, 4, PopYouxi),
        FIELD("musicSuiji", 0, 1, MusicSuiji),
        FIELD("countNumber", 0, 12, CountNumber),
        FIELD("timeOne", 0, 3, TimeOne),
        FIELD("buttonTouch", 0, 1, ButtonTouch),
        FIELD("yuanyiNum", 9, 7, YuanyiNum),
        FIELD("_maxStarNum", 500, 1234, MaxStarNum),
        FIELD("_heroType", 0, 3, HeroType),
        FIELD("maxPassCircle", 0, 17, MaxPassCircle),
        FIELD("selHeroKind", 0, 2, SelHeroKind),
        FIELD("selColorIndex", -1, 5, SelColorIndex),
        FIELD("caiseIndex", -1, 6, CaiseIndex),
        FIELD("selColorM_colorList1x", 0, -12.5, SelColorM_colorList1x),
        FIELD("selColorM_colorList2x", 0, 33.25, SelColorM_colorList2x),
        FIELD("selColorM_colorList1y", 0, 4.5, SelColorM_colorList1y),
        FIELD("selColorM_colorList2y", 0, -8, SelColorM_colorList2y),
    };
    return fields;
}

#undef FIELD

class GameDataTest : public GameStoreFixture {};

TEST_F(GameDataTest, FreshStoreGivesTheDefaults) {
    for (const StoredField& field : storedFields()) {
        EXPECT_EQ(field.get(data()), field.defaultValue) << field.key;
    }
    // These values are not in the table and are checked one by one. A new player already owns hero
    // 0.
    EXPECT_EQ(data()->getMaxModes(), 39);
    EXPECT_FLOAT_EQ(data()->getHeroSpeed(), 400.f);
    EXPECT_EQ(data()->getInterValSpecialNum(), 5);
    EXPECT_FALSE(data()->getisInHelpLayer());
    EXPECT_EQ(data()->getMaxHeroKind(), 10);
    EXPECT_EQ(data()->getCurPassCirclr(), 0);
    EXPECT_EQ(data()->getCurStarNum(), 0);
    EXPECT_EQ(data()->getReviveNums(), 0);
    EXPECT_EQ(data()->getHeroTypeVec(), std::vector<int>{0});
}

TEST_F(GameDataTest, EverySetterWritesThroughUnderItsKeyAndSurvivesARestart) {
    for (const StoredField& field : storedFields()) {
        // The fallback of -999 in the check below is no field's sample value, so a setter that
        // wrote nothing, or wrote under another key, is noticed.
        field.set(data(), field.otherValue);
        // In the store at once, under the game's own key, before anything else happens.
        EXPECT_EQ(store()->getDoubleForKey(field.key, -999.0), field.otherValue) << field.key;
    }
    // All fields are set before this single restart, so the second pass would also show a setter
    // that had overwritten the entry of another field.
    reopenStore();
    for (const StoredField& field : storedFields()) {
        EXPECT_EQ(field.get(data()), field.otherValue) << field.key;
    }
}

TEST_F(GameDataTest, RunTimeFieldsAreNotStoredAndResetOnLoad) {
    data()->setHeroSpeed(120.f);
    data()->setCurStarNum(40);
    data()->setReviveNums(2);
    data()->setMaxModes(12);
    // The four values set above all differ from their starting values, so getting 400, 0, 0 and 39
    // back shows that none of them was stored.
    reopenStore();
    EXPECT_FLOAT_EQ(data()->getHeroSpeed(), 400.f);
    EXPECT_EQ(data()->getCurStarNum(), 0);
    EXPECT_EQ(data()->getReviveNums(), 0);
    EXPECT_EQ(data()->getMaxModes(), 39);
}

TEST_F(GameDataTest, DamagedOrOutOfRangeValuesGiveDefaultsAndStayStored) {
    struct Case {
        const char* key;
        std::string text;  // written as a text entry, as a damaged store might hold it
        std::function<double(GameData*)> get;
        double expected;
        // Whether loading has to report the entry.
        bool logged;
    };
    // A number with letters after it is refused as a whole: 12abc gives the default 500, not 12. A
    // clean number can be refused too, such as 7 for popMenuNumber or 42 for _heroType. With a
    // 32-bit int the limit is 2147483647, so 3000000000 does not fit. The fallback is the field's
    // own default, which is 9 for yuanyiNum and -1 for the colour indexes.
    const std::vector<Case> cases = {
        {"countNumber", "lots", [](GameData* d) { return d->getCountNumber(); }, 0, true},
        {"_maxStarNum", "12abc", [](GameData* d) { return d->getMaxStarNum(); }, 500, true},
        {"yuanyiNum", "-3", [](GameData* d) { return d->getYuanyiNum(); }, 9, true},
        {"popMenuNumber", "7", [](GameData* d) { return d->getPopMenuNumber(); }, 0, true},
        {"_heroType", "42", [](GameData* d) { return d->getHeroType(); }, 0, true},
        {"selHeroKind", "-1", [](GameData* d) { return d->getSelHeroKind(); }, 0, true},
        {"selColorIndex", "-9", [](GameData* d) { return d->getSelColorIndex(); }, -1, true},
        // Beyond an int, either way, is out of range like any other bad count.
        {"maxPassCircle", "3000000000", [](GameData* d) { return d->getMaxPassCircle(); }, 0, true},
        {"caiseIndex", "-3000000000", [](GameData* d) { return d->getCaiseIndex(); }, -1, true},
        {"jiaZai", "maybe", [](GameData* d) { return d->getJiaZai(); }, 0, true},
        {"yuanYi", "maybe", [](GameData* d) { return d->getYuanYi(); }, 1, true},
        {"selColorM_colorList1x", "inf", [](GameData* d) { return d->getSelColorM_colorList1x(); },
         0, true},
        {"selColorM_colorList2y", "nan", [](GameData* d) { return d->getSelColorM_colorList2y(); },
         0, true},
        // Texts that hold a valid value are read by the store's own rules.
        {"timeOne", "4", [](GameData* d) { return d->getTimeOne(); }, 4, false},
        {"suiJi", "true", [](GameData* d) { return d->getSuiJi(); }, 1, false},
        {"selColorM_colorList1y", "2.5", [](GameData* d) { return d->getSelColorM_colorList1y(); },
         2.5, false},
    };
    // All entries go in before the restart, because fields are read when the data is loaded.
    for (const Case& c : cases) store()->setStringForKey(c.key, c.text);

    ::testing::internal::CaptureStderr();
    // Reopened while the error output is captured, so that the lines counted below are those
    // written during loading.
    reopenStore();
    const std::string log = ::testing::internal::GetCapturedStderr();

    for (const Case& c : cases) {
        EXPECT_EQ(c.get(data()), c.expected) << c.key;
        // The key is searched for with its quotes, which keeps it from matching inside a longer
        // key. A refused entry must be reported once, an accepted one not at all.
        EXPECT_EQ(linesWith(log, std::string("\"") + c.key + "\""), c.logged ? 1 : 0) << c.key;
        // Nothing is thrown away on load: the entry is only replaced when the game writes it.
        EXPECT_EQ(store()->getStringForKey(c.key), c.text) << c.key;
    }
}

TEST_F(GameDataTest, PlayCountsUseTwoDigitKeysAndNeverGoBelowZero) {
    data()->addPlayTimesOnce(7);
    data()->addPlayTimesOnce(7);
    data()->addPlayTimesOnce(38);
    // Mode 7 is padded to playMode_07, while 38 already has two digits. getPlayTimes() takes this
    // full key, unlike addPlayTimesOnce(), which takes the mode number.
    EXPECT_EQ(store()->getIntegerForKey("playMode_07", -1), 2);
    EXPECT_EQ(store()->getIntegerForKey("playMode_38", -1), 1);
    EXPECT_EQ(data()->getPlayTimes("playMode_07"), 2);

    struct Case {
        int stored;  // -100: absent
        bool add;
        int expected;
    };
    const Case cases[] = {
        {-100, false, 0},  // never started
        {1, false, 0},     // started once
        {5, false, 4},    {-100, true, 1},
        {-4, true, 1},  // a damaged negative count counts from 0 again
        {-4, false, 0},
    };
    for (const Case& c : cases) {
        // Removes the count of the case before; otherwise the cases marked absent would start from
        // it.
        store()->deleteValueForKey("playMode_03");
        if (c.stored != -100) store()->setIntegerForKey("playMode_03", c.stored);
        // Taking a start away stops at 0: 5 becomes 4 and 1 becomes 0, while an absent count and
        // -4 both end at 0.
        c.add ? data()->addPlayTimesOnce(3) : data()->subPlayTimesOnce(3);
        EXPECT_EQ(data()->getPlayTimes("playMode_03"), c.expected)
            << "stored " << c.stored << (c.add ? " add" : " sub");
    }
}

TEST_F(GameDataTest, Rank3ListGivesTheSixMostStartedModes) {
    // No two counts are equal, so the expected order is the only one possible. Modes 20 and 5,
    // with 2 starts and 1, come seventh and eighth and drop out of the list.
    const std::pair<int, int> counts[] = {{30, 9}, {2, 8},  {17, 6}, {38, 5},
                                          {0, 4},  {11, 3}, {5, 1},  {20, 2}};
    for (const auto& [mode, count] : counts) {
        for (int i = 0; i < count; ++i) data()->addPlayTimesOnce(mode);
    }
    EXPECT_EQ(data()->getRank3List(), (std::vector<int>{30, 2, 17, 38, 0, 11}));

    // Only the first modes take part; with fewer than six there is no list at all.
    data()->setMaxModes(6);
    // Modes 0 to 5 are left: mode 2 with 8 starts, mode 0 with 4 and mode 5 with 1. Modes 1, 3 and
    // 4 tie at 0, so their order is not checked.
    std::vector<int> firstSix = data()->getRank3List();
    // Ends the test if the list is shorter, since the lines below index into it.
    ASSERT_EQ(firstSix.size(), 6u);
    EXPECT_EQ(firstSix[0], 2);
    EXPECT_EQ(firstSix[1], 0);
    EXPECT_EQ(firstSix[2], 5);
    data()->setMaxModes(5);
    EXPECT_TRUE(data()->getRank3List().empty());
}

TEST_F(GameDataTest, HeroesOwnedPricesAndRevivals) {
    // Hero 0 counts as owned even when the store says otherwise.
    store()->setBoolForKey("heroType_0", false);
    store()->setBoolForKey("heroType_4", true);
    reopenStore();
    EXPECT_TRUE(data()->isHeroTypeHadBuy(0));
    EXPECT_TRUE(data()->isHeroTypeHadBuy(4));
    EXPECT_FALSE(data()->isHeroTypeHadBuy(7));
    EXPECT_EQ(data()->getHeroTypeVec(), (std::vector<int>{0, 4}));

    // Bought out of order, and hero 7 twice: the list must stay in ascending order without
    // duplicates. In {0, 2, 4, 7} hero 7 then has index 3, and hero 5, who is not owned, gives -1.
    data()->buyHeroType(7);
    data()->buyHeroType(2);
    data()->buyHeroType(7);
    EXPECT_TRUE(store()->getBoolForKey("heroType_7"));
    EXPECT_EQ(data()->getHeroTypeVec(), (std::vector<int>{0, 2, 4, 7}));
    EXPECT_EQ(data()->getHeroTypeIndex(7), 3);
    EXPECT_EQ(data()->getHeroTypeIndex(5), -1);
    // The purchases must still be there after a restart.
    reopenStore();
    EXPECT_EQ(data()->getHeroTypeVec(), (std::vector<int>{0, 2, 4, 7}));

    // Heroes are numbered 0 to 9, so 10 and -1 lie outside on either end; they get a price of
    // 10000000.
    const std::pair<int, int> prices[] = {{0, 0},    {1, 500},       {4, 1000},
                                          {9, 2000}, {10, 10000000}, {-1, 10000000}};
    for (const auto& [kind, price] : prices) {
        EXPECT_EQ(data()->getCoinByHeroType(kind), price) << kind;
    }

    // The price of the next revival depends on how many were used: 100 after none and 400 after
    // three.
    EXPECT_EQ(data()->getNextReviveStar(), 100);
    data()->setReviveNums(3);
    EXPECT_EQ(data()->getNextReviveStar(), 400);
}

}  // namespace
