// Every note and effect the generator makes, read back the way the game plays it (SDL_mixer,
// in the game's output format): it must start sounding when the sound it was made from does,
// not after a stretch of coder silence, and last as long as it was made to.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/SongFile.h"
#include "data/TextLines.h"
#include "sound/EffectSynth.h"
#include "sound/FluidRenderer.h"
#include "sound/PianoNotes.h"

namespace {

using assetgen::FluidRenderer;

// Taken from the renderer, so an index into a rendered buffer and one into a decoded buffer mean
// the same moment.
constexpr int kRate = FluidRenderer::kSampleRate;
// -40 dBFS: where a sound counts as audible.
constexpr float kAudible = 0.01f;
// Multiplying before dividing keeps the fraction small: a rate of 44100 would give 88 samples here
// and 44 for one millisecond.
constexpr size_t kTwoMs = kRate * 2 / 1000;
constexpr size_t kOneMs = kRate / 1000;

// An empty result means the sound stays below the threshold throughout, which callers must tell
// apart from index 0, a sound audible at once. The absolute value lets a negative swing count too.
std::optional<size_t> firstAudible(const std::vector<float>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) >= kAudible) return i;
    }
    return std::nullopt;
}

// The audio device is opened once for the whole suite, while each test gets its own fixture object
// and loads its own renderer.
class SoundStart : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The hint has to be set before the audio subsystem starts, since the driver is picked
        // there. The dummy driver needs no sound hardware.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // The final 0 allows no change of format, so chunks are converted to 16-bit stereo at
        // kRate. decoded() depends on exactly that layout.
        s_open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                 Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 512, nullptr, 0) == 0;
        Mix_Init(MIX_INIT_MP3);
    }
    static void TearDownTestSuite() {
        if (s_open) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test decodes without an
        // open device.
        ASSERT_TRUE(s_open) << "no audio output to decode for: " << SDL_GetError();
        std::string error;
        ASSERT_TRUE(m_renderer.load(error)) << error;
    }

    // The left channel of the generated file as SDL_mixer decodes it for the game.
    static std::optional<std::vector<float>> decoded(const std::string& name) {
        const std::string path = std::string(TILEFALL_TEST_RES_DIR) + "/" + name;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return std::nullopt;
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen counts bytes, and a stereo frame takes two samples of two bytes: 400 bytes make 100
        // left samples.
        std::vector<float> left(chunk->alen / (2 * sizeof(Sint16)));
        // Left samples sit at the even positions. Dividing by 32768 gives the scale of the
        // rendered floats, so -16384 becomes -0.5.
        for (size_t i = 0; i < left.size(); ++i) left[i] = pcm[2 * i] / 32768.0f;
        Mix_FreeChunk(chunk);
        return left;
    }

    // A fatal assertion leaves just this helper, so the calling loop still goes on to the next
    // sound. The trace puts the file name into each failure.
    static void expectSameStartAndLength(const std::string& name, const std::vector<float>& made) {
        SCOPED_TRACE(name);
        const std::optional<std::vector<float>> heard = decoded(name);
        ASSERT_TRUE(heard) << Mix_GetError();
        EXPECT_NEAR(double(heard->size()), double(made.size()), double(kOneMs));
        const std::optional<size_t> madeStart = firstAudible(made);
        const std::optional<size_t> heardStart = firstAudible(*heard);
        // Two silent sounds agree and pass, but silence on one side alone stops here, before
        // heardStart could be dereferenced while empty.
        ASSERT_EQ(madeStart.has_value(), heardStart.has_value());
        if (madeStart) {
            EXPECT_NEAR(double(*heardStart), double(*madeStart), double(kTwoMs))
                << "made to sound from sample " << *madeStart << ", heard from " << *heardStart;
        }
    }

    static std::vector<assetgen::TextLine> lines(const std::string& asset) {
        std::vector<assetgen::TextLine> lines;
        std::string error;
        // ASSERT macros need a function returning void, so this one only records the failure.
        // Callers check the size of the result themselves.
        EXPECT_TRUE(assetgen::TextLines::read(std::string(TILEFALL_SOURCE_DIR) + "/assets/" + asset,
                                              lines, error))
            << error;
        return lines;
    }

    FluidRenderer m_renderer;
    static bool s_open;
};

// Static because the suite's set-up and tear-down run without a fixture object.
bool SoundStart::s_open = false;

TEST_F(SoundStart, EveryNoteSoundsFromItsFirstMillisecondsForItsWholeLength) {
    const std::vector<assetgen::TextLine> settings = lines("sounds/notes.txt");
    ASSERT_EQ(settings.size(), 1u);
    assetgen::PianoNotes piano;
    std::string error;
    ASSERT_TRUE(piano.parse(settings[0].text, error)) << error;
    std::vector<assetgen::SongFile> songs;
    ASSERT_TRUE(assetgen::SongFile::loadAll(std::string(TILEFALL_SOURCE_DIR) + "/assets/songs",
                                            songs, error))
        << error;
    // A chord used in several songs or steps is rendered and compared once.
    std::set<std::vector<int>> chords;
    for (const assetgen::SongFile& song : songs)
        for (const assetgen::SongStep& step : song.steps)
            if (!step.notes.empty()) chords.insert(step.notes);
    // With no chords the loop below would pass without testing anything.
    ASSERT_FALSE(chords.empty());

    for (const std::vector<int>& chord : chords) {
        const std::vector<float> made = piano.render(m_renderer, chord);
        ASSERT_EQ(made.size(), size_t(std::lround(piano.length() * kRate)));
        // A tap's note must be heard at once: its piano attack is in its first samples.
        const std::optional<size_t> start = firstAudible(made);
        // A silent note fails as well; value_or(0) merely gives the message a number to print.
        EXPECT_TRUE(start && *start < kTwoMs)
            << assetgen::PianoNotes::fileName(chord) << " sounds from sample " << start.value_or(0);
        expectSameStartAndLength(assetgen::PianoNotes::fileName(chord), made);
    }
}

TEST_F(SoundStart, EveryEffectStartsWhenItWasMadeToAndKeepsItsLength) {
    assetgen::EffectSynth synth(m_renderer);
    const std::vector<assetgen::TextLine> recipes = lines("sounds/effects.txt");
    ASSERT_FALSE(recipes.empty());
    for (const assetgen::TextLine& line : recipes) {
        assetgen::EffectSpec spec;
        std::vector<float> made;
        std::string error;
        ASSERT_TRUE(assetgen::EffectSynth::parse(line.text, spec, error)) << error;
        ASSERT_TRUE(synth.render(spec, made, error)) << error;
        expectSameStartAndLength(spec.output, made);
    }
}

}  // namespace
