/*
 * Runs the picture generator over a small assets folder built in a temporary place, then examines
 * the files it leaves. writeAssets lays down valid input, generate runs the generator on it, and
 * tree reads the result back for comparison by name and content. Tests that need a failure add one
 * bad file to the valid set. The last test works on PictureCatalog alone, for song row names and
 * quoting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "Generators.h"
#include "OutputTree.h"
#include "pictures/PictureCatalog.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using assetgen::PictureCatalog;

// Binary mode keeps the bytes as they are on disk, so comparisons are exact. A file that cannot be
// opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under `root` with its bytes, by relative path.
std::map<std::string, std::string> tree(const std::string& root) {
    // Relative keys let trees written to different folders compare equal.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = readFile(entry.path());
    }
    return files;
}

// A small assets folder that uses every kind of entry the generator knows.
void writeAssets(const tftest::TempFolder& f) {
    // The one text differs between the languages, so word.png, which draws @hello, has to come out
    // once for each.
    f.write("assets/texts/english.txt", "hello = Hello\n");
    f.write("assets/texts/spanish.txt", "hello = Hola\n");
    // The parts depend on each other: songrows draws each title with the row macro, the words
    // sheet collects those rows through bk_t_*.png, and the particle file below takes dot.png as
    // its texture.
    f.write("assets/pictures/a.txt",
            "color sky #3d8bfd\ncolor white #ffffff\n"
            "icon plus | rrect 40 14 20 72 5 $ ; rrect 14 40 72 20 5 $\n"
            "def row | text $1 50% 50% 20 sky b w=90%\n"
            "tile.png 20x30 | fill sky\n"
            "word.png 80x30 | text @hello 50% 50% 20 sky b\n"
            "dot.png 8x8 | circle 50% 50% 48% white\n"
            "songrows 200x30 row\n"
            "sheet tiles.plist | tile.png\n"
            "sheet words.plist | tile.png word.png bk_t_*.png\n"
            "charmap digits.png 10 14 0 10 sky\n"
            "font fonts/f.fnt 16 sky\n");
    f.write("assets/particles/fx.txt", "[fx.plist]\ntexture = dot.png\nmaxParticles = 10\n");
    // Two songs give two rows, bk_t_57.png and bk_t_58.png. The quotes in this title also exercise
    // the quoting of macro arguments.
    f.write("assets/songs/01-one.txt",
            "english Twinkle \"Star\"\nchinese 一\nsection A C4 D4 E4\norder A\n");
    f.write("assets/songs/02-two.txt", "english Second\nchinese 二\nsection A C4 D4\norder A\n");
}

// Each call builds a fresh OutputTree with the same number, so two runs differ only in their
// output folder. The names are appended directly, which relies on path() ending in a separator.
bool generate(const tftest::TempFolder& f, const std::string& out) {
    assetgen::OutputTree t(f.path() + "assets", f.path() + out, 418263);
    return assetgen::generatePictures(t);
}

TEST(PictureGenerator, WritesEveryKindOfResourceAndTheSameBytesEveryTime) {
    tftest::TempFolder f;
    writeAssets(f);
    ASSERT_TRUE(generate(f, "one/res"));
    ASSERT_TRUE(generate(f, "two/res"));
    const auto one = tree(f.path() + "one/res");
    // Compares the set of names as well as the bytes, so an extra or missing file fails too.
    EXPECT_EQ(one, tree(f.path() + "two/res"));
    for (const char* name :
         {"tile.png", "english/word.png", "spanish/word.png", "tiles.plist", "tiles.png",
          "english/words.plist", "spanish/words.png", "digits.png", "fonts/f.fnt", "fonts/f.png",
          "fx.plist", "dot.png", "fonts/jianti.ttf", "bk_t_57.png", "bk_t_58.png"}) {
        EXPECT_EQ(one.count(name), 1u) << name;
    }
    // The worded picture differs between languages; the sheet without words is written once.
    EXPECT_NE(one.at("english/word.png"), one.at("spanish/word.png"));
    // A sheet with no worded picture belongs at the root only, not in a language folder.
    EXPECT_EQ(one.count("english/tiles.plist"), 0u);
    // The song rows are frames of the sheet that asks for them.
    EXPECT_NE(one.at("english/words.plist").find("<key>bk_t_58.png</key>"), std::string::npos);
    // The contact sheet lands beside res, not in it, so it is looked up on disk instead of in the
    // map.
    EXPECT_TRUE(fs::exists(f.path() + "one/contact-sheet-english-1.png"));
}

TEST(PictureGenerator, UnchangedInputRewritesNothing) {
    tftest::TempFolder f;
    writeAssets(f);
    ASSERT_TRUE(generate(f, "res"));
    const auto stamp = fs::last_write_time(f.path() + "res/tiles.png");
    // Built by hand instead of through generate because the test needs the tree's count of written
    // files afterwards. The timestamp then confirms that count from the disk.
    assetgen::OutputTree again(f.path() + "assets", f.path() + "res", 418263);
    ASSERT_TRUE(assetgen::generatePictures(again));
    EXPECT_EQ(again.filesWritten(), 0u);
    EXPECT_EQ(fs::last_write_time(f.path() + "res/tiles.png"), stamp);
}

TEST(PictureGenerator, BrokenInputFails) {
    // Since the rest of the assets are valid, each failure must come from the added file: an
    // undefined macro, a pattern that matches no picture, a texture nobody draws, a worded
    // texture, a bad note, and a name the first song's row already has.
    const std::pair<const char*, const char*> broken[] = {
        {"assets/pictures/b.txt", "x.png 10x10 | use nosuchmacro\n"},
        {"assets/pictures/b.txt", "sheet empty.plist | nothing_*.png\n"},
        {"assets/particles/more.txt", "[y.plist]\ntexture = missing.png\n"},
        {"assets/particles/more.txt", "[y.plist]\ntexture = word.png\n"},  // carries words
        {"assets/songs/03-bad.txt", "english Bad\nchinese 坏\nsection A Q9\norder A\n"},
        {"assets/pictures/b.txt", "bk_t_57.png 10x10 | fill sky\n"},  // clashes with a row
    };
    for (const auto& [file, content] : broken) {
        tftest::TempFolder f;
        writeAssets(f);
        f.write(file, content);
        EXPECT_FALSE(generate(f, "res")) << file << ": " << content;
    }
}

TEST(PictureCatalog, SongRowsFollowTheSongListsNaming) {
    // The number runs from 57 at index 0 to 72 at index 15; after that it stays at 72 with a
    // suffix of index - 15, so index 16 gives _1 and index 24 gives _9.
    const std::pair<size_t, const char*> rows[] = {
        {0, "bk_t_57.png"}, {15, "bk_t_72.png"}, {16, "bk_t_72_1.png"}, {24, "bk_t_72_9.png"}};
    for (const auto& [index, name] : rows) EXPECT_EQ(PictureCatalog::songRowName(index), name);

    PictureCatalog catalog;
    std::string error;
    EXPECT_FALSE(catalog.addSongRows({"A"}, error));  // no "songrows" line
    ASSERT_TRUE(catalog.parse("songrows 100x20 row\n", "rows.txt", error)) << error;
    // Quotes, semicolons and $1 have a meaning in picture operations, so a raw title could end its
    // argument early or add operations.
    ASSERT_TRUE(catalog.addSongRows({"Say \"hi\"; $1 {x}"}, error)) << error;
    const PictureCatalog::Picture* p = catalog.find("bk_t_57.png");
    ASSERT_NE(p, nullptr);
    // The title stays one quoted argument whatever it holds.
    EXPECT_EQ(p->ops, "use row \"Say hi 1 x\" 1");
    // In turn: a size without a height, a zero width, and no macro name.
    for (const char* bad : {"songrows 100 row\n", "songrows 0x20 row\n", "songrows 10x10\n"}) {
        PictureCatalog c;
        EXPECT_FALSE(c.parse(bad, "rows.txt", error)) << bad;
    }
}

}  // namespace
