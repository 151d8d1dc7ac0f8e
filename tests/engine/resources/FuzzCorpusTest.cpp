/*
 * Feeds stored fuzzing inputs back to the parsers for property lists, bitmap fonts, song lists,
 * string tables, block colours, scripts, packed pictures and MIDI files. One helper returns the
 * files of a corpus folder as name and bytes, and each test runs them through its parser, checking
 * properties that must hold for any input instead of exact results. Loaders that open files by
 * name get the bytes through a temporary resource root. In some tests the first byte is not parsed
 * but chooses a file, a split point or a key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/ScriptReader.h"
#include "app/songs/MelodySteps.h"
#include "app/songs/MidiReader.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/startup/DataDecode.h"
#include "support/TempFolder.h"

namespace tf {
namespace {

// Inputs kept from fuzzing the parsers (tests/corpus/<fuzz target>/): each must parse or be
// rejected cleanly, which the sanitizer build checks byte by byte.
std::vector<std::pair<std::string, std::string>> corpus(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> files;
    const std::filesystem::path folder =
        std::filesystem::path(TILEFALL_SOURCE_DIR) / "tests" / "corpus" / target;
    // With an error code the iterator does not throw on a missing folder but starts at its end;
    // the check after the loop then fails the test, which would otherwise pass without reading one
    // input.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files.emplace_back(entry.path().filename().string(), bytes.str());
    }
    EXPECT_FALSE(files.empty()) << "no corpus in " << folder;
    return files;
}

TEST(FuzzCorpus, PropertyListInputsParseOrAreRejected) {
    for (const auto& [name, bytes] : corpus("PlistReaderFuzz")) {
        SCOPED_TRACE(name);
        Value root = PlistReader::parse(bytes.data(), bytes.size(), name);
        ValueMap map = PlistReader::parseMap(bytes.data(), bytes.size(), name);
        ValueVector vector = PlistReader::parseVector(bytes.data(), bytes.size(), name);
        // The kinds agree: a map root comes back as the map, never as a vector.
        EXPECT_EQ(!map.empty(), root.getType() == Value::Type::Map && !root.asValueMap().empty());
        // An empty array and a rejected document both give an empty vector, which is why the root
        // must also be non-empty for the two sides to agree.
        EXPECT_EQ(!vector.empty(),
                  root.getType() == Value::Type::Vector && !root.asValueVector().empty());
    }
}

TEST(FuzzCorpus, BitmapFontInputsKeepOnlyValidLines) {
    for (const auto& [name, bytes] : corpus("BMFontFuzz")) {
        SCOPED_TRACE(name);
        RefPtr<BMFontConfiguration> font = BMFontConfiguration::createWithString(bytes, name);
        if (!font) continue;
        EXPECT_FALSE(font->getPageFile().empty());
        EXPECT_GE(font->getLineHeight(), 0.f);
        // A step of 97 samples the code points up to 0x10FFFF in 11486 lookups instead of 1114112.
        for (uint32_t id = 0; id < 0x110000; id += 97) {
            if (const auto* glyph = font->getGlyph(id)) {
                EXPECT_GE(glyph->rect.size.width, 0.f);
                EXPECT_LE(glyph->rect.getMaxX(), float(2 << 16));
            }
        }
    }
    AutoreleasePool::getInstance().drain();
}

// The loaders that read named files get a folder of their own as the resource root, the way
// the fuzz targets give it to them; the root of before comes back afterwards.
class CorpusFolder {
  public:
    // Members are set up before the body runs, so the old root is saved and the folder exists when
    // the root is switched.
    CorpusFolder() : m_root(FileUtils::getInstance()->getDefaultResourceRootPath()) {
        FileUtils::getInstance()->setDefaultResourceRootPath(m_folder.path());
    }
    // The body runs before the members go, so the root no longer names the folder when m_folder is
    // destroyed.
    ~CorpusFolder() { FileUtils::getInstance()->setDefaultResourceRootPath(m_root); }
    void write(const std::string& name, const std::string& bytes) const {
        m_folder.write(name, bytes);
    }

  private:
    std::string m_root;
    tftest::TempFolder m_folder;
};

const char* const kGoodNotes =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>1</key><string>c4</string>"
    "</dict></plist>";
const char* const kGoodList =
    "<?xml version=\"1.0\"?><music><item id=\"a\" filename=\"config/a.plist\"/></music>";

TEST(FuzzCorpus, SongListsAndNoteDictionariesKeepWhatTheyCanRead) {
    for (const auto& [name, bytes] : corpus("MusicListFuzz")) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.empty());
        // The first byte says which file the rest is: even the list, odd the notes of song a.
        const bool list = static_cast<unsigned char>(bytes[0]) % 2 == 0;
        CorpusFolder folder;
        folder.write("config/musicList.xml", list ? bytes.substr(1) : kGoodList);
        folder.write("config/a.plist", list ? kGoodNotes : bytes.substr(1));
        // A second song file, so that a list naming config/b.plist also finds valid notes.
        folder.write("config/b.plist", kGoodNotes);
        CMusicManager music;
        std::set<std::string> ids;
        for (const std::string& id : music.getAllMusicInfos()) {
            EXPECT_FALSE(id.empty());
            EXPECT_TRUE(ids.insert(id).second) << "listed once: " << id;
            for (const std::string& key : music.getMusicKeys(id)) EXPECT_FALSE(key.empty());
        }
        EXPECT_TRUE(music.getMusicKeys("no such song").empty());
    }
}

TEST(FuzzCorpus, StringTablesGiveTheKeyForEveryTextTheyLack) {
    for (const auto& [name, bytes] : corpus("StringTableFuzz")) {
        SCOPED_TRACE(name);
        CorpusFolder folder;
        folder.write("config/strMap.xml", bytes);
        CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
        table->loadString();
        EXPECT_EQ((*table)["no such key"], "no such key");
    }
    // The table is a singleton that outlives the test; this last load runs with an empty folder as
    // the root instead of the last input.
    CorpusFolder none;
    CSingleton<CStrinCfg>::getInstance()->loadString();
}

TEST(FuzzCorpus, ColourListsKeepOnlyCompleteColours) {
    for (const auto& [name, bytes] : corpus("ColorListFuzz")) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.empty());
        // The first byte says where the top list ends and the bottom list begins.
        const size_t split = 1 + (bytes.size() - 1) * static_cast<unsigned char>(bytes[0]) / 255;
        CorpusFolder folder;
        // The split scales the first byte to a position from 1 to the size. With 11 bytes and a
        // first byte of 51 it is 1 + 10 * 51 / 255 = 3: bytes 1 and 2 are the top list, 3 to 10
        // the bottom one. At 255 the split equals the size and the bottom list is empty.
        folder.write("colorTop.xml", bytes.substr(1, split - 1));
        folder.write("colorBottom.xml", bytes.substr(split));
        CGameBlockColorConfig* colours = CSingleton<CGameBlockColorConfig>::getInstance();
        colours->load();
        // For 95 bytes this allows at most 9 colours over both lists together.
        EXPECT_LE(colours->getTopColors().size() + colours->getBottomColors().size(),
                  bytes.size() / 10)
            << "every colour needs an item with three channels";
    }
    CorpusFolder none;
    CSingleton<CGameBlockColorConfig>::getInstance()->load();
}

TEST(FuzzCorpus, ScriptsGiveACommandOrOneErrorPerLineAndEnd) {
    for (const auto& [name, bytes] : corpus("ScriptReaderFuzz")) {
        SCOPED_TRACE(name);
        std::istringstream input(bytes);
        app::ScriptReader reader(input);
        app::ScriptCommand command;
        std::string error;
        size_t calls = 0;
        app::ScriptReader::Status status;
        while ((status = reader.next(command, error)) != app::ScriptReader::Status::End) {
            if (status == app::ScriptReader::Status::Error) {
                EXPECT_EQ(error.rfind("script line ", 0), 0u) << error;
            }
            // At most one result per input byte may come before End, so an empty input must end on
            // the first call; the assertion also breaks an endless loop.
            ASSERT_LE(++calls, bytes.size()) << "the reader must come to the end";
        }
    }
}

TEST(FuzzCorpus, PackedPicturesDecodeInPlaceAndOthersStayAsTheyAre) {
    for (const auto& [name, bytes] : corpus("DataDecodeFuzz")) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.empty());
        // The first byte is the key; the rest the file.
        std::vector<unsigned char> file(bytes.begin() + 1, bytes.end());
        const std::vector<unsigned char> before = file;
        uint32_t count = static_cast<uint32_t>(file.size());
        zok_DataDecodeFun("corpus.png", file.data(), count, static_cast<unsigned char>(bytes[0]));
        // The length is tested on the file without its key byte, so that byte is never taken for
        // part of a trailer. The test also keeps the subtraction from wrapping.
        const bool packed =
            file.size() >= 12 && bytes.compare(bytes.size() - 12, 12, "dataencrypto") == 0;
        if (packed) {
            // Only the count shrinks; the vector keeps its size, since the decoder gets no more
            // than a pointer to its data.
            EXPECT_EQ(count, file.size() - 12);
        } else {
            EXPECT_EQ(count, file.size());
            EXPECT_EQ(file, before);
        }
    }
}

TEST(FuzzCorpus, MidiFilesBecomeSongsOrAreRefusedWithAReason) {
    for (const auto& [name, bytes] : corpus("MidiImportFuzz")) {
        SCOPED_TRACE(name);
        app::MidiScore score;
        std::string error;
        if (!app::MidiReader::read(std::vector<uint8_t>(bytes.begin(), bytes.end()), score,
                                   error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        std::vector<app::SongStep> steps;
        if (!app::MelodySteps::make(score, 0, steps, error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        for (const app::SongStep& step : steps) {
            EXPECT_LE(step.notes.size(), app::MelodySteps::kMaxChordNotes);
            // A step without notes passes; otherwise both ends of the 88-key range are allowed.
            for (int key : step.notes) EXPECT_TRUE(key >= 21 && key <= 108) << key;
        }
    }
}

}  // namespace
}  // namespace tf
