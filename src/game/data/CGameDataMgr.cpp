/*
 * Keeps the colour-tile switch in step with its stored entry and spaces out full-screen ads by the
 * finished-game count in GameData, which is stored too, so the rhythm survives a restart.
 */
#include "game/data/CGameDataMgr.h"

#include <utility>

#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullAdsHandler.h"

namespace {
constexpr const char* kChangeBlockColorKey = "m_IsChangeBlockColor";
}

CGameDataMgr::CGameDataMgr()
    : m_isChangeBlockColor(
          tf::UserDefault::getInstance()->getBoolForKey(kChangeBlockColorKey, false)) {}

void CGameDataMgr::setIsChangeBlockColor(bool value) {
    m_isChangeBlockColor = value;
    tf::UserDefault::getInstance()->setBoolForKey(kChangeBlockColorKey, value);
}

void CGameDataMgr::doUpdateFullAdCount(std::function<void()> continuation) {
    GameData* data = GameData::getInstance();
    const int finished = data->getCountNumber() + 1;
    data->setCountNumber(finished);
    // Game 7 leaves remainder 1 and continues at once; game 9 leaves 0 and passes its continuation
    // to FullAdsHandler.
    if (finished % 3 != 0) {
        // Ask for the next ad early so that it is ready by the third game.
        CPlatformDelegate::doRequestFullAd();
        if (continuation) continuation();
        return;
    }
    FullAdsHandler::getInstance()->showFull(std::move(continuation), false);
}
