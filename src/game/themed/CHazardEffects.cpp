/*
 * Builds display pieces for modes that darken the screen and keeps no state between calls. A mode
 * adds the overlay to its scene, runs the lightning action on it and stops that action itself. The
 * overlay's opacity links the two: it starts at 0 and the cycle raises and clears it.
 */
#include "game/themed/CHazardEffects.h"

#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"

tf::Sprite* CHazardEffects::createDarkOverlay() {
    tf::Sprite* overlay = zok_CreateSprite("whiteBlock.png");
    overlay->setColor(tf::Color3B::BLACK);
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    overlay->setPosition(win.width * 0.5f, win.height * 0.5f);
    const tf::Size& size = overlay->getContentSize();
    // The check avoids dividing by zero for an empty sprite. A sheet 100 wide in a window 480 wide
    // gets 4.8 + 0.1 = 4.9, so it covers 490.
    if (size.width > 0.f && size.height > 0.f) {
        // A little more than the window, so no edge ever shows.
        overlay->setScale(win.width / size.width + 0.1f, win.height / size.height + 0.1f);
    } else {
        overlay->setScale(4.5f);
    }
    overlay->setOpacity(0);
    return overlay;
}

tf::Action* CHazardEffects::lightningCycle() {
    // The zero-length FadeTo clears the sheet after the flashes, so the 4 s pause is transparent
    // and the next FadeIn starts from 0.
    return tf::RepeatForever::create(tf::Sequence::create(
        tf::FadeIn::create(1.f), tf::DelayTime::create(0.3f), tf::CallFunc::create([] {
            CSingleton<CMusicManager>::getInstance()->playEffect(kThunderSound);
        }),
        tf::Blink::create(0.5f, 5), tf::FadeTo::create(0.f, 0), tf::DelayTime::create(4.f),
        nullptr));
}

void CHazardEffects::floatTipAway(tf::Sprite* tip, bool hideAfter) {
    if (!tip) return;
    tip->stopAllActions();
    tip->setVisible(true);
    tip->setOpacity(255);
    // Without `hideAfter` the last action is null, which simply ends the list one step earlier.
    tip->runAction(tf::Sequence::create(
        tf::DelayTime::create(1.f),
        tf::Spawn::create(tf::MoveBy::create(1.f, {0.f, 40.f}), tf::FadeOut::create(1.f), nullptr),
        hideAfter ? static_cast<tf::FiniteTimeAction*>(tf::Hide::create()) : nullptr, nullptr));
}
