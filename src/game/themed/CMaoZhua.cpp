/*
 * Gives a themed mode its own picture and changes a target's image once it is played. The rules
 * choose direct judgement, and onCorrectTap then works on the tapped row, leaving the current row
 * unused.
 */
#include "game/themed/CMaoZhua.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_15.png";
    rules.pickImage2 = "bk_t_92.png";
    rules.speedStep = 2.f;
    rules.judgement = CThemedMode::Judgement::Direct;
    rules.tileImage = "gameBlock_white.png";
    rules.targetImage = "zhizhuwang.png";
    rules.playId = CMaoZhua::kMode;
    rules.resultMode = CMaoZhua::kMode;
    rules.recordKey = "maomi";
    rules.resultBackground = tf::Color4B{36, 197, 212, 255};
    return rules;
}

}  // namespace

CMaoZhua::CMaoZhua() : CThemedMode(rules()) {}

CMaoZhua* CMaoZhua::create() {
    return finishCreate(new CMaoZhua());
}

void CMaoZhua::initLook() {
    // The base background is hidden, not removed, so m_background still points to a node in the
    // scene.
    m_background->setVisible(false);
    tf::Sprite* picture = zok_CreateSprite("maomiBg.jpg");
    picture->setScale(coverScale(picture));
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    picture->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(picture, -1);
}

void CMaoZhua::onCorrectTap(CColorRow* tapped, CColorRow*) {
    // A row without a target node is left as it is.
    if (zokUISpriteEx* target = tapped->getTargetNode()) {
        target->setSpriteFrame(zok_GetSpriteFrame("maozhuayin.png"));
    }
}
