// Effect recipes: a typo in a recipe is an error, never a silently different sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound/EffectSynth.h"
#include "sound/FluidRenderer.h"

namespace {

using assetgen::EffectSpec;
using assetgen::EffectSynth;
using assetgen::FluidRenderer;

// Stops at the first stage that fails and leaves that stage's message in error; the samples count
// only when it returns true.
bool render(const std::string& recipe, std::vector<float>& samples, std::string& error) {
    FluidRenderer midi;  // only midi layers need its sound font
    // A plain text search, so broken midi recipes load the sound font too. If the font were
    // missing, their cases would see its message instead of the expected one.
    if (recipe.find("midi") != std::string::npos && !midi.load(error)) return false;
    EffectSynth synth(midi);
    EffectSpec spec;
    return EffectSynth::parse(recipe, spec, error) && synth.render(spec, samples, error);
}

// The end is capped at the last sample, and an empty range gives 0.
float peakOf(const std::vector<float>& samples, size_t from, size_t to) {
    float loudest = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        loudest = std::max(loudest, std::abs(samples[i]));
    return loudest;
}

TEST(EffectSynthTest, BrokenRecipesAreRejected) {
    const struct {
        const char* recipe;
        const char* message;
    } cases[] = {
        {"music/a.mp3", "expected 'file [options] | layer ...'"},
        {"music/a.mp3 | ", "empty layer"},
        {"music/a.mp3 | hum freq=440", "unknown layer kind 'hum'"},
        {"music/a.mp3 | tone freqq=440 dur=0.1", "freqq"},
        {"music/a.mp3 | tone freq=high dur=0.1", "freq"},
        {"music/a.mp3 peek=0.5 | tone freq=440 dur=0.1", "peek"},
        {"music/a.mp3 | tone freq=440 dur", "dur"},
        {"music/a.mp3 | midi notes=H4:1", "bad note 'H4'"},
        {"music/a.mp3 | midi program=0", "midi layer without notes"},
    };
    for (const auto& c : cases) {
        std::vector<float> samples;
        std::string error;
        EXPECT_FALSE(render(c.recipe, samples, error)) << c.recipe;
        // Looks for the message anywhere in the error, so each case pins down only the part that
        // names the mistake.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.recipe << ": " << error;
    }
}

TEST(EffectSynthTest, LayersMixAtTheirDelaysAndTheMixMeetsItsPeak) {
    std::vector<float> samples;
    std::string error;
    ASSERT_TRUE(
        render("music/a.wav peak=0.6 | tone freq=440 dur=0.5 | "
               "tone freq=880 dur=0.25 delay=1.0 gain=0.5",
               samples, error))
        << error;
    const size_t rate = FluidRenderer::kSampleRate;
    // The second tone starts at 1.0 s and lasts 0.25 s, so the mix ends at 1.25 s, five quarters
    // of the rate.
    EXPECT_EQ(samples.size(), rate * 5 / 4);
    EXPECT_NEAR(peakOf(samples, 0, samples.size()), 0.6, 0.01);
    // Listens from 0.55 to 0.95 s, a little inside the pause between 0.5 and 1.0 s. In the next
    // check, half of the 0.6 peak leaves 0.3.
    EXPECT_NEAR(peakOf(samples, rate * 11 / 20, rate * 19 / 20), 0.0, 1e-6);  // the gap
    EXPECT_NEAR(peakOf(samples, rate, rate * 9 / 8), 0.3, 0.02);              // half gain
}

TEST(EffectSynthTest, LoopsAreExactlyTheirLengthWithTheTailFoldedOntoTheStart) {
    std::vector<float> samples;
    std::string error;
    // A tone that starts 0.1 s before the loop's end and rings 0.3 s: its last 0.2 s must
    // come back at the start, as it would when the loop plays again.
    ASSERT_TRUE(render("music/a.wav loop=1 | tone freq=440 dur=0.3 delay=0.9", samples, error))
        << error;
    const size_t rate = FluidRenderer::kSampleRate;
    // The tone would ring until 1.2 s, yet the result must not grow past one second.
    EXPECT_EQ(samples.size(), rate);
    // The folded tail covers 0 to 0.2 s. The silent check starts at 0.3 s and ends at 0.8 s, clear
    // of both the tail and the tone's start at 0.9 s.
    EXPECT_GT(peakOf(samples, 0, rate / 10), 0.5f);
    EXPECT_NEAR(peakOf(samples, rate * 3 / 10, rate * 8 / 10), 0.0, 1e-6);
    EXPECT_GT(peakOf(samples, rate * 9 / 10, rate), 0.5f);
}

}  // namespace
