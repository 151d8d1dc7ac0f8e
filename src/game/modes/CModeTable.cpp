/*
 * Maps mode numbers to the rows that describe how to start them. The constructor collects the
 * rows, and start() looks one up, settles the sub-mode, pushes the scene and reports the event. A
 * failed start returns before the push, so it changes neither the scene stack nor the events sent.
 */
#include "game/modes/CModeTable.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/arcade/LandMineMode.h"
#include "game/arcade/Two.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/modes/CArcadMode.h"
#include "game/modes/CClassicNormal.h"
#include "game/modes/CTimeLimitMode.h"
#include "game/themed/CBiShaMode.h"
#include "game/themed/CCBaoXueMode.h"
#include "game/themed/CCaiBianFu.h"
#include "game/themed/CCaiSe.h"
#include "game/themed/CCeRuGameMode.h"
#include "game/themed/CDiZhenMode.h"
#include "game/themed/CFengYe.h"
#include "game/themed/CGuoShanChe.h"
#include "game/themed/CHuangSha.h"
#include "game/themed/CMaoZhua.h"
#include "game/themed/CMiWu.h"
#include "game/themed/CRotationView.h"
#include "game/themed/CShanDianMode.h"
#include "game/themed/CZhuGuangMode.h"
#include "game/themed/CZhuaXiaoJi.h"
#include "game/themed/RelayMode.h"

CModeTable::CModeTable() {
    // Every mode that is built adds its row here, one add() call each, so this constructor is
    // the one place that says what each mode number starts.
    add(CClassicNormal::modeRow());
    add(CArcadMode::modeRow());
    add(CTimeLimitMode::modeRow());
    add(CArcadMode::reverseModeRow());
    add(CCaiBianFu::modeRow());
    add(CRotationView::modeRow());
    add(CZhuaXiaoJi::modeRow());
    add(CGuoShanChe::modeRow());
    add(CHuangSha::modeRow());
    add(CMaoZhua::modeRow());
    add(CCaiSe::modeRow());
    add(CFengYe::modeRow());
    add(CZhuGuangMode::modeRow());
    add(CCBaoXueMode::modeRow());
    add(CDiZhenMode::modeRow());
    add(CShanDianMode::modeRow());
    add(CMiWu::modeRow());
    add(CBiShaMode::modeRow());
    add(RelayMode::modeRow());
    add(CCeRuGameMode::modeRow());
    add(Two::modeRow());
    add(LandMineMode::modeRow());
}

void CModeTable::add(Row row) {
    const int mode = row.mode;
    // Assigning through operator[] makes a later row with the same number replace the earlier one,
    // so two modes must not share a number.
    m_rows[mode] = std::move(row);
}

void CModeTable::remove(int mode) {
    m_rows.erase(mode);
}

const CModeTable::Row* CModeTable::find(int mode) const {
    const auto it = m_rows.find(mode);
    // The pointer leads into the map. It stays valid while other rows come and go, but not after
    // this mode's row is removed.
    return it == m_rows.end() ? nullptr : &it->second;
}

int CModeTable::chooseSubMode(const Row& row, int sub) {
    if (row.subModes <= 0) return 0;
    // With 4 sub-modes, 2 is kept, while -1 or 4 leads to a draw from 0 to 3.
    if (sub >= 0 && sub < row.subModes) return sub;
    return tf::Random::random(0, row.subModes - 1);
}

std::string CModeTable::eventName(const Row& row, int popMenuNumber) {
    const char separator = row.prefix == EventPrefix::Underscore ? '_' : '-';
    // The std::string makes + join text; a bare literal plus a char would be pointer arithmetic.
    // An event "x" from menu 1 becomes "F-x" or "F_x".
    if (popMenuNumber == 1) return std::string("F") + separator + row.event;
    if (popMenuNumber == 2) return std::string("H") + separator + row.event;
    return row.event;
}

tf::Scene* CModeTable::start(int mode, int sub) {
    const Row* row = find(mode);
    if (!row || !row->start) {
        tf::log("mode %d is not built yet; nothing starts", mode);
        return nullptr;
    }
    tf::Scene* scene = row->start(chooseSubMode(*row, sub));
    if (!scene) {
        tf::log("mode %d: its scene could not be made", mode);
        return nullptr;
    }
    tf::Director::getInstance()->pushScene(scene);
    // From a plain start such a row sends the same name twice, since eventName() then adds no
    // prefix.
    if (row->plainEventFirst) CPlatformDelegate::doEventByName(row->event);
    CPlatformDelegate::doEventByName(eventName(*row, GameData::getInstance()->getPopMenuNumber()));
    return scene;
}
