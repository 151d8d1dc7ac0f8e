#include "game/menus/CMainMenu.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PicturePreload.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/menus/CColorSelectView.h"
#include "game/menus/CModeSel_New.h"
#include "game/menus/CMusicSelectScene.h"
#include "game/menus/CSettingView.h"
#include "game/results/CGameFinishedScene.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"
#include "game/ui/zokUiGlobalData.h"

namespace {

constexpr tf::Color4B kBackground{235, 234, 232, 255};
constexpr float kBottomRowY = 0.13f;
constexpr float kStartButtonY = 250.f;
constexpr float kDesignHeight = 800.f;
constexpr float kBobDistance = 10.f;
constexpr float kBobTime = 0.5f;
constexpr float kBobPause = 0.1f;
// Seconds on the menu before the next screens' pictures are decoded in the background.
constexpr float kPreloadDelay = 0.4f;
constexpr float kPreloadInterval = 0.25f;
// The catalogue's sheet and the two sheets of every tile game, one at a time so that the frame
// each arrives in copies only that one; the result screen's pictures after them.
constexpr const char* kPreloadedSheets[] = {"levelTiles.png", "blocks.png", "platform.png"};
constexpr const char* kPreloadKey = "preloadNextScreens";

}  // namespace

CMainMenu::CMainMenu() {
    // Made by the singleton holder rather than by a create(), so it sets itself up here.
    tf::Scene::init();
    // The sheets come after the menu's first frame: the background has a namesake frame in
    // "blocks.plist" but is drawn from its own picture, and nothing else on the menu is drawn
    // from them.
    m_sheetsDue = m_loadingFlagDue = _applyDataFixes();
    setSceneBgColor(kBackground);
    _buildScreen();
}

CMainMenu::~CMainMenu() {
    stopAllActions();
    unscheduleAllCallbacks();
}

bool CMainMenu::_applyDataFixes() {
    GameData* data = GameData::getInstance();
    if (data->getGengxin18()) {
        data->setCountNumber(0);
        data->setYuanyiNum(7);
        data->setGengxin18(false);
    }
    if (data->getJiaZai()) {
        zokUiGlobalData::getInstance()->setLabelFontName("fonts/jianti.ttf");
        tf::FileUtils* files = tf::FileUtils::getInstance();
        files->addSearchPath("config");
        files->addSearchPath("shootmoon");
        return true;
    }
    return false;
}

void CMainMenu::_afterFirstFrame() {
    _loadSheets();
    // Cleared once the setup it calls for is complete, the sheets included; the write, synced
    // to disk, then holds up no frame on the way to the menu.
    if (m_loadingFlagDue) {
        m_loadingFlagDue = false;
        GameData::getInstance()->setJiaZai(false);
    }
    CSingleton<CMusicManager>::getInstance()->startPreloading();
}

void CMainMenu::_loadSheets() {
    if (!m_sheetsDue) return;
    m_sheetsDue = false;
    tf::SpriteFrameCache* frames = tf::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("blocks.plist");
    frames->addSpriteFramesWithFile("platform.plist");
}

void CMainMenu::_buildScreen() {
    const tf::Size win = tf::Director::getInstance()->getVisibleSize();

    tf::Sprite* background = zok_CreateSprite("syn_bg_3.jpg", false);
    background->setPosition(perVec2(0.5f, 0.5f));
    zok_ToWinSize(background);
    addChild(background);
    if (tf::ParticleSystem* particles = tf::ParticleSystem::create("shouye.plist")) {
        particles->setPosition(perVec2(0.65f, 0.9f, background));
        background->addChild(particles);
    }

    tf::Sprite* logo = zok_CreateSprite("syn_pic_1.png", false);
    logo->setPosition(perVec2(0.5f, 0.8f));
    logo->setScale(1.f);
    addChild(logo);
    tf::Sprite* title = zok_CreateSprite("syn_t_1.png", false);
    title->setPosition(perVec2(0.5f, 0.28f, logo));
    logo->addChild(title);

    zokUiGlobalData* ui = zokUiGlobalData::getInstance();
    ui->setLabelFontSize(30.f);
    ui->setLabelColor(tf::Color3B::BLACK);
    m_musicSelBtn = zokUIButton::create("setBtn1.png");
    m_musicSelBtn->setEndTouchCallback(
        tf::CallFuncN::create([this](tf::Node* node) { _onMusicSel(node); }));
    m_musicSelBtn->setPosition(130.f, kBottomRowY * win.height);
    addChild(m_musicSelBtn);

    ui->setLabelColor(tf::Color3B::WHITE);
    m_colorBtn = zokUIButton::create("selColor.png");
    m_colorBtn->setEndTouchCallback(
        tf::CallFuncN::create([this](tf::Node* node) { _onColor(node); }));
    m_colorBtn->setPosition(360.f, m_musicSelBtn->getPositionY());
    addChild(m_colorBtn);

    zokUIButton* settings = zokUIButton::create("sy_bt_4.png");
    settings->setEndTouchCallback(
        tf::CallFuncN::create([this](tf::Node* node) { _onSetting(node); }));
    settings->setPosition(perVec2(0.5f, kBottomRowY));
    addChild(settings);

    if (!CSingleton<CMusicManager>::getInstance()->getIsEnablePlayMusic()) {
        tf::AudioEngine::getInstance()->setEffectsVolume(0.f);
    }
}

void CMainMenu::onEnter() {
    CSceneEx::onEnter();
    const bool firstVisit = !m_shownBefore;
    if (firstVisit) {
        m_shownBefore = true;
        tf::RefPtr<CMainMenu> self(this);
        tf::Director::getInstance()->performFunctionInMainThread(
            [self] { self->_afterFirstFrame(); });
    }
    m_preloadStep = 0;
    schedule([this](float dt) { _preloadNextScreens(dt); }, kPreloadInterval,
             unsigned(std::size(kPreloadedSheets)), kPreloadDelay, kPreloadKey);
    CPlatformDelegate::setBannerVisible(false);
    zokUiGlobalData* ui = zokUiGlobalData::getInstance();
    ui->setLabelFontSize(60.f);
    ui->setLabelColor(tf::Color3B::WHITE);
    _addStartButton();
    // Back on the menu, the pictures and sounds only the last game used are let go, sheets'
    // included; what the menu shows (its new start button too) or plays stays, and so do the
    // sheets it preloads for the next screens. The first visit follows the loading scene,
    // which leaves nothing behind but the catalogue's background it loaded for it.
    if (firstVisit) return;
    CSingleton<CMusicManager>::getInstance()->releaseUnusedSounds();
    tf::TextureCache::getInstance()->removeUnusedTextures(kPreloadedSheets);
}

void CMainMenu::_addStartButton() {
    // A leftover from an exit that never happened must not leave two buttons on the screen.
    if (m_startBtn) m_startBtn->removeFromParent();
    char name[32];
    std::snprintf(name, sizeof name, "beginBtn%d.png", tf::Random::random(1, 3));
    m_startBtn = zokUIButton::create(name);
    m_startBtn->setEndTouchCallback(
        tf::CallFuncN::create([this](tf::Node* node) { _onNewGame(node); }));
    // The bottom row rises with a window taller than the design's 800 points: the start button
    // rises as much, so that it keeps clear of the settings button below it.
    const float height = tf::Director::getInstance()->getWinSize().height;
    m_startBtn->setPosition(perVec2(0.5f, 0.f).x,
                            kStartButtonY + kBottomRowY * std::max(0.f, height - kDesignHeight));
    m_startBtn->addChild(zok_CreateSprite("syn_t_2.png", false));
    m_startBtn->runAction(tf::RepeatForever::create(tf::Sequence::create(
        tf::MoveBy::create(kBobTime, tf::Vec2(0.f, -kBobDistance)),
        tf::DelayTime::create(kBobPause), tf::MoveBy::create(kBobTime, tf::Vec2(0.f, kBobDistance)),
        tf::DelayTime::create(kBobPause), nullptr)));
    addChild(m_startBtn);
}

void CMainMenu::_preloadNextScreens(float) {
    if (m_preloadStep < int(std::size(kPreloadedSheets))) {
        tf::TextureCache::getInstance()->addImageAsync(kPreloadedSheets[m_preloadStep], nullptr);
    } else {
        CGameFinishedScene::preloadPictures();
    }
    ++m_preloadStep;
}

void CMainMenu::onExit() {
    unschedule(kPreloadKey);
    if (m_startBtn) {
        m_startBtn->removeFromParent();
        m_startBtn = nullptr;
    }
    CSceneEx::onExit();
}

void CMainMenu::onkeyBack() {
    tf::Node* musicSelect = getChildByName(kMusicSelectName);
    tf::Node* settings = getChildByName(kSettingViewName);
    if (musicSelect && musicSelect->isVisible()) {
        musicSelect->removeFromParent();
        if (settings) settings->setVisible(true);
        return;
    }
    if (settings && settings->isVisible()) {
        settings->removeFromParent();
        return;
    }
    end();
}

void CMainMenu::_onNewGame(tf::Node*) {
    _loadSheets();
    // Only the last tap made while the pictures load opens the screen: one screen, not two.
    const unsigned call = ++m_newGameCalls;
    tf::PicturePreload::load(CModeSel_New::pictures(), [this, call] {
        if (call != m_newGameCalls || tf::Director::getInstance()->getRunningScene() != this)
            return;
        if (CModeSel_New* modes = CModeSel_New::create())
            tf::Director::getInstance()->pushScene(modes);
    });
}

void CMainMenu::_onMusicSel(tf::Node*) {
    _loadSheets();
    if (CMusicSelectScene* songs = CMusicSelectScene::create()) {
        addChild(songs, kOverlayZOrder, kMusicSelectName);
    }
}

void CMainMenu::_onColor(tf::Node*) {
    _loadSheets();
    CPlatformDelegate::setBannerVisible(false);
    if (CColorSelectView* colours = CColorSelectView::create()) {
        tf::Director::getInstance()->pushScene(colours);
    }
}

void CMainMenu::_onSetting(tf::Node*) {
    _loadSheets();
    if (CSettingView* settings = CSettingView::create()) {
        addChild(settings, kOverlayZOrder, kSettingViewName);
    }
}
