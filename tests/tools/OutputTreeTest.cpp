/*
 * Checks that a cleanup over two output trees sharing one folder deletes only the file that
 * neither of them wrote or kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "OutputTree.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(OutputTree, ARunRemovesOnlyWhatNoTreeWroteOrKept) {
    tftest::TempFolder dir;
    const std::string out = dir.path() + "res/";
    dir.write("res/english/old.png", "stale");  // a picture the inputs no longer name
    dir.write("res/music/A4.mp3", "cached");    // kept by a cache, not rewritten
    dir.write("res/cai_1.png", "same");

    std::vector<assetgen::OutputTree> trees;
    trees.emplace_back(dir.path() + "assets/", out, 0);
    trees.emplace_back(dir.path() + "assets/", out, 0);
    ASSERT_TRUE(trees[0].write("cai_1.png", std::string("same")));
    // The "./" must drop out of the recorded path, or the file found as english/new.png would
    // count as stale.
    ASSERT_TRUE(trees[0].write("english/./new.png", std::string("fresh")));
    trees[1].keep("music/A4.mp3");

    // Both trees are needed here: the first accounts for the two pictures, the second for the song
    // alone.
    EXPECT_EQ(assetgen::OutputTree::removeStale(out, trees), 1u);
    EXPECT_FALSE(fs::exists(out + "english/old.png"));
    EXPECT_TRUE(fs::exists(out + "english/new.png"));
    EXPECT_TRUE(fs::exists(out + "music/A4.mp3"));
    EXPECT_TRUE(fs::exists(out + "cai_1.png"));
    EXPECT_EQ(assetgen::OutputTree::removeStale(out, trees), 0u);
}

}  // namespace
