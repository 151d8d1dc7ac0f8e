// The baseline of the start-up measure: the least a program on SDL2 and SDL_mixer does to show
// one frame with sound, as tilefall headless does — the dummy audio driver opened with the
// game's device settings, a 480 × 800 software renderer into a surface, one cleared and
// presented frame — then it says "drawn" on standard output and ends.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
// The audio engine's device settings.
constexpr int kFrequency = 44100;
constexpr int kBufferSamples = 512;

}  // namespace

int main(int, char**) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferSamples, nullptr, 0) != 0) {
        std::fprintf(stderr, "SDL_mixer: %s\n", Mix_GetError());
        return 1;
    }
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("drawn\n");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
