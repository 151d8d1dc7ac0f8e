/*
 * Checks how the shared FileUtils object turns a bare file name into a path, and then into bytes,
 * text or property-list values. Each test writes its files into a temporary folder that the
 * fixture makes the resource root, then reads them back through the singleton, whose root and
 * search paths the fixture puts back afterwards. The decoding tests store bytes XORed and closed
 * by a trailer, register a function that undoes this, and check which extensions reach it and with
 * what key.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "support/TempFolder.h"

namespace {

constexpr int kKey = 418263;  // low byte 0xD7
const std::string kTrailer = "dataencrypto";

// The game's rule: bytes XORed with the key's low byte, then the 12-byte trailer.
void trailerDecode(const std::string&, unsigned char* bytes, uint32_t& count, int key) {
    // Without this guard the pointer below would start before the buffer for a short file: the 6
    // bytes of short.png would give an offset of -6.
    if (count < kTrailer.size()) return;
    if (std::memcmp(bytes + count - kTrailer.size(), kTrailer.data(), kTrailer.size()) != 0) return;
    // Shortening the count first keeps the loop off the trailer, and the caller sees the new
    // length through the reference. A file that is only a trailer ends at 0 and the loop does
    // nothing.
    count -= static_cast<uint32_t>(kTrailer.size());
    for (uint32_t i = 0; i < count; ++i) bytes[i] ^= static_cast<unsigned char>(key & 0xff);
}

std::string encoded(const std::string& plain) {
    std::string out = plain;
    for (char& c : out) c = static_cast<char>(c ^ (kKey & 0xff));
    return out + kTrailer;
}

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_savedRoot = files()->getDefaultResourceRootPath();
        m_savedPaths = files()->getSearchPaths();
        files()->setDefaultResourceRootPath(m_root.path());
    }
    void TearDown() override {
        // The tests' lambdas hold references to locals of the test body, which are gone by now, so
        // the function must be dropped before anything reads a file again.
        files()->setDataDecodeFun(nullptr);
        files()->setDefaultResourceRootPath(m_savedRoot);
        files()->setSearchPaths(m_savedPaths);
    }
    static tf::FileUtils* files() { return tf::FileUtils::getInstance(); }
    std::string text(const std::string& name) const { return files()->getStringFromFile(name); }

    tftest::TempFolder m_root;
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderWithTheLanguageFolderAfterTheRoot) {
    m_root.write("both.txt", "root");
    m_root.write("english/both.txt", "english");
    m_root.write("english/title.txt", "english title");
    m_root.write("spanish/only.txt", "spanish");
    files()->addSearchPath("english");

    EXPECT_EQ(text("both.txt"), "root");
    EXPECT_EQ(text("title.txt"), "english title");
    // The other language's folder is not searched by bare name, only by its path.
    EXPECT_FALSE(files()->isFileExist("only.txt"));
    EXPECT_EQ(files()->fullPathForFilename("only.txt"), "");
    EXPECT_EQ(text("spanish/only.txt"), "spanish");

    files()->addSearchPath("english", true);  // already there: not added twice
    EXPECT_EQ(files()->getSearchPaths().size(), 2u);
    // Replacing the list reverses the order, so both.txt now comes from the language folder. The
    // relative entry is kept as a full path with a closing slash.
    files()->setSearchPaths({"english", m_root.path()});
    EXPECT_EQ(text("both.txt"), "english");
    EXPECT_EQ(files()->getSearchPaths().front(), m_root.path() + "english/");
}

TEST_F(FileUtilsTest, FullPathsAndMissingFiles) {
    const std::string absolute = m_root.write("sub/a.txt", "a");
    EXPECT_EQ(files()->fullPathForFilename("sub/a.txt"), absolute);
    EXPECT_EQ(files()->fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files()->fullPathForFilename(m_root.path() + "nothing.txt"), "");
    EXPECT_FALSE(files()->isFileExist("sub"));  // a folder is not a file
    EXPECT_FALSE(files()->isFileExist(""));
    EXPECT_TRUE(files()->getDataFromFile("nothing.txt").empty());
}

TEST_F(FileUtilsTest, FirstAbsoluteSearchPathIsTheRootWhenNoneWasSet) {
    m_root.write("english/t.txt", "t");
    files()->setDefaultResourceRootPath("");
    // t.txt is written only under english/, so it is found only if the relative path added next is
    // joined to this absolute one.
    files()->setSearchPaths({m_root.path()});
    files()->addSearchPath("english");
    EXPECT_EQ(text("t.txt"), "t");
}

TEST_F(FileUtilsTest, DecodeHookAppliesByExactExtensionOnly) {
    struct Case {
        const char* name;
        std::string stored;
        std::string delivered;
    };
    const std::string picture = "\x89PNG picture bytes";
    // plain.png lacks the trailer and short.png is too short for one, so both come back as stored;
    // sheet.plist, the last two and the upper-case extension stay encoded because their extensions
    // are not enabled.
    const std::vector<Case> cases = {
        {"enc.png", encoded(picture), picture},
        {"plain.png", picture, picture},
        {"enc.jpg", encoded("jpeg"), "jpeg"},
        {"upper.PNG", encoded(picture), encoded(picture)},
        {"sheet.plist", encoded("<plist/>"), encoded("<plist/>")},
        {"short.png", "dataen", "dataen"},
        {"only-trailer.png", kTrailer, ""},
        {"empty.png", "", ""},
        {"noextension", encoded("x"), encoded("x")},
        {"dot.", encoded("x"), encoded("x")},
    };
    for (const Case& c : cases) m_root.write(c.name, c.stored);

    std::vector<std::string> seenPaths;
    files()->setDataDecodeFun(
        [&](const std::string& path, unsigned char* bytes, uint32_t& count, int key) {
            seenPaths.push_back(path);
            trailerDecode(path, bytes, count, key);
        });
    files()->setEnableDataCrypto("png", kKey);
    files()->setEnableDataCrypto("jpg", kKey);

    for (const Case& c : cases) {
        const std::vector<unsigned char> data = files()->getDataFromFile(c.name);
        EXPECT_EQ(std::string(data.begin(), data.end()), c.delivered) << c.name;
    }
    EXPECT_EQ(text("enc.png"), picture);
    // Only the enabled extensions reach the function, with the full path.
    for (const std::string& path : seenPaths) {
        // With no dot at all, rfind gives npos and adding 1 wraps to 0, so the whole path would be
        // taken and fail the check.
        const std::string extension = path.substr(path.rfind('.') + 1);
        EXPECT_TRUE(extension == "png" || extension == "jpg") << path;
        EXPECT_EQ(path.rfind(m_root.path(), 0), 0u) << path;
    }
}

TEST_F(FileUtilsTest, DecodeHookUsesTheKeyOfTheExtensionAndNeedsAFunction) {
    m_root.write("a.png", encoded("plain"));
    files()->setEnableDataCrypto("png", kKey);
    EXPECT_EQ(text("a.png"), encoded("plain"));  // no function registered yet

    int seenKey = 0;
    files()->setDataDecodeFun([&](const std::string&, unsigned char*, uint32_t& count, int key) {
        seenKey = key;
        count += 100;  // a misbehaving hook must not make the buffer grow
    });
    files()->setEnableDataCrypto("png", 77);
    // The stored file is 5 + 12 = 17 bytes and the hook reports 117; the text must still be the 17
    // bytes.
    EXPECT_EQ(text("a.png"), encoded("plain"));
    EXPECT_EQ(seenKey, 77);
}

TEST_F(FileUtilsTest, PropertyListsAreReadThroughTheSearchPaths) {
    m_root.write("english/strings.plist",
                 "<plist version=\"1.0\"><dict><key>title</key><string>Hi</string></dict></plist>");
    m_root.write("list.plist",
                 "<plist><array><integer>1</integer><integer>2</integer></array>"
                 "</plist>");
    files()->addSearchPath("english");
    EXPECT_EQ(files()->getValueMapFromFile("strings.plist").at("title").asString(), "Hi");
    EXPECT_EQ(files()->getValueVectorFromFile("list.plist").size(), 2u);
    // A wrong root kind and a missing file both read as an empty map, so a caller cannot tell them
    // apart.
    EXPECT_TRUE(files()->getValueMapFromFile("list.plist").empty());
    EXPECT_TRUE(files()->getValueMapFromFile("missing.plist").empty());
}

}  // namespace
