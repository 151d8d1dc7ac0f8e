#include "FluidRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace assetgen {

namespace {

constexpr int kDrumChannel = 9;
// Frames the synth renders at a time (fluidsynth's fixed block size).
constexpr long kSynthBlock = 64;

struct Event {
    long sample;
    bool on;
    int channel;
    int key;
    int velocity;
};

}  // namespace

FluidRenderer::FluidRenderer() {
    // The library's own messages would flood the build log; failures come back as results.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    m_settings = new_fluid_settings();
    fluid_settings_setnum(m_settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(m_settings, "synth.reverb.active", 0);
    fluid_settings_setint(m_settings, "synth.chorus.active", 0);
    fluid_settings_setint(m_settings, "synth.polyphony", 256);
    fluid_settings_setnum(m_settings, "synth.gain", 0.5);
    m_synth = new_fluid_synth(m_settings);
}

FluidRenderer::~FluidRenderer() {
    if (m_synth) delete_fluid_synth(m_synth);
    if (m_settings) delete_fluid_settings(m_settings);
}

bool FluidRenderer::load(std::string& error) {
    std::vector<std::string> candidates;
    if (const char* own = std::getenv("ASSETGEN_SOUNDFONT")) candidates.push_back(own);
    candidates.push_back("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    candidates.push_back("/usr/share/sounds/sf2/default-GM.sf2");
    for (const std::string& path : candidates) {
        if (!m_synth || !std::filesystem::exists(path)) continue;
        m_fontId = fluid_synth_sfload(m_synth, path.c_str(), 1);
        if (m_fontId != FLUID_FAILED) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(path, ec);
            const auto stamp =
                std::filesystem::last_write_time(path, ec).time_since_epoch().count();
            m_fontIdentity = path + " " + std::to_string(size) + " " + std::to_string(stamp);
            return true;
        }
    }
    error = "no General MIDI sound font (install fluid-soundfont-gm or set ASSETGEN_SOUNDFONT)";
    return false;
}

std::vector<float> FluidRenderer::render(const std::vector<MidiNote>& notes, double seconds) {
    const long total = std::max(1L, std::lround(seconds * kSampleRate));
    std::vector<float> mono(size_t(total), 0.0f);
    if (m_fontId < 0) return mono;

    // One channel per instrument, so notes of different instruments can overlap.
    std::map<int, int> channelOf;
    std::vector<Event> events;
    for (const MidiNote& note : notes) {
        int channel = kDrumChannel;
        if (!note.drum) {
            auto it = channelOf.find(note.program);
            if (it == channelOf.end()) {
                channel = int(channelOf.size());
                if (channel >= kDrumChannel) ++channel;
                if (channel > 15) continue;  // more instruments than channels: drop the note
                channelOf[note.program] = channel;
                fluid_synth_program_select(m_synth, channel, m_fontId, 0, note.program);
            } else {
                channel = it->second;
            }
        }
        const long on = std::lround(note.start * kSampleRate);
        const long off = std::lround((note.start + note.length) * kSampleRate);
        events.push_back({on, true, channel, note.key, note.velocity});
        events.push_back({std::max(off, on + 1), false, channel, note.key, 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.sample != b.sample ? a.sample < b.sample : (!a.on && b.on);
    });

    std::vector<float> left(mono.size()), right(mono.size());
    long done = 0;
    auto renderTo = [&](long until) {
        until = std::min(until, total);
        while (done < until) {
            const int block = int(std::min(until - done, 4096L));
            fluid_synth_write_float(m_synth, block, left.data() + done, 0, 1, right.data() + done,
                                    0, 1);
            done += block;
        }
    };
    for (const Event& e : events) {
        renderTo(e.sample);
        if (e.on)
            fluid_synth_noteon(m_synth, e.channel, e.key, e.velocity);
        else
            fluid_synth_noteoff(m_synth, e.channel, e.key);
    }
    renderTo(total);
    for (long i = 0; i < total; ++i) mono[size_t(i)] = 0.5f * (left[size_t(i)] + right[size_t(i)]);

    m_framesWritten += total;

    // Back to silence for the next sound: kill every voice and let the synth free them. The
    // synth starts notes only at the start of one of its blocks, so the next sound must start
    // at a block's start too, or its notes would come a few samples late by what came before.
    fluid_synth_all_sounds_off(m_synth, -1);
    fluid_synth_system_reset(m_synth);
    const long rest = kSynthBlock + (kSynthBlock - m_framesWritten % kSynthBlock) % kSynthBlock;
    float scratch[2 * kSynthBlock];
    fluid_synth_write_float(m_synth, int(rest), scratch, 0, 1, scratch, 0, 1);
    m_framesWritten += rest;
    return mono;
}

}  // namespace assetgen
