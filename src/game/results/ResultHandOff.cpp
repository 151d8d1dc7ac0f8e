#include "game/results/ResultHandOff.h"

#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/data/CGameDataMgr.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"

void ResultHandOff::replace(tf::Scene* game) const {
    tf::RefPtr<tf::Scene> keep(game);
    CSingleton<CGameDataMgr>::getInstance()->doUpdateFullAdCount([keep, facts = *this] {
        tf::Director* director = tf::Director::getInstance();
        if (director->getRunningScene() != keep.get()) return;
        CGameFinishedScene* result = CGameFinishedScene::create();
        if (!result) return;
        if (facts.errorSound) CSingleton<CMusicManager>::getInstance()->doPlayError("");
        if (facts.background) result->setBackground(*facts.background);
        result->setMode(facts.mode, facts.subMode);
        switch (facts.kind) {
            case Kind::Count:
                result->setScore(facts.recordKey, facts.score, false, false);
                break;
            case Kind::FewestSeconds:
                result->setScore_Ex(facts.recordKey, facts.score, true);
                break;
            case Kind::Failed:
                result->setIsFailed(true);
                break;
        }
        director->popScene();
        director->pushScene(result);
    });
}
