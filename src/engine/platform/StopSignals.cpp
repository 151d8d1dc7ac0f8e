#include "engine/platform/StopSignals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace tf {

namespace {

std::atomic<bool> g_received{false};

void onStop(int) {
    g_received.store(true);
}

}  // namespace

void StopSignals::install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignals::received() {
    return g_received.load();
}

}  // namespace tf
