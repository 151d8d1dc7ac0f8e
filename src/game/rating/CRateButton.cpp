/*
 * Counts app starts in the user store and uses that count to decide whether a new rating button
 * blinks. onAppRun() has to run before buttons are built, because initButton() reads the static
 * count it leaves behind. A tap ends the blinking, sets a flag shared by all buttons of this run
 * and opens the dialog.
 */
#include "game/rating/CRateButton.h"

#include "engine/actions/Blink.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/RepeatForever.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/rating/CRateDialog.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUISpriteEx.h"

using namespace tf;

int CRateButton::m_appRunTimes = 0;
bool CRateButton::m_isCallRate = false;

namespace {
// Starts are counted up to this and then left alone.
constexpr int kBlinkFromRun = 5;
}  // namespace

void CRateButton::onAppRun() {
    UserDefault* store = UserDefault::getInstance();
    // The store holds the number of the coming start. The first start finds nothing, reads 1 and
    // writes 2; the fourth reads 4 and writes 5; the fifth and later read 5 and write nothing.
    m_appRunTimes = store->getIntegerForKey(kRunTimesKey, 1);
    if (m_appRunTimes <= kBlinkFromRun - 1)
        store->setIntegerForKey(kRunTimesKey, m_appRunTimes + 1);
}

CRateButton* CRateButton::create(const std::string& buttonImage, const std::string& blinkImage) {
    return tf::createWith(new CRateButton(), [&](CRateButton* button) {
        return button->initButton(buttonImage, blinkImage);
    });
}

bool CRateButton::initButton(const std::string& buttonImage, const std::string& blinkImage) {
    if (!init()) return false;
    m_rateBtn = zokUISpriteEx::create(buttonImage);
    if (!m_rateBtn) return false;
    m_rateBtn->setEndTouchCallback(CallFuncN::create([this](Node*) { onRateBtn(); }));
    addChild(m_rateBtn);
    // Decided once, while the button is built: a change of the flag or the stored choice does not
    // stop a button that already blinks.
    if (!m_isCallRate && m_appRunTimes >= kBlinkFromRun &&
        !UserDefault::getInstance()->getBoolForKey(kNoShowAgainKey, false)) {
        m_btnAniImg = zok_CreateSprite(blinkImage, false);
        m_btnAniImg->runAction(RepeatForever::create(Blink::create(1.f, 1)));
        addChild(m_btnAniImg);
    }
    return true;
}

void CRateButton::onRateBtn() {
    // A button hidden itself or through its direct parent ignores the tap; ancestors further up
    // are not checked.
    if (!isVisible() || (getParent() && !getParent()->isVisible())) return;
    if (m_btnAniImg) {
        m_btnAniImg->removeFromParent();
        // Cleared because the parent has let go of the sprite, and a second tap must not remove it
        // again.
        m_btnAniImg = nullptr;
    }
    m_isCallRate = true;
    if (CRateDialog* dialog = CRateDialog::create()) dialog->show(nullptr);
}
