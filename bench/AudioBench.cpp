// What a tap costs in sound: the time from the play call to the note's samples being on a
// mixer channel (SDL_mixer starts mixing them with its next buffer of 512 frames, 11.6 ms at
// 44.1 kHz), for a note decoded ahead, for the whole road from the music manager through the
// desktop host's note player, and — for contrast — for a note decoded on the spot. The last
// one is what changing songs costs: decoding every note of a song the game has not played yet
// (done at once when a song is chosen, one note per frame when a song ends mid-game).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/FileUtils.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"

namespace {

// The generated resources, a scratch data folder and the music manager over them.
struct SongSetup {
    std::string data = (std::filesystem::temp_directory_path() / "tilefall-audio-bench/").string();
    CMusicManager* music = nullptr;

    SongSetup() {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        tf::FileUtils* files = tf::FileUtils::getInstance();
        files->setDefaultResourceRootPath(TILEFALL_TEST_RES_DIR "/");
        files->setWritablePath(data);
        tf::app::DesktopHost::install(data, false);
        GameData::getInstance()->initData();
        music = CSingleton<CMusicManager>::getInstance();
        music->setIsEnablePlayMusic(true);
        music->setCurPlayFileName(0u);
    }

    // The note files of the current song, each once.
    std::vector<std::string> currentNotes() const {
        std::vector<std::string> notes;
        music->setCurPlayIndex(1);
        const size_t length = music->getMusicKeys(music->getCurPlayFileName()).size();
        for (size_t step = 1; step < length; ++step) {
            const uint64_t before = tf::AudioEngine::getInstance()->getEffectsStarted();
            music->doPlayMusic(true);
            if (tf::AudioEngine::getInstance()->getEffectsStarted() == before) continue;
            const std::string& note = tf::AudioEngine::getInstance()->getLastEffectPath();
            bool seen = false;
            for (const std::string& known : notes) seen |= known == note;
            if (!seen) notes.push_back(note);
        }
        tf::AudioEngine::getInstance()->stopAllEffects();
        music->restoreIndex();
        return notes;
    }
};

SongSetup& setup() {
    static SongSetup instance;
    return instance;
}

void BM_PreloadedNotePlay(benchmark::State& state) {
    const std::vector<std::string> notes = setup().currentNotes();
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(audio->playEffect(notes[next]));
        next = (next + 1) % notes.size();
    }
    audio->stopAllEffects();
}
BENCHMARK(BM_PreloadedNotePlay);

// doPlayMusic → CJavaHelper → the desktop "SoundNotePlayer" → AudioEngine.
void BM_TapNoteThroughTheHost(benchmark::State& state) {
    CMusicManager* music = setup().music;
    GameData::getInstance()->setMusicSuiji(true);  // the same song, so every note is decoded
    setup().currentNotes();
    for (auto _ : state) benchmark::DoNotOptimize(music->doPlayMusic(true));
    tf::AudioEngine::getInstance()->stopAllEffects();
}
BENCHMARK(BM_TapNoteThroughTheHost);

// A note the game did not decode ahead: read and decoded in the play call.
void BM_NoteDecodedOnTheSpot(benchmark::State& state) {
    const std::vector<std::string> notes = setup().currentNotes();
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        audio->unloadEffect(notes[next]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(audio->playEffect(notes[next]));
        next = (next + 1) % notes.size();
    }
    audio->stopAllEffects();
    for (const std::string& note : notes) audio->preloadEffect(note);
}
BENCHMARK(BM_NoteDecodedOnTheSpot)->Unit(benchmark::kMillisecond);

// Every note of a song decoded, as when a song nobody played yet becomes current.
void BM_SongPreload(benchmark::State& state) {
    const std::vector<std::string> notes = setup().currentNotes();
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    CMusicManager* music = setup().music;
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& note : notes) audio->unloadEffect(note);
        state.ResumeTiming();
        music->setCurPlayFileName(0u);
    }
    state.counters["notes"] = static_cast<double>(notes.size());
}
BENCHMARK(BM_SongPreload)->Unit(benchmark::kMillisecond);

}  // namespace
