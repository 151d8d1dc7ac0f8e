/*
 * Keeps a plain, unowned pointer that a later install() replaces and nullptr clears.
 */
#include "game/results/CReplayDispatcher.h"

namespace {

CReplayDispatcher* installed = nullptr;

}  // namespace

CReplayDispatcher* CReplayDispatcher::getInstance() {
    return installed;
}

void CReplayDispatcher::install(CReplayDispatcher* dispatcher) {
    installed = dispatcher;
}
