#include "game/results/ResultHandOff.h"

#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/PicturePreload.h"
#include "engine/scene/Scene.h"
#include "game/data/CGameDataMgr.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"

namespace {

void showScore(CGameFinishedScene* result, const ResultHandOff& facts) {
    using Kind = ResultHandOff::Kind;
    switch (facts.kind) {
        case Kind::Count:
            result->setScore(facts.recordKey, facts.score, false, false);
            break;
        case Kind::Seconds:
            result->setScore(facts.recordKey, facts.score, true, true);
            break;
        case Kind::FewestMinutes:
            result->setScore_Ex(facts.recordKey, facts.score, true);
            break;
        case Kind::Failed:
            result->setIsFailed(true);
            break;
    }
}

// The result screen takes the place of `game`, unless its player has left it by now.
void show(tf::Scene* game, const ResultHandOff& facts) {
    tf::Director* director = tf::Director::getInstance();
    if (director->getRunningScene() != game) return;
    CGameFinishedScene* result = CGameFinishedScene::create();
    if (!result) return;
    if (facts.errorSound) CSingleton<CMusicManager>::getInstance()->doPlayError("");
    if (facts.background) result->setBackground(*facts.background);
    result->setMode(facts.mode, facts.subMode);
    showScore(result, facts);
    if (facts.decorate) facts.decorate(result);
    director->popScene();
    director->pushScene(result);
    if (facts.afterwards) facts.afterwards();
}

}  // namespace

void ResultHandOff::replace(tf::Scene* game) const {
    tf::RefPtr<tf::Scene> keep(game);
    CSingleton<CGameDataMgr>::getInstance()->doUpdateFullAdCount([keep, facts = *this] {
        // The pictures only this result screen shows are decoded first, off the main thread;
        // the game stays on screen until they are in.
        const bool failed = facts.kind == Kind::Failed;
        tf::PicturePreload::load(CGameFinishedScene::occasionalPictures(failed),
                                 [keep, facts] { show(keep.get(), facts); });
    });
}
