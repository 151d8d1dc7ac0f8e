#include "game/results/ResultHandOff.h"

#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/data/CGameDataMgr.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"

void ResultHandOff::replace(tf::Scene* game) const {
    tf::RefPtr<tf::Scene> keep(game);
    CSingleton<CGameDataMgr>::getInstance()->doUpdateFullAdCount([keep, facts = *this] {
        CGameFinishedScene* result = CGameFinishedScene::create();
        if (!result) return;
        if (facts.background) result->setBackground(*facts.background);
        result->setMode(facts.mode, facts.subMode);
        if (facts.failed) {
            result->setIsFailed(true);
        } else {
            result->setScore(facts.recordKey, facts.score, facts.isTime, facts.lowerIsBetter);
        }
        if (facts.decorate) facts.decorate(result);
        tf::Director* director = tf::Director::getInstance();
        director->popScene();
        director->pushScene(result);
        if (facts.afterwards) facts.afterwards();
    });
}
