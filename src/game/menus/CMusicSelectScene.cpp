#include "game/menus/CMusicSelectScene.h"

#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/GameData.h"
#include "game/menus/CMainMenu.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"
#include "game/ui/zokUITableView.h"

namespace {

constexpr tf::Color4B kDim{0, 0, 0, 100};
constexpr float kRowHeight = 52.f;
// The panel picture is shared with the settings, whose title sits on a dark band at its top;
// rows stay below that band, where their dark titles can be read.
constexpr float kHeaderHeight = 100.f;
constexpr float kBottomMargin = 10.f;
constexpr int kRowPictureTag = 1;
// Rows 0 to 16 have a picture each; the later ones share a second name pattern.
constexpr int kLastNumberedRow = 16;
constexpr const char* kScrollHintKey = "hadScroll";
constexpr const char* kLastSongKey = "laseSelIndex";

CMusicManager* music() {
    return CSingleton<CMusicManager>::getInstance();
}

}  // namespace

CMusicSelectScene* CMusicSelectScene::create() {
    return tf::createWith(new CMusicSelectScene(),
                          [](CMusicSelectScene* panel) { return panel->init(); });
}

std::string CMusicSelectScene::rowPicture(int row) {
    char name[32];
    if (row <= kLastNumberedRow) {
        std::snprintf(name, sizeof name, "bk_t_%02d.png", row + 56);
    } else {
        std::snprintf(name, sizeof name, "bk_t_72_%d.png", row - kLastNumberedRow);
    }
    return name;
}

CMusicSelectScene::CMusicSelectScene() {
    const tf::Size win = tf::Director::getInstance()->getVisibleSize();

    tf::LayerColor* dim = tf::LayerColor::create(kDim);
    addChild(dim, -2);
    auto* swallow = tf::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](tf::Touch*, tf::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, dim);

    m_highlight = zok_CreateSprite("sz_bg_2png.png", false);
    m_highlight->setName(kHighlightName);

    m_background = zok_CreateSprite("sz_bg_1.png", false);
    const tf::Size panel = m_background->getContentSize();
    m_background->setPosition(win.width / 2.f, -panel.height / 2.f);
    addChild(m_background, -1);
    m_background->runAction(tf::Sequence::create(
        tf::EaseIn::create(
            tf::MoveTo::create(0.2f,
                               tf::Vec2(win.width / 2.f, win.height / 2.f + 0.08f * panel.height)),
            0.8f),
        tf::MoveTo::create(0.1f, tf::Vec2(win.width / 2.f, win.height / 2.f)), nullptr));

    CMusicManager* manager = music();
    m_selectedRow = manager->getCurPlayFilenameIndex() == CMusicManager::kNoSong
                        ? 0
                        : static_cast<int>(manager->getCurPlayFilenameIndex()) + 1;
    if (manager->getIsRandomPlayMusic()) m_selectedRow = 0;
    m_previousRow = m_selectedRow;
    m_musicIds = manager->getAllMusicInfos();

    const float listHeight = panel.height - kHeaderHeight - kBottomMargin;
    m_list = zokUITableView::create(tf::Size(panel.width, listHeight),
                                    tf::Size(panel.width, kRowHeight), true);
    m_list->setPosition(panel.width / 2.f, kBottomMargin + listHeight / 2.f);
    m_list->setCellProcessCallback(
        tf::CallFuncN::create([this](tf::Node* cell) { _cellProcess(cell); }));
    m_list->setCellTouchCallback(
        tf::CallFuncN::create([this](tf::Node* cell) { _cellTouch(cell); }));
    m_list->setCellCount(static_cast<int>(m_musicIds.size()) + 1);
    m_list->reloadData();

    tf::UserDefault* store = tf::UserDefault::getInstance();
    if (!store->getBoolForKey(kScrollHintKey, false)) {
        store->setBoolForKey(kScrollHintKey, true);
        // Gliding to the far end once shows a first-time player that the list scrolls.
        runAction(tf::Sequence::create(tf::DelayTime::create(0.5f), tf::CallFunc::create([this] {
                                           m_list->getTableView()->setContentOffsetInDuration(
                                               tf::Vec2::ZERO, 1.f);
                                       }),
                                       nullptr));
    }
    m_background->addChild(m_list);

    // The band at the panel's top carries the panel's name, as it does in the settings.
    tf::Sprite* title = zok_CreateSprite("songs_title.png", false);
    title->setPosition(perVec2(0.5f, 0.93f, m_background));
    m_background->addChild(title);

    zokUIButton* close = zokUIButton::create("sz_bt_1.png");
    close->setEndTouchCallback(tf::CallFuncN::create([this](tf::Node*) { _onReturn(); }));
    close->setPosition(perVec2(0.96f, 0.98f, m_background));
    close->setZoomOnTouchDown(false);
    m_background->addChild(close);

    manager->setCurPlayIndex(1);
    schedule([this](float dt) { _playMusic(dt); }, kPreviewInterval, "playMusic");
}

CMusicSelectScene::~CMusicSelectScene() {
    stopAllActions();
    unscheduleAllCallbacks();
}

void CMusicSelectScene::onkeyBack() {
    tf::log("CMusicSelectScene onkeyBack");
}

void CMusicSelectScene::_cellProcess(tf::Node* node) {
    const int row = m_list->getCurrentIndex();
    const std::string picture = rowPicture(row);
    tf::Node* cell = node;
    if (!cell) {
        cell = m_list->addCell();
        tf::Sprite* sprite = zok_CreateSprite(picture, false);
        // Centred in the row, whatever width the panel picture gives the rows.
        sprite->setPosition(perVec2(0.5f, 0.5f, cell));
        cell->addChild(sprite, 0, kRowPictureTag);
    }
    // The row number shows in node dumps, so a script can find a row.
    cell->setTag(row);
    auto* sprite = dynamic_cast<tf::Sprite*>(cell->getChildByTag(kRowPictureTag));
    if (sprite) sprite->setSpriteFrame(zok_GetSpriteFrame(picture));
    if (row == m_selectedRow) {
        if (m_highlight->getParent()) m_highlight->removeFromParentAndCleanup(false);
        m_highlight->setVisible(true);
        m_highlight->setPosition(sprite ? sprite->getPosition() : perVec2(0.5f, 0.5f, cell));
        cell->addChild(m_highlight, -1);
    } else if (cell->getChildByName(kHighlightName)) {
        m_highlight->setVisible(false);
    }
}

void CMusicSelectScene::_cellTouch(tf::Node* node) {
    auto* cell = dynamic_cast<tf::TableViewCell*>(node);
    if (!cell) return;
    m_selectedRow = cell->getIdx();
    m_list->updateCellAtIndex(m_previousRow);
    m_list->updateCellAtIndex(m_selectedRow);
    m_previousRow = m_selectedRow;

    CMusicManager* manager = music();
    manager->setIsRandomPlayMusic(m_selectedRow == 0);
    if (m_selectedRow == 0) {
        manager->doRandomMusic();
        GameData::getInstance()->setMusicSuiji(false);
        return;
    }
    const int song = m_selectedRow - 1;
    tf::UserDefault::getInstance()->setIntegerForKey(kLastSongKey, song);
    GameData::getInstance()->setMusicSuiji(true);
    manager->setCurPlayFileName(static_cast<unsigned>(song));
    manager->setCurPlayIndex(1);
}

void CMusicSelectScene::_playMusic(float) {
    if (m_selectedRow != 0) music()->doPlayMusic(true);
}

void CMusicSelectScene::_onReturn() {
    tf::RefPtr<CMusicSelectScene> keep(this);
    tf::Node* parent = getParent();
    removeFromParent();
    if (!parent) return;
    if (tf::Node* settings = parent->getChildByName(CMainMenu::kSettingViewName)) {
        settings->setVisible(true);
    }
}
