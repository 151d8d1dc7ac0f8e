#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/CGameKeys.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"

namespace {

const CModeTable* table() {
    return CSingleton<CModeTable>::getInstance();
}

struct Start {
    int mode;
    int sub;
};

void PrintTo(const Start& start, std::ostream* out) {
    *out << "mode " << start.mode << ", sub-mode " << start.sub;
}

// Every sub-mode of every row that is built: a row added to the table is covered here at once.
std::vector<Start> everyBuiltStart() {
    std::vector<Start> starts;
    for (const auto& [mode, row] : table()->rows()) {
        if (!row.isBuilt()) continue;
        for (int sub = 0; sub < std::max(1, row.subModeCount()); ++sub)
            starts.push_back({mode, sub});
    }
    return starts;
}

std::string playCounter(int mode) {
    char key[32];
    std::snprintf(key, sizeof key, "playMode_%02d", mode);
    return key;
}

class EveryBuiltMode : public ModeTest, public ::testing::WithParamInterface<Start> {};

// The real scene, started as the mode selection starts it: it is the class the row names, it
// comes on screen, and it counts one play of its own mode number.
TEST_P(EveryBuiltMode, StartsTheSceneItsRowNamesAndCountsAPlayOfItsMode) {
    const auto [mode, sub] = GetParam();
    const CModeTable::Row& row = *table()->find(mode);
    const int playsBefore = GameData::getInstance()->getPlayTimes(playCounter(mode));

    tf::Scene* scene = CSingleton<CModeTable>::getInstance()->start(mode, sub);
    ASSERT_NE(scene, nullptr) << "mode " << mode << " sub-mode " << sub << " did not start";
    frames(3);
    // A game in a plain scene of its own (the physics games) is the one layer in it beside
    // the keys every game gets.
    std::vector<tf::Node*> layers;
    for (tf::Node* child : scene->getChildren()) {
        if (child->getName() != CGameKeys::kName) layers.push_back(child);
    }
    const std::string type = scene->getTypeName() == "Scene" && layers.size() == 1
                                 ? layers.front()->getTypeName()
                                 : scene->getTypeName();
    EXPECT_EQ(type, row.sceneOf(sub));
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes(playCounter(mode)), playsBefore + 1);
    if (sub < row.subModeCount() && !row.subModes[sub].storedKey.empty()) {
        EXPECT_EQ(tf::UserDefault::getInstance()->getIntegerForKey(
                      row.subModes[sub].storedKey.c_str(), -1),
                  row.subModes[sub].storedValue);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryBuiltMode, ::testing::ValuesIn(everyBuiltStart()),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             const CModeTable::Row& row = *table()->find(info.param.mode);
                             return std::to_string(info.param.mode) + "_" +
                                    std::to_string(info.param.sub) + "_" +
                                    row.sceneOf(info.param.sub);
                         });

class ModeWithPictures : public EveryBuiltMode {
  protected:
    void SetUp() override {
        EveryBuiltMode::SetUp();
        // The sheets the menu adds as the game starts.
        for (const char* sheet : {"blocks.plist", "platform.plist"})
            tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
};

// A row lists every picture its game shows: once they are in, the frames that make the game
// and show it decode none of their own.
TEST_P(ModeWithPictures, TheFramesThatMakeItDecodeNoPicture) {
    const auto [mode, sub] = GetParam();
    CModeTable* modes = CSingleton<CModeTable>::getInstance();
    bool ready = false;
    modes->prepare(mode, [&] { ready = true; });
    frames(2);
    ASSERT_TRUE(ready) << "the pictures did not arrive in the frame after the request's";
    tf::TextureCache* textures = tf::TextureCache::getInstance();
    const size_t before = textures->getTextureCount();
    ASSERT_NE(modes->start(mode, sub), nullptr);
    frames(20);
    EXPECT_EQ(textures->getTextureCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ModeWithPictures, ::testing::ValuesIn(everyBuiltStart()),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             return std::to_string(info.param.mode) + "_" +
                                    std::to_string(info.param.sub);
                         });

// The mode numbers run without a gap, and every number the selection and the result screen can
// draw has its pictures and its event.
TEST(CatalogueRows, EveryModeNumberHasATileAResultTitleAndAnEvent) {
    ASSERT_GT(table()->modeCount(), 0);
    for (int mode = 0; mode < table()->modeCount(); ++mode) {
        const CModeTable::Row* row = table()->find(mode);
        ASSERT_TRUE(row) << "mode " << mode << " has no row";
        EXPECT_EQ(row->mode, mode);
        EXPECT_FALSE(row->tileImage.empty()) << mode;
        EXPECT_FALSE(row->resultTitle.empty()) << mode;
        EXPECT_FALSE(row->event.empty()) << mode;
        EXPECT_FALSE(row->scene.empty()) << mode;
    }
    // The hot dialog has six places.
    EXPECT_EQ(table()->hotModes().size(), 6u);
}

// A pop-up is the only way to choose a sub-mode by hand: each of its buttons starts a sub-mode
// of its own row, and every sub-mode has a button.
TEST(CatalogueRows, EveryPopUpButtonStartsADifferentSubModeOfItsRow) {
    for (const auto& [mode, row] : table()->rows()) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        if (!row.popUp) {
            EXPECT_LE(row.subModeCount(), 1) << "sub-modes no one can choose";
            continue;
        }
        std::set<int> started;
        for (const CModeTable::PopUp::Button& button : row.popUp->buttons) {
            EXPECT_FALSE(button.image.empty());
            EXPECT_GE(button.sub, 0);
            EXPECT_LT(button.sub, row.subModeCount());
            started.insert(button.sub);
        }
        EXPECT_EQ(started.size(), static_cast<size_t>(row.subModeCount()));
        EXPECT_EQ(row.popUp->buttons.size(), started.size());
        for (const CModeTable::SubMode& sub : row.subModes) {
            EXPECT_FALSE(sub.name.empty());
            EXPECT_FALSE(sub.resultImage.empty()) << sub.name;
        }
    }
}

}  // namespace
