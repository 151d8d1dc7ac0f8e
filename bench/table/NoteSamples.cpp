/*
 * Decodes note files through SDL_mixer and keeps the left channel of each under its file name, so
 * a file that decoded once is not read again. The pointers handed out stay valid while the object
 * lives, as a map's nodes do not move when others are added.
 */
#include "NoteSamples.h"

#include <SDL.h>
#include <SDL_mixer.h>

NoteSamples::NoteSamples(std::string resources) : m_resources(std::move(resources)) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    m_open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
             Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 512, nullptr, 0) == 0;
    Mix_Init(MIX_INIT_MP3);
}

NoteSamples::~NoteSamples() {
    if (m_open) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

const std::vector<int16_t>* NoteSamples::of(const std::string& file) {
    auto found = m_samples.find(file);
    if (found != m_samples.end()) return &found->second;
    Mix_Chunk* chunk = Mix_LoadWAV((m_resources + "/" + file).c_str());
    // A failure is not remembered, so the next request for the file tries again.
    if (!chunk) return nullptr;
    // 16-bit stereo frames; the left channel is enough.
    const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
    // `alen` counts bytes and a stereo frame takes 4 of them: 4096 bytes give 1024 samples.
    std::vector<int16_t> left(chunk->alen / (2 * sizeof(int16_t)));
    for (size_t i = 0; i < left.size(); ++i) left[i] = pcm[2 * i];
    Mix_FreeChunk(chunk);
    return &(m_samples[file] = std::move(left));
}
