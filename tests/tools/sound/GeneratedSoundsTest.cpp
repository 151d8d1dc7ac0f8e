// The effects of the real generated tree: each one decodes and is as long and as loud as its
// role needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DecodedSound.h"

namespace {

const std::string kRes = std::string(TILEFALL_TEST_RES_DIR) + "/";

tftest::DecodedSound load(const std::string& name) {
    std::ifstream in(kRes + name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0)
        return tftest::DecodedSound::fromMp3(bytes);
    return tftest::DecodedSound::fromWav(bytes);
}

TEST(GeneratedSoundsTest, EffectsDecodeWithLengthsThatFitTheirRole) {
    const struct {
        std::string name;
        double shortest, longest;  // seconds
    } effects[] = {
        {"music/Elise015.mp3", 0.1, 1.0},  // every button click
        {"music/error_piano.mp3", 0.5, 3.0}, {"music/error_piano1.mp3", 0.5, 3.0},
        {"music/newBest.mp3", 1.0, 5.0},     {"music/beep.mp3", 0.4, 2.0},
        {"music/timeout.wav", 0.5, 2.5},     {"music/teleport2.mp3", 0.2, 1.5},
        {"music/broken.mp3", 0.2, 2.0},      {"music/dalei.mp3", 1.5, 6.0},
        {"music/tileDrop.mp3", 0.1, 1.0},    {"music/hebing.wav", 0.05, 0.6},  // every merge
        {"music/addtime.wav", 0.3, 2.0},     {"music/timejia.wav", 0.2, 1.0},
        {"shootmoon/haha1.wav", 0.4, 2.5},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.name);
        const tftest::DecodedSound sound = load(e.name);
        ASSERT_TRUE(sound.ok);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_GE(sound.seconds(), e.shortest);
        EXPECT_LE(sound.seconds(), e.longest);
        EXPECT_GT(sound.peak(), 0.3f);
        EXPECT_LE(sound.peak(), 1.0f);
    }
    for (int hit = 1; hit <= 14; ++hit) {
        const tftest::DecodedSound sound = load("shootmoon/hit" + std::to_string(hit) + ".wav");
        ASSERT_TRUE(sound.ok) << hit;
        EXPECT_LE(sound.seconds(), 1.5) << hit;
        EXPECT_GT(sound.peak(), 0.3f) << hit;
    }
}

TEST(GeneratedSoundsTest, LoopingSongsLastWholeBarsAndRestIsSilent) {
    // At 120 beats a minute: sixteen and eight bars of four beats, with no seam to hear: the
    // step from the last sample back to the first is no bigger than steps inside the song.
    for (const auto& [name, seconds] :
         {std::pair<std::string, double>{"shootmoon/songPt1.wav", 32},
          std::pair<std::string, double>{"shootmoon/songPt2.wav", 16}}) {
        const tftest::DecodedSound sound = load(name);
        ASSERT_TRUE(sound.ok) << name;
        EXPECT_EQ(sound.samples.size(), size_t(seconds * sound.sampleRate)) << name;
        EXPECT_GT(sound.peak(), 0.3f) << name;
        float largestStep = 0;
        for (size_t i = 1; i < sound.samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(sound.samples[i] - sound.samples[i - 1]));
        EXPECT_LE(std::abs(sound.samples.back() - sound.samples.front()), largestStep) << name;
    }
    const tftest::DecodedSound rest = load("music/empty.mp3");
    ASSERT_TRUE(rest.ok);
    EXPECT_GT(rest.seconds(), 0.1);
    EXPECT_LT(rest.peak(), 0.001f);
}

}  // namespace
