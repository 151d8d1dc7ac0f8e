/*
 * Builds a dialog panel with a title and one or two buttons and passes each click on to a stored
 * callback. Both factories go through createWithButtons, which has initBox set up the panel, makes
 * the buttons from the class-wide images and lets initWithNode place them. A click ends in
 * runButtonCallback, which hides the box before it runs the callback.
 */
#include "game/ui/zokUIMessageBox.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"
#include "game/ui/zokUiGlobalData.h"

using namespace tf;

std::array<std::string, 4> zokUIMessageBox::m_leftBtnImages;
std::array<std::string, 4> zokUIMessageBox::m_rightBtnImages;
std::string zokUIMessageBox::m_dialogBackgroundImage;

namespace {
constexpr float kTwoButtonScale = 1.15f;
}  // namespace

// A state outside 0 to 3 is ignored. The images are read while a box is being created, so a change
// here affects later boxes only.
void zokUIMessageBox::setLeftButtonStateImageWithEvent(int state, const std::string& image) {
    if (state >= 0 && state < 4) m_leftBtnImages[state] = image;
}

void zokUIMessageBox::setRightButtonStateImageWithEvent(int state, const std::string& image) {
    if (state >= 0 && state < 4) m_rightBtnImages[state] = image;
}

zokUIMessageBox* zokUIMessageBox::createWithOneButton(const std::string& image, int width,
                                                      int height) {
    return createWithButtons(image, width, height, false);
}

zokUIMessageBox* zokUIMessageBox::createWithTwoButtons(const std::string& image, int width,
                                                       int height) {
    return createWithButtons(image, width, height, true);
}

zokUIMessageBox* zokUIMessageBox::createWithButtons(const std::string& image, int width, int height,
                                                    bool two) {
    auto* box = tf::createWith(new zokUIMessageBox(), [&](zokUIMessageBox* b) {
        return b->initBox(image, width, height);
    });
    if (!box) return nullptr;
    auto makeButton = [box](const std::array<std::string, 4>& images, bool left) {
        zokUIButton* button = zokUIButton::create(images[kNormal], images[kPressed],
                                                  images[kNormalTitle], images[kPressedTitle]);
        if (!button) return button;
        // The click goes through the box instead of straight to a user callback, so
        // setLeftBtnCallback and setRightBtnCallback can be called after the box is made. The box
        // is captured as a plain pointer, which does not keep it alive.
        button->setEndTouchCallback(CallFuncN::create([box, left](Node* sender) {
            if (left) {
                box->onLeftBtnClicked(sender);
            } else {
                box->onRightBtnClicked(sender);
            }
        }));
        return button;
    };
    std::vector<zokUIButton*> buttons;
    box->m_leftBtn = makeButton(m_leftBtnImages, true);
    if (box->m_leftBtn) buttons.push_back(box->m_leftBtn);
    if (two) {
        box->m_rightBtn = makeButton(m_rightBtnImages, false);
        // A button that could not be made is left out of the list; if just one remains,
        // initWithNode puts it in the middle.
        if (box->m_rightBtn) buttons.push_back(box->m_rightBtn);
        for (zokUIButton* button : buttons) button->setScale(kTwoButtonScale);
    }
    box->initWithNode(buttons);
    return box;
}

bool zokUIMessageBox::initBox(const std::string& image, int width, int height) {
    if (!initWithBackground(image.empty() ? m_dialogBackgroundImage : image,
                            Color4B(0, 0, 0, 170))) {
        return false;
    }
    // The box itself covers the whole window; the panel's size is kept separately in m_background.
    setContentSize(Director::getInstance()->getWinSize());
    if (width != -1 && height != -1) {
        setBackgroundSize(static_cast<float>(width), static_cast<float>(height));
    }
    // These settings live in a shared object, so creating any message box sets them to white and
    // 25 for its other users too.
    zokUiGlobalData::getInstance()->setLabelColor(Color3B::WHITE);
    zokUiGlobalData::getInstance()->setLabelFontSize(25.f);
    return true;
}

void zokUIMessageBox::initWithNode(const std::vector<zokUIButton*>& buttons) {
    m_buttons = buttons;
    const Size panel = m_background->getContentSize();
    const float y = 0.25f * panel.height + static_cast<float>(m_btnSpaceY);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // On a panel 400 x 420 a single button sits at x = 200, two at 100 and 300, with y
        // starting from 105.
        float x = buttons.size() == 1 ? 0.5f * panel.width : (i == 0 ? 0.25f : 0.75f) * panel.width;
        buttons[i]->setPosition(x, y);
        buttons[i]->setTag(static_cast<int>(i));
        m_background->addChild(buttons[i]);
    }
}

void zokUIMessageBox::setTitle(const std::string& text) {
    setTitle(zok_CreateLabel(text));
}

void zokUIMessageBox::setTitle(Node* title) {
    // The old title goes first, so a null argument, where the assert lets it through, leaves the
    // box without a title.
    if (m_title) {
        m_title->removeFromParent();
        m_title = nullptr;
    }
    TF_ASSERT(title != nullptr);
    if (!title) return;
    m_title = title;
    const Size panel = m_background->getContentSize();
    title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (auto* label = dynamic_cast<Label*>(title)) {
        label->setDimensions(0.9f * panel.width, 0.f);
        label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    }
    title->setScale(1.f);
    // On a 400 x 420 panel this is x = 200 and y = 281.4 plus m_titleSpaceY. The offset is read
    // only here, so set it before the title.
    title->setPosition(0.5f * panel.width,
                       static_cast<float>(m_titleSpaceY) + 0.67f * panel.height);
    m_background->addChild(title);
}

void zokUIMessageBox::setLeftBtnScale(float scale) {
    if (m_leftBtn) m_leftBtn->setScale(scale);
}

// On a one-button box m_rightBtn is null and the call does nothing.
void zokUIMessageBox::setRightBtnScale(float scale) {
    if (m_rightBtn) m_rightBtn->setScale(scale);
}

void zokUIMessageBox::runButtonCallback(CallFuncN* callback) {
    // Both references last until the end of the method, so the box outlives hide() and the
    // callback may replace itself through its setter while it runs. Without a callback, a click
    // just hides the box.
    RefPtr<zokUIMessageBox> keep(this);
    RefPtr<CallFuncN> hold(callback);
    hide();
    if (hold) {
        hold->setTarget(this);
        hold->executeWith(this);
    }
}

void zokUIMessageBox::onLeftBtnClicked(Node*) {
    runButtonCallback(m_leftCallback.get());
}

void zokUIMessageBox::onRightBtnClicked(Node*) {
    runButtonCallback(m_rightCallback.get());
}

// The box is already on show when it is returned. A caller can still attach a left button
// callback, and must expect null if creation failed.
zokUIMessageBox* zokShowMessageBox(const std::string& text) {
    zokUIMessageBox* box = zokUIMessageBox::createWithOneButton("lb_piece05.png", 400, 420);
    if (!box) return nullptr;
    box->setTitle(text);
    box->show(nullptr);
    return box;
}
