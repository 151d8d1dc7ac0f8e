// Sounds are rendered again exactly when what they are made from changed.
#include <gtest/gtest.h>

#include <filesystem>

#include "OutputTree.h"
#include "sound/RenderCache.h"
#include "support/TempFolder.h"

namespace {

TEST(RenderCacheTest, RemembersRecipesAcrossRunsAndNoticesChanges) {
    tftest::TempFolder folder;
    const std::string out = folder.path() + "res";
    {
        assetgen::OutputTree tree(folder.path() + "assets", out, 0);
        assetgen::RenderCache cache(tree, "sounds.list");
        EXPECT_FALSE(cache.fresh("music/C4.mp3", "piano C4"));
        ASSERT_TRUE(tree.write("music/C4.mp3", std::string("bytes")));
        cache.record("music/C4.mp3", "piano C4");
        cache.record("music/D4.mp3", "piano D4");  // recorded, but its file is gone
        ASSERT_TRUE(cache.save());
    }
    // The list is kept beside the tree, never inside what the game loads.
    EXPECT_FALSE(std::filesystem::exists(out + "/sounds.list"));

    assetgen::OutputTree tree(folder.path() + "assets", out + "/", 0);
    assetgen::RenderCache cache(tree, "sounds.list");
    EXPECT_TRUE(cache.fresh("music/C4.mp3", "piano C4"));
    EXPECT_EQ(tree.filesUnchanged(), 1u);
    EXPECT_FALSE(cache.fresh("music/C4.mp3", "piano C4 louder"));
    EXPECT_FALSE(cache.fresh("music/D4.mp3", "piano D4"));
    EXPECT_FALSE(cache.fresh("music/E4.mp3", "piano E4"));
}

TEST(RenderCacheTest, DamagedListOnlyMeansRenderingAgain) {
    tftest::TempFolder folder;
    folder.write("res.cache/sounds.list", "garbage\n\x01\x02 only-one-word");
    folder.write("res/music/C4.mp3", "bytes");
    assetgen::OutputTree tree(folder.path() + "assets", folder.path() + "res", 0);
    assetgen::RenderCache cache(tree, "sounds.list");
    EXPECT_FALSE(cache.fresh("music/C4.mp3", "piano C4"));
}

}  // namespace
