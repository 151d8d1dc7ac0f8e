#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

// Effects and background music on SDL_mixer. Names are resource names, found and read through
// FileUtils. Effects are decoded once and kept (per file and pitch), so a preloaded effect
// starts in the frame it is played. A missing or undecodable file logs one line, once, and
// plays nothing. Without a sound device the engine runs on SDL's silent driver, so effects
// and music still start, run for their length and end as they would with sound.
// Main thread only.
class AudioEngine {
  public:
    // Frames per buffer of the mixer: a note started between two buffers waits for the next
    // one, so small buffers let a tap be heard soon. Not smaller: in ten minutes of play on a
    // busy machine, 256 frames let the mixer fall a buffer behind 58 times, 512 never.
    static constexpr int kBufferFrames = 512;

    static AudioEngine* getInstance();
    // Stops everything and closes the device; the next getInstance() opens it again.
    static void destroyInstance();

    void preloadEffect(const std::string& path);
    // Decoded and kept, so that playing it reads no file.
    bool isEffectLoaded(const std::string& path);
    // pitch > 0 (2 is an octave up and half as long), pan from -1 (left) to 1 (right), gain
    // from 0 to 1 on top of the effects volume. The id of the playing effect, 0 when nothing
    // plays.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.f,
                        float pan = 0.f, float gain = 1.f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const;
    // Drops the decoded effect (every pitch of it), stopping it where it plays.
    void unloadEffect(const std::string& path);
    // Drops every decoded effect (every pitch of it) that no channel plays or holds paused and
    // that `keep` does not name, and the background music's file when no music plays or waits
    // paused: what a screen no longer plays, decoded again when it is next played.
    void unloadUnusedSounds(const std::vector<std::string>& keep);
    // 0 to 1, applied to playing effects too.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    // Length in seconds of the effect as it plays at that pitch; 0 when it cannot be loaded.
    double getEffectDuration(const std::string& path, float pitch = 1.f);

    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Started and neither paused, stopped nor finished.
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    // What tests and the script runner can observe: how many effects were started since the
    // engine opened, the last one's name and the Director frame it started in (0 without a
    // Director).
    uint64_t getEffectsStarted() const;
    const std::string& getLastEffectPath() const;
    uint64_t getLastEffectFrame() const;
    // The full paths of the effects decoded and kept.
    std::vector<std::string> getLoadedEffects() const;

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

  private:
    struct State;

    AudioEngine();
    ~AudioEngine();

    std::unique_ptr<State> m_state;
};

}  // namespace tf
