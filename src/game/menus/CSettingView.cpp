/*
 * Builds the settings panel in code and answers the taps on its rows. create runs initView, which
 * lays down a dimming layer, slides the panel in from below and hangs the rows on it through
 * addRow. Each row's button calls the member function given to addRow. The sound row's button and
 * caption stay in members because _onMusicBtn changes them later; rating, mail and the parents
 * page go to CPlatformDelegate.
 */
#include "game/menus/CSettingView.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/host/CPlatformDelegate.h"
#include "game/menus/CMainMenu.h"
#include "game/menus/CMusicSelectScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"

namespace {

constexpr const char* kFont = "fonts/jianti.ttf";
constexpr const char* kSoundOnTitle = "bk_t_48.png";
constexpr const char* kSoundOffTitle = "bk_t_49.png";
constexpr tf::Color4B kDim{0, 0, 0, 100};
constexpr tf::Color3B kTextColour{71, 66, 76};
constexpr float kIconX = -0.325f;
constexpr float kCaptionX = 0.059f;
constexpr float kParentsCaptionX = 0.06f;
constexpr float kOvershoot = 0.08f;

CMusicManager* music() {
    return CSingleton<CMusicManager>::getInstance();
}

}  // namespace

CSettingView* CSettingView::create() {
    return tf::createWith(new CSettingView(), [](CSettingView* view) { return view->initView(); });
}

// Walks back from the end over digits and dots and cuts there. With version "2.0", "Ver 1.4.1" is
// cut after the space and becomes "Ver 2.0", "Version" becomes "Version 2.0", and an empty text
// gives the version alone.
std::string CSettingView::versionText(const std::string& localized, const std::string& version) {
    size_t start = localized.size();
    while (start > 0) {
        const char c = localized[start - 1];
        if ((c < '0' || c > '9') && c != '.') break;
        --start;
    }
    // A lone dot at the end is punctuation, not a version.
    const bool hasNumber = localized.find_first_of("0123456789", start) != std::string::npos;
    if (!hasNumber) return localized.empty() ? version : localized + " " + version;
    return localized.substr(0, start) + version;
}

bool CSettingView::initView() {
    if (!init()) return false;
    const tf::Size win = tf::Director::getInstance()->getVisibleSize();

    tf::LayerColor* dim = tf::LayerColor::create(kDim);
    addChild(dim, -2);
    auto* swallow = tf::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](tf::Touch*, tf::Event*) { return true; };
    // Scene graph priority asks the nodes in front first. The dim layer lies at -2, behind the
    // panel at -1, so it takes just the touches that nothing above it swallowed.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, dim);

    m_panel = zok_CreateSprite("sz_bg_1.png", false);
    const tf::Size panel = m_panel->getContentSize();
    // Starts with the panel's top at the window's bottom edge: a panel 800 high has its centre at
    // -400.
    m_panel->setPosition(win.width / 2.f, -panel.height / 2.f);
    addChild(m_panel, -1);

    tf::Label* version = tf::Label::createWithTTF(
        versionText(getLocalString("versionCode"), TILEFALL_VERSION), kFont, 15.f);
    version->setAnchorPoint(tf::Vec2::ANCHOR_MIDDLE);
    // The foot of the panel picture is light: white text would not show on it.
    version->setTextColor(tf::Color4B(kTextColour, 255));
    version->setPosition(panel.width / 2.f, 30.f);
    m_panel->addChild(version);

    // Rises past the centre by 8% of the panel's height, then settles back in 0.1 seconds. For a
    // panel 800 high the overshoot is 64 points.
    m_panel->runAction(tf::Sequence::create(
        tf::EaseIn::create(
            tf::MoveTo::create(
                0.2f, tf::Vec2(win.width / 2.f, win.height / 2.f + kOvershoot * panel.height)),
            0.8f),
        tf::MoveTo::create(0.1f, tf::Vec2(win.width / 2.f, win.height / 2.f)), nullptr));

    tf::Sprite* title = zok_CreateSprite("bk_t_47.png", false);
    title->setPosition(perVec2(0.5f, 0.93f, m_panel));
    m_panel->addChild(title);
    tf::Sprite* picture = zok_CreateSprite("sz_ic_5.png", false);
    picture->setPosition(perVec2(0.5f, 0.87f, m_panel));
    m_panel->addChild(picture);

    m_soundTitle =
        zok_CreateSprite(music()->getIsEnablePlayMusic() ? kSoundOnTitle : kSoundOffTitle, false);
    m_soundBtn = addRow(0.77f, "sz_ic_1.png", m_soundTitle, &CSettingView::_onMusicBtn);
    addRow(0.66f, "sz_ic_2.png", zok_CreateSprite("bk_t_50.png", false), &CSettingView::_onRankBtn);
    addRow(0.55f, "sz_ic_3.png", zok_CreateSprite("bk_t_51.png", false),
           &CSettingView::_onSelMusic);
    addRow(0.44f, "sz_ic_4.png", zok_CreateSprite("bk_t_52.png", false),
           &CSettingView::_onSendEmail);
    tf::Label* parents = tf::Label::createWithTTF(getLocalString("forparents"), kFont, 20.f);
    parents->setAnchorPoint(tf::Vec2::ANCHOR_MIDDLE);
    parents->setTextColor(tf::Color4B(kTextColour, 255));
    zokUIButton* parentsRow = addRow(0.33f, "sz_ic_2.png", parents, &CSettingView::_onForParents);
    // Has to follow addRow, which has just placed the caption with kCaptionX. Only x changes; the
    // caption stays at half the row's height.
    parents->setPositionX(parentsRow->getNormalNode()->getContentSize().width *
                          (0.5f + kParentsCaptionX));

    zokUIButton* close = zokUIButton::create("sz_bt_1.png");
    close->setZoomOnTouchDown(false);
    close->setPosition(perVec2(0.96f, 0.98f, m_panel));
    close->setEndTouchCallback(
        tf::CallFuncN::create([this](tf::Node* node) { _onReturnBtn(node); }));
    m_panel->addChild(close);
    return true;
}

// Icon and caption offsets are fractions of the look's width, counted from its middle: on a look
// 400 wide the icon sits at 400 * 0.175 = 70.
zokUIButton* CSettingView::addRow(float y, const std::string& icon, tf::Node* caption,
                                  void (CSettingView::*handler)(tf::Node*)) {
    zokUIButton* button = zokUIButton::create("sz_bt_2.png");
    button->setZoomOnTouchDown(false);
    button->setPosition(perVec2(0.5f, y, m_panel));
    button->setEndTouchCallback(
        tf::CallFuncN::create([this, handler](tf::Node* node) { (this->*handler)(node); }));
    // The pictures go on the normal look, whose origin is the button's bottom-left corner.
    tf::Node* look = button->getNormalNode();
    const tf::Size size = look->getContentSize();
    tf::Sprite* iconSprite = zok_CreateSprite(icon, false);
    iconSprite->setPosition(size.width * (0.5f + kIconX), size.height / 2.f);
    look->addChild(iconSprite);
    caption->setPosition(size.width * (0.5f + kCaptionX), size.height / 2.f);
    look->addChild(caption);
    m_panel->addChild(button);
    return button;
}

void CSettingView::onkeyBack() {
    tf::log("CSettingView::onkeyBack()");
}

void CSettingView::_onMusicBtn(tf::Node*) {
    // Holds the state before the tap, so each use below reads as the reverse of the new state:
    // when the sound was on, the caption gets the "off" picture.
    const bool on = music()->getIsEnablePlayMusic();
    m_soundBtn->setPlayTouchSound(on);
    music()->setIsEnablePlayMusic(!on);
    m_soundTitle->setSpriteFrame(zok_GetSpriteFrame(on ? kSoundOffTitle : kSoundOnTitle));
    zokUIButton::setTouchMusic(on ? "" : kClickSound);
    zok_PlayEffect(kClickSound, false, false);
}

void CSettingView::_onRankBtn(tf::Node*) {
    CPlatformDelegate::doRate();
}

void CSettingView::_onSelMusic(tf::Node*) {
    tf::Node* menu = getParent();
    if (!menu) return;
    // The panel is hidden, not removed, and the song selection becomes the menu's child: under the
    // hidden panel it would not be drawn.
    setVisible(false);
    if (CMusicSelectScene* songs = CMusicSelectScene::create()) {
        menu->addChild(songs, CMainMenu::kOverlayZOrder, CMainMenu::kMusicSelectName);
    }
}

void CSettingView::_onSendEmail(tf::Node*) {
    CPlatformDelegate::doSendEmail();
}

void CSettingView::_onForParents(tf::Node*) {
    CPlatformDelegate::openWebUrl(kPrivacyPolicyUrl);
}

void CSettingView::_onReturnBtn(tf::Node*) {
    // The parent's reference may be the last one, so nothing after this call may touch the view.
    removeFromParent();
}
