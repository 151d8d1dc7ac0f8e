#include "engine/platform/HeadlessView.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace tf {

std::unique_ptr<HeadlessView> HeadlessView::create(int widthPixels, int heightPixels) {
    // Set before SDL opens audio so that the audio engine's device is the dummy one too: a
    // headless run plays its sounds into nothing, the same way on every machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_AUDIO) != 0) {
        log("headless: SDL could not start: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<HeadlessView> view(new HeadlessView());
    view->m_renderer = Renderer::createOffscreen(widthPixels, heightPixels);
    if (!view->m_renderer) {
        log("headless: no offscreen renderer of %d x %d pixels", widthPixels, heightPixels);
        return nullptr;
    }
    view->m_frameSize = Size(float(widthPixels), float(heightPixels));
    return view;
}

HeadlessView::~HeadlessView() = default;

}  // namespace tf
