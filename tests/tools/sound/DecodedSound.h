/*
 * Turns MP3 or WAV bytes in memory into float samples with their rate and channel count, so that
 * tests can measure what was encoded. Check ok before anything else: a failed decode may leave the
 * other fields empty or partly filled.
 */
#pragma once

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tftest {

// A sound file read back into mono samples in -1..1, for checking what the encoders wrote.
struct DecodedSound {
    bool ok = false;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    // Counts one sample per moment, which fits mono sound. An unknown rate gives 0 instead of a
    // division by zero.
    double seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0.0; }
    float peak() const {
        float loudest = 0;
        for (float s : samples) loudest = std::max(loudest, s < 0 ? -s : s);
        return loudest;
    }

    // Through lame's own decoder.
    static DecodedSound fromMp3(std::vector<uint8_t> bytes) {
        DecodedSound sound;
        hip_t hip = hip_decode_init();
        if (!hip || bytes.empty()) return sound;
        std::vector<short> left(bytes.size() * 48 + 8192), right(left.size());
        size_t total = 0;
        mp3data_struct info{};
        bool failed = false;
        // Fed in pieces, like a stream: each piece may complete several frames.
        for (size_t at = 0; at < bytes.size() && !failed; at += 1024) {
            const size_t piece = std::min<size_t>(1024, bytes.size() - at);
            int got = hip_decode1_headers(hip, bytes.data() + at, piece, left.data() + total,
                                          right.data() + total, &info);
            // A call with no input fetches further frames lame has already buffered. The loop goes
            // on only while another frame of 1152 samples still fits behind total.
            while (got > 0 && total + size_t(got) + 1152 < left.size()) {
                total += size_t(got);
                got = hip_decode1_headers(hip, bytes.data(), 0, left.data() + total,
                                          right.data() + total, &info);
            }
            // Zero means lame wants more input. Anything else is a decoding error, or a positive
            // count left over because the buffer ran out.
            failed = got != 0;
        }
        hip_decode_exit(hip);
        sound.ok = !failed && info.header_parsed;
        sound.sampleRate = info.samplerate;
        sound.channels = info.stereo;
        // Only the left channel is kept.
        for (size_t i = 0; i < total; ++i) sound.samples.push_back(left[i] / 32768.0f);
        return sound;
    }

    // A plain 16-bit PCM RIFF/WAVE file with the fmt chunk first, as the generator writes.
    static DecodedSound fromWav(const std::vector<uint8_t>& bytes) {
        DecodedSound sound;
        auto u32 = [&](size_t at) {
            return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                   uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
        };
        auto u16 = [&](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
        // The size check comes first because u16 and u32 read without checking bounds.
        if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
            std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0 ||
            std::memcmp(bytes.data() + 36, "data", 4) != 0)
            return sound;
        const uint32_t dataBytes = u32(40);
        // The RIFF size leaves out its own first 8 bytes, the data size all 44 of the header: five
        // samples make 54 bytes, with 46 and 10 in these fields.
        if (u32(4) != bytes.size() - 8 || dataBytes != bytes.size() - 44 || u16(20) != 1 ||
            u16(34) != 16)
            return sound;
        sound.channels = u16(22);
        sound.sampleRate = int(u32(24));
        if (u32(28) != uint32_t(sound.sampleRate) * sound.channels * 2 ||
            u16(32) != sound.channels * 2)
            return sound;
        for (size_t at = 44; at + 1 < bytes.size(); at += 2)
            sound.samples.push_back(int16_t(u16(at)) / 32768.0f);
        sound.ok = true;
        return sound;
    }
};

}  // namespace tftest
