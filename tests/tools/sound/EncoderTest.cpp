// The two sound encoders: what they write must decode to the samples that went in.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DecodedSound.h"
#include "sound/Mp3Encoder.h"
#include "sound/WavEncoder.h"

namespace {

constexpr int kRate = 44100;

// The length is cut to whole samples: 0.75 s gives 33075.
std::vector<float> sine(double frequency, double seconds, float amplitude) {
    std::vector<float> samples(size_t(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * float(std::sin(2 * M_PI * frequency * double(i) / kRate));
    return samples;
}

// Sign changes per second over the middle of the sound: twice the frequency of a pure tone.
double crossingsPerSecond(const std::vector<float>& samples) {
    // Using the middle half keeps the encoder's delay and padding at the ends out of the count.
    const size_t from = samples.size() / 4, to = samples.size() * 3 / 4;
    int crossings = 0;
    // Zero counts as positive, so a sample of exactly 0 does not add a second crossing.
    for (size_t i = from + 1; i < to; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings * double(kRate) / double(to - from);
}

TEST(WavEncoderTest, WritesSixteenBitMonoAndClampsLoudSamples) {
    const tftest::DecodedSound sound = tftest::DecodedSound::fromWav(
        assetgen::WavEncoder::encode({0.0f, 0.5f, -1.0f, 2.0f, -3.0f}, kRate));
    ASSERT_TRUE(sound.ok);
    EXPECT_EQ(sound.sampleRate, kRate);
    EXPECT_EQ(sound.channels, 1);
    ASSERT_EQ(sound.samples.size(), 5u);
    // Full scale is 32767 both ways: 0.5 gives 16383.5, rounded to 16384, while 2.0 and -3.0 are
    // clamped. The reader divides by 32768, so multiplying by it restores the stored integers.
    const float expected[] = {0, 16384, -32767, 32767, -32767};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(sound.samples[i] * 32768.0f, expected[i]) << i;
}

TEST(Mp3EncoderTest, DecodesToTheSameToneAndLength) {
    for (int kbps : {64, 96, 128}) {
        SCOPED_TRACE(kbps);
        const std::vector<float> input = sine(440, 0.75, 0.5f);
        const tftest::DecodedSound sound =
            tftest::DecodedSound::fromMp3(assetgen::Mp3Encoder::encode(input, kRate, kbps));
        ASSERT_TRUE(sound.ok);
        EXPECT_EQ(sound.sampleRate, kRate);
        EXPECT_EQ(sound.channels, 1);
        // The coder adds its delay and pads the last frame, never more than a few frames.
        EXPECT_GE(sound.samples.size(), input.size());
        // For 33075 samples in, at most 3456 more may come out.
        EXPECT_LE(sound.samples.size(), input.size() + 3 * 1152);
        EXPECT_NEAR(sound.peak(), 0.5, 0.05);
        // A 440 Hz tone changes sign 880 times a second; the tolerance of 15 is 7.5 Hz.
        EXPECT_NEAR(crossingsPerSecond(sound.samples), 880, 15);
    }
}

TEST(Mp3EncoderTest, SameSamplesGiveSameBytes) {
    const std::vector<float> input = sine(523.25, 0.3, 0.8f);
    const auto first = assetgen::Mp3Encoder::encode(input, kRate, 96);
    // Keeps two empty results from passing as equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, assetgen::Mp3Encoder::encode(input, kRate, 96));
}

TEST(Mp3EncoderTest, SilenceStaysSilent) {
    const tftest::DecodedSound sound = tftest::DecodedSound::fromMp3(
        assetgen::Mp3Encoder::encode(std::vector<float>(kRate / 4, 0.0f), kRate, 96));
    // Needed before the peak check, because a failed decode without samples also has a peak of 0.
    ASSERT_TRUE(sound.ok);
    EXPECT_LT(sound.peak(), 0.001f);
}

}  // namespace
