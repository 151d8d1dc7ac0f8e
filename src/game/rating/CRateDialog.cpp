/*
 * Builds a modal prompt over a touch-swallowing shade and records the player's answer. init()
 * first postpones the next automatic prompt, then lays the shade, the panel and the two buttons.
 * Both answers hide the dialog; rating also writes the flags that the result screen and
 * CRateButton read before prompting or blinking.
 */
#include "game/rating/CRateDialog.h"

#include "engine/actions/CallFuncN.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/rating/CRateButton.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUISpriteEx.h"

using namespace tf;

CRateDialog* CRateDialog::create() {
    return tf::createWith(new CRateDialog(), [](CRateDialog* dialog) { return dialog->init(); });
}

bool CRateDialog::init() {
    if (!zokUIDialog::init()) return false;
    GameData* data = GameData::getInstance();
    // Runs before the panel is built, so a dialog that fails further down has postponed the prompt
    // too. With the number at 30 the next prompt waits for 50.
    data->setYuanyiNum(data->getYuanyiNum() + 20);

    // Touches that miss both buttons end here and do nothing: only the buttons close it.
    const Size win = Director::getInstance()->getWinSize();
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 100), win.width, win.height);
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    // Tied to the shade's place in the scene, so the buttons drawn above it are offered a touch
    // first.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, shade);
    addChild(shade);

    // Must succeed before getBackground() is used, as the panel is the parent and the measure for
    // everything below.
    if (!initWithBackground("gave_1.png", Color4B(0, 0, 0, 170))) return false;
    Scale9Sprite* panel = getBackground();
    const Size size = panel->getContentSize();

    m_rateButton = zokUISpriteEx::create("bkn_pic_3.png");
    m_rateButton->setEndTouchCallback(CallFuncN::create([this](Node*) { _onRate(); }));
    m_rateButton->setPosition(0.5f * size.width, 0.42f * size.height);
    Sprite* rateText = zok_CreateSprite("pfn_t_2.png", false);
    zok_ToNodeCenter(rateText, m_rateButton);
    m_rateButton->addChild(rateText);
    panel->addChild(m_rateButton);

    Sprite* message = zok_CreateSprite("pfn_t_1.png", false);
    message->setPosition(0.5f * size.width, 0.75f * size.height);
    message->setScale(0.9f);
    panel->addChild(message);

    zokUISpriteEx* notNow = zokUISpriteEx::create("bkn_pic_3.png");
    // Makes the button's own picture transparent; the words are a separate child sprite added on
    // top of it.
    notNow->setOpacity(0);
    notNow->setEndTouchCallback(CallFuncN::create([this](Node*) { _onClose(); }));
    notNow->setPosition(0.5f * size.width, 0.165f * size.height);
    Sprite* notNowText = zok_CreateSprite("pfn_t_3.png", false);
    zok_ToNodeCenter(notNowText, notNow);
    notNowText->setScale(0.8f);
    notNow->addChild(notNowText);
    panel->addChild(notNow);
    return true;
}

void CRateDialog::_onRate() {
    // Holds the dialog until this method ends, whatever references hide() gives up.
    RefPtr<CRateDialog> keep(this);
    hide();
    // Switches off the condition for the result screen's automatic prompt.
    GameData::getInstance()->setYuanYi(false);
    CPlatformDelegate::doRate();
    CPlatformDelegate::doEventByName("rating-last");
    // This flag stops blinking on buttons built later in this run; the stored one below does so on
    // later starts too.
    CRateButton::m_isCallRate = true;
    UserDefault::getInstance()->setBoolForKey(CRateButton::kNoShowAgainKey, true);
}

void CRateDialog::_onClose() {
    hide();
}
