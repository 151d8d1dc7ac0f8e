#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/BMFontConfiguration.h"
#include "engine/resources/PlistReader.h"

namespace tf {
namespace {

// Inputs kept from fuzzing the parsers (tests/corpus/<fuzz target>/): each must parse or be
// rejected cleanly, which the sanitizer build checks byte by byte.
std::vector<std::pair<std::string, std::string>> corpus(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> files;
    const std::filesystem::path folder =
        std::filesystem::path(TILEFALL_SOURCE_DIR) / "tests" / "corpus" / target;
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
        for (uint32_t id = 0; id < 0x110000; id += 97) {
            if (const auto* glyph = font->getGlyph(id)) {
                EXPECT_GE(glyph->rect.size.width, 0.f);
                EXPECT_LE(glyph->rect.getMaxX(), float(2 << 16));
            }
        }
    }
    AutoreleasePool::getInstance().drain();
}

}  // namespace
}  // namespace tf
