/*
 * Plays sound effects and one piece of background music through SDL_mixer. An effect request goes
 * from resource name to full path, to decoded samples, to a copy at the wanted pitch, and then to
 * a mixer channel; what was decoded stays in memory until it is unloaded. Callers hold a numeric
 * id, which is looked up among the channels on every call, so an id whose effect has ended does
 * nothing. All state sits in one State object, and without an open device the playing calls do
 * nothing.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace tf {

namespace {

AudioEngine* g_instance = nullptr;

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;

float clamp01(float v) {
    // std::clamp lets NaN through, and rounding NaN to an integer has no defined result, so it
    // becomes silence here.
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

int mixerVolume(float v) {
    // A volume of 0.5 becomes 64, as MIX_MAX_VOLUME is 128.
    return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME));
}

// Pitches are cached per thousandth, so nearby requests share one resampled copy.
int pitchKey(float pitch) {
    // Written as a negation so that NaN is caught along with zero and negative pitches; they all
    // play at normal pitch, key 1000. A pitch of 1.2344 gets key 1234.
    if (!(pitch > 0.f) || !std::isfinite(pitch)) return 1000;
    return static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 10.f) * 1000.f));
}

// A decoded effect at one pitch. Resampled copies own their samples; SDL_mixer only points
// at them.
struct Sample {
    Mix_Chunk* chunk = nullptr;
    std::vector<Sint16> pcm;

    Sample() = default;
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;
    ~Sample() {
        // Runs before pcm is destroyed, so the mixer lets go of the chunk while its samples still
        // exist.
        if (chunk) Mix_FreeChunk(chunk);
    }
};

}  // namespace

struct AudioEngine::State {
    bool open = false;
    int channelsPerFrame = 2;
    // Full path, then pitch key.
    std::map<std::string, std::map<int, std::unique_ptr<Sample>>> samples;
    // Resource name to full path of every effect decoded so far, valid for the search paths
    // they were found with: a name played again goes straight to its samples, with no file
    // lookup on the way (a note played for a tap must not wait for the disk).
    std::map<std::string, std::string> pathByName;
    // The search paths that pathByName was filled under; pathFor() empties the map when they
    // differ from the current ones.
    std::vector<std::string> namesFoundWith;
    std::set<std::string> reported;
    // The id last started on each channel, 0 for none. It stays after the effect ends, so a match
    // counts only while the channel is playing.
    std::vector<unsigned> channelIds = std::vector<unsigned>(kChannels, 0);
    // Each effect's own gain, kept so that a later change of the effects volume can be applied to
    // channels already playing.
    std::vector<float> channelGains = std::vector<float>(kChannels, 1.f);
    // Ids start at 1, because 0 tells the caller that nothing was started.
    unsigned nextId = 1;
    float effectsVolume = 1.f;
    float musicVolume = 1.f;
    Mix_Music* music = nullptr;
    // Mix_LoadMUS_RW streams from these bytes while the music plays.
    std::vector<unsigned char> musicData;
    std::string musicPath;
    uint64_t effectsStarted = 0;
    std::string lastEffectPath;
    uint64_t lastEffectFrame = 0;

    bool openDevice();
    void closeDevice();
    // Logs a problem with a file once per run.
    void report(const std::string& name, const char* what);
    // The full path of a resource name, from memory when it was found before.
    std::string pathFor(const std::string& name);
    Mix_Chunk* chunkFor(const std::string& name, float pitch);
    Sample* resample(const Mix_Chunk* source, int key);
    int channelOf(unsigned id) const;
    int freeChannel() const;
};

bool AudioEngine::State::openDevice() {
    // A failed attempt shuts the audio subsystem down again, so the second one initialises it
    // afresh and can pick another driver.
    const auto tryOpen = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        // The final 0 allows no change of format: SDL converts for the device if it must, and the
        // mixer stays at 16-bit samples and kFrequency, which resample() and getEffectDuration()
        // count on.
        if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) == 0)
            return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (!tryOpen()) {
        // No device (a server or a test machine): SDL's silent driver still runs the channels
        // in real time, so the game behaves as it does with sound.
        log("no sound device (%s): playing silently", SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = tryOpen();
        // The override was needed for this one attempt only.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            log("cannot start even the silent sound driver (%s): no sound this run",
                SDL_GetError());
            return false;
        }
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("MP3 decoding is not available (%s)", Mix_GetError());
    }
    int frequency = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channelsPerFrame);
    Mix_AllocateChannels(kChannels);
    open = true;
    return true;
}

// Playback is halted first, then the music and samples are freed, and the mixer is closed last.
// The music goes before musicData because it reads from those bytes.
void AudioEngine::State::closeDevice() {
    if (!open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music) Mix_FreeMusic(music);
    music = nullptr;
    musicData.clear();
    samples.clear();
    pathByName.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

void AudioEngine::State::report(const std::string& name, const char* what) {
    // The name alone decides, so a second, different problem with the same name is not logged.
    if (reported.insert(name).second) log("sound %s: %s", name.c_str(), what);
}

std::string AudioEngine::State::pathFor(const std::string& name) {
    const FileUtils* files = FileUtils::getInstance();
    if (files->getSearchPaths() != namesFoundWith) {
        pathByName.clear();
        namesFoundWith = files->getSearchPaths();
    }
    const auto known = pathByName.find(name);
    if (known != pathByName.end()) return known->second;
    // The result is not stored here: chunkFor() remembers a name only once its file has been
    // decoded, so a missing file is looked up again next time.
    return files->fullPathForFilename(name);
}

// Returns the samples for a name at a pitch, decoding the file on first use and resampling on the
// first use of each other pitch. The chunk belongs to the cache and lives until the effect is
// unloaded; nullptr means no device, no name or no usable file.
Mix_Chunk* AudioEngine::State::chunkFor(const std::string& name, float pitch) {
    if (!open || name.empty()) return nullptr;
    const std::string path = pathFor(name);
    if (path.empty()) {
        report(name, "file not found");
        return nullptr;
    }
    // Creates an empty entry for a new path, which is why the failure branch below erases it
    // again.
    auto& pitches = samples[path];
    // Key 1000 holds the decoded original, the source for all other pitches, so it is loaded even
    // when another pitch is asked for.
    if (pitches.find(1000) == pitches.end()) {
        const std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(path);
        Mix_Chunk* chunk = nullptr;
        if (!data.empty()) {
            // Decoding copies the sound into the chunk's own buffer, so data may go away at the
            // end of this block.
            chunk =
                Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
        }
        if (!chunk) {
            report(name, data.empty() ? "file is empty or unreadable" : Mix_GetError());
            samples.erase(path);
            return nullptr;
        }
        auto sample = std::make_unique<Sample>();
        sample->chunk = chunk;
        pitches[1000] = std::move(sample);
    }
    pathByName[name] = path;
    const int key = pitchKey(pitch);
    auto found = pitches.find(key);
    if (found != pitches.end()) return found->second->chunk;
    Sample* sample = resample(pitches[1000]->chunk, key);
    // If no copy can be made, the effect is still heard at its normal pitch.
    if (!sample) return pitches[1000]->chunk;
    pitches[key].reset(sample);
    return sample->chunk;
}

// SDL_mixer has no pitch control: a pitch of p plays the samples p times as fast, so the copy
// holds 1/p as many frames, read from the source with linear interpolation.
Sample* AudioEngine::State::resample(const Mix_Chunk* source, int key) {
    // Key 1500 gives a step of 1.5, so 44100 source frames become 29400.
    const double step = key / 1000.0;
    const int width = std::max(1, channelsPerFrame);
    // A frame is one sample for every output channel, so 16-bit stereo takes 4 bytes.
    const size_t frames = source->alen / (sizeof(Sint16) * width);
    if (frames == 0) return nullptr;
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / step));
    auto sample = std::make_unique<Sample>();
    sample->pcm.resize(outFrames * width);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = i * step;
        // Both neighbours are held to the last frame, so reading near the end stays inside the
        // source.
        const size_t first = std::min(static_cast<size_t>(at), frames - 1);
        const size_t second = std::min(first + 1, frames - 1);
        const double t = at - static_cast<double>(first);
        for (int c = 0; c < width; ++c) {
            const double a = in[first * width + c];
            const double b = in[second * width + c];
            sample->pcm[i * width + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    sample->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sample->pcm.data()),
                                      static_cast<Uint32>(sample->pcm.size() * sizeof(Sint16)));
    if (!sample->chunk) return nullptr;
    return sample.release();
}

int AudioEngine::State::channelOf(unsigned id) const {
    if (!open || id == 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        // A paused channel still counts as playing in SDL_mixer, so a paused effect can be found
        // and resumed.
        if (channelIds[ch] == id && Mix_Playing(ch)) return ch;
    }
    return -1;
}

// Picks a channel for a new effect, and may cut off a playing one to get it. The lowest id marks
// the oldest effect, and looping effects are not spared.
int AudioEngine::State::freeChannel() const {
    int oldest = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!Mix_Playing(ch)) return ch;
        if (channelIds[ch] < channelIds[oldest]) oldest = ch;
    }
    // Every channel busy: the effect that started first gives way.
    Mix_HaltChannel(oldest);
    return oldest;
}

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new AudioEngine();
    return g_instance;
}

void AudioEngine::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

AudioEngine::AudioEngine() : m_state(std::make_unique<State>()) {
    m_state->openDevice();
}

AudioEngine::~AudioEngine() {
    m_state->closeDevice();
}

void AudioEngine::preloadEffect(const std::string& path) {
    // Only the normal pitch is prepared; another pitch is resampled when it is first requested.
    m_state->chunkFor(path, 1.f);
}

bool AudioEngine::isEffectLoaded(const std::string& path) {
    State& s = *m_state;
    if (!s.open || path.empty()) return false;
    // Uses find() and not the index operator, so asking does not add an empty entry.
    const auto found = s.samples.find(s.pathFor(path));
    return found != s.samples.end() && found->second.count(1000) > 0;
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                 float gain) {
    State& s = *m_state;
    Mix_Chunk* chunk = s.chunkFor(path, pitch);
    if (!chunk) return 0;
    const int ch = s.freeChannel();
    s.channelGains[ch] = clamp01(gain);
    // Volume and panning are set before the start, so the first samples are already heard with
    // them.
    Mix_Volume(ch, mixerVolume(s.effectsVolume * s.channelGains[ch]));
    // A pan of 0.5 leaves the right side at 255 and lowers the left to 128.
    const float side = std::isnan(pan) ? 0.f : std::clamp(pan, -1.f, 1.f);
    // Both sides at full is SDL_mixer's way of switching panning off for the channel.
    Mix_SetPanning(ch, static_cast<Uint8>(std::lround(255 * (side > 0 ? 1 - side : 1))),
                   static_cast<Uint8>(std::lround(255 * (side < 0 ? 1 + side : 1))));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        s.report(path, Mix_GetError());
        return 0;
    }
    const unsigned id = s.nextId++;
    // After the counter wraps round, 0 is skipped because it means failure.
    if (s.nextId == 0) s.nextId = 1;
    s.channelIds[ch] = id;
    ++s.effectsStarted;
    s.lastEffectPath = path;
    s.lastEffectFrame = Director::hasInstance() ? Director::getInstance()->getTotalFrames() : 0;
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    const int ch = m_state->channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void AudioEngine::pauseEffect(unsigned id) {
    const int ch = m_state->channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void AudioEngine::resumeEffect(unsigned id) {
    const int ch = m_state->channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

void AudioEngine::stopAllEffects() {
    if (m_state->open) Mix_HaltChannel(-1);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    return m_state->channelOf(id) >= 0;
}

void AudioEngine::unloadEffect(const std::string& path) {
    State& s = *m_state;
    const std::string full = s.pathFor(path);
    const auto found = s.samples.find(full);
    if (found == s.samples.end()) return;
    // The remembered names go too, so that pathByName lists only effects that are still decoded.
    std::erase_if(s.pathByName, [&](const auto& entry) { return entry.second == full; });
    for (const auto& [key, sample] : found->second) {
        for (int ch = 0; ch < kChannels; ++ch) {
            // Each pitch has its own chunk, and a channel playing one must stop before its samples
            // are freed.
            if (Mix_GetChunk(ch) == sample->chunk) Mix_HaltChannel(ch);
        }
    }
    s.samples.erase(found);
}

// Frees decoded effects that are neither in the list nor playing, and music that has ended or been
// stopped. The list protects effects only.
void AudioEngine::unloadUnusedSounds(const std::vector<std::string>& keep) {
    State& s = *m_state;
    if (!s.open) return;
    std::set<std::string> kept;
    // The cache is keyed by full path, so names are resolved before comparing.
    for (const std::string& name : keep) kept.insert(s.pathFor(name));
    std::set<const Mix_Chunk*> playing;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (Mix_Playing(ch)) playing.insert(Mix_GetChunk(ch));
    }
    const auto unused = [&](const auto& entry) {
        if (kept.count(entry.first)) return false;
        // One playing pitch keeps every pitch of that effect.
        return std::none_of(entry.second.begin(), entry.second.end(), [&](const auto& pitch) {
            return playing.count(pitch.second->chunk) > 0;
        });
    };
    for (auto entry = s.samples.begin(); entry != s.samples.end();) {
        if (!unused(*entry)) {
            ++entry;
            continue;
        }
        // Must come before the erase below, since it reads the entry's key.
        std::erase_if(s.pathByName,
                      [&](const auto& known) { return known.second == entry->first; });
        entry = s.samples.erase(entry);
    }
    // Paused music still counts as playing, so it is kept and can be resumed.
    if (s.music && !Mix_PlayingMusic()) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
        s.musicPath.clear();
        // Swapping with an empty vector releases the memory, where clear() would keep the
        // capacity.
        std::vector<unsigned char>().swap(s.musicData);
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    State& s = *m_state;
    s.effectsVolume = clamp01(volume);
    if (!s.open) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        // Applies to effects already playing, with each one's own gain kept in the product.
        Mix_Volume(ch, mixerVolume(s.effectsVolume * s.channelGains[ch]));
    }
}

float AudioEngine::getEffectsVolume() const {
    return m_state->effectsVolume;
}

// Measures the samples at the given pitch, so a higher pitch gives a shorter time. It decodes the
// effect if needed and returns 0 when there is none.
double AudioEngine::getEffectDuration(const std::string& path, float pitch) {
    const Mix_Chunk* chunk = m_state->chunkFor(path, pitch);
    if (!chunk) return 0.0;
    const int width = std::max(1, m_state->channelsPerFrame);
    // In stereo, 176400 bytes are 44100 frames, or one second.
    return static_cast<double>(chunk->alen) / (sizeof(Sint16) * width) / kFrequency;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    State& s = *m_state;
    if (!s.open) return;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        s.report(path, "file not found");
        return;
    }
    Mix_HaltMusic();
    // The same file is not loaded again; it just starts over from the beginning.
    if (full != s.musicPath || !s.music) {
        // The old music must be freed before musicData is replaced, as it streams from that
        // buffer.
        if (s.music) Mix_FreeMusic(s.music);
        s.music = nullptr;
        s.musicPath.clear();
        s.musicData = FileUtils::getInstance()->getDataFromFile(full);
        if (!s.musicData.empty()) {
            s.music = Mix_LoadMUS_RW(
                SDL_RWFromConstMem(s.musicData.data(), static_cast<int>(s.musicData.size())), 1);
        }
        if (!s.music) {
            s.report(path, s.musicData.empty() ? "file is empty or unreadable" : Mix_GetError());
            s.musicData.clear();
            return;
        }
        s.musicPath = full;
    }
    Mix_VolumeMusic(mixerVolume(s.musicVolume));
    if (Mix_PlayMusic(s.music, loop ? -1 : 0) != 0) s.report(path, Mix_GetError());
}

void AudioEngine::stopBackgroundMusic() {
    if (m_state->open) Mix_HaltMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (m_state->open) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (m_state->open) Mix_ResumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return m_state->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored even without a device, so the getter returns what was set.
    m_state->musicVolume = clamp01(volume);
    if (m_state->open) Mix_VolumeMusic(mixerVolume(m_state->musicVolume));
}

float AudioEngine::getBackgroundMusicVolume() const {
    return m_state->musicVolume;
}

uint64_t AudioEngine::getEffectsStarted() const {
    return m_state->effectsStarted;
}

const std::string& AudioEngine::getLastEffectPath() const {
    return m_state->lastEffectPath;
}

uint64_t AudioEngine::getLastEffectFrame() const {
    return m_state->lastEffectFrame;
}

std::vector<std::string> AudioEngine::getLoadedEffects() const {
    std::vector<std::string> paths;
    // The cache keys are full paths, so these are not the names the effects were requested by.
    for (const auto& [path, pitches] : m_state->samples) paths.push_back(path);
    return paths;
}

}  // namespace tf
