/*
 * Builds the paged grid of mode tiles with its bottom buttons, and turns a tap into a started
 * game, a fanned-out pop-up or a dialog of six modes. Tiles, titles and grey states come from the
 * rows of the mode table, and the tile's tag is the key that leads a tap back to its row. Grid
 * taps and the random button meet in _onMenuItemTouch, which either opens a pop-up inside the
 * spotlight or hands the mode to the table to start. Drags move the one node that holds the grid,
 * and two flags keep taps and further drags out while it slides. The bottom row must be built
 * before the tiles, because their layout starts from its height.
 */
#include "game/menus/CModeSel_New.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/menus/BtnPopDialog.h"
#include "game/menus/CPopMenu.h"
#include "game/menus/SlideLayer.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

constexpr tf::Color4B kBackground{235, 234, 232, 255};
// Horizontal travel from which a touch counts as a drag, so that the tile under the finger starts
// nothing.
constexpr float kDragThreshold = 5.f;
// Share of the screen width a drag must exceed to turn the page: on a width of 480 that is 48.
constexpr float kPageTurnShare = 0.1f;
// Upper limit in seconds for a slide, reached by a drag of half the screen width or more.
constexpr float kLongestSlide = 0.5f;
constexpr float kSlideEaseRate = 2.f;
constexpr float kButtonGap = 6.f;

// The format must hold exactly one int conversion. A result longer than 31 characters is cut off.
std::string numbered(const char* format, int n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Null when the table has no row for the tag, so callers check before they read it.
const CModeTable::Row* rowOf(int tag) {
    return CSingleton<CModeTable>::getInstance()->find(tag);
}

// World position of a node, whichever parent it sits in. This lets a tile inside the shifted grid
// be matched with the spotlight: a tile at x = W + 100 on the second page, with the grid moved to
// -W, comes out at 100. A node without a parent is taken to be in world coordinates already.
tf::Vec2 onScreen(const tf::Node* node) {
    const tf::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

// The main menu loads these before it calls create(), so the list has to stay in step with the
// pictures init() uses.
std::vector<std::string> CModeSel_New::pictures() {
    return {"bk_bg_3.jpg", "levelTiles.png"};
}

CModeSel_New* CModeSel_New::create() {
    return tf::createWith(new CModeSel_New(), [](CModeSel_New* scene) { return scene->init(); });
}

CModeSel_New::~CModeSel_New() = default;

bool CModeSel_New::init() {
    if (!tf::Scene::init()) return false;
    CPlatformDelegate::setBannerVisible(false);
    setSceneBgColor(kBackground);
    GameData* data = GameData::getInstance();
    data->setColorSuijiCaise(false);
    data->setColorSuijiTo(true);

    tf::Sprite* background = zok_CreateSprite("bk_bg_3.jpg", false);
    background->setPosition(perVec2(0.5f, 0.5f));
    zok_ToWinSize(background);
    addChild(background, -2);
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("levelTiles.plist");

    const int count = CSingleton<CModeTable>::getInstance()->modeCount();

    m_stencil = zok_CreateSprite("cai_11.png", false);
    // The clip is inverted: what is added to the spotlight is drawn everywhere except where the
    // stencil lies, so the tapped tile stays visible through the pop-up's layer.
    m_spotlight = tf::ClippingNode::create(m_stencil);
    m_spotlight->setInverted(true);
    m_spotlight->setAlphaThreshold(0.f);
    addChild(m_spotlight, kSpotlightZOrder);

    m_curPage = 0;
    m_tileCount = count;
    // Rounds up, so a partly filled page counts: 24 modes give 35 / 12 = 2 pages, 25 give 36 / 12
    // = 3. An empty table still has one page, which keeps the page clamp in slideItems valid.
    m_pageCount = std::max(1, (count + kTilesPerPage - 1) / kTilesPerPage);

    // Sets m_dialogPos, whose height _buildTiles reads to keep the grid above the buttons. The
    // stencil made above is needed there too, as the measure for the tile scale.
    _buildBottomButtons();
    _buildTiles();

    m_slideLayer = SlideLayer::create(this);
    addChild(m_slideLayer, kSlideLayerZOrder);
    if (!CSingleton<CMusicManager>::getInstance()->getIsEnablePlayMusic()) {
        tf::AudioEngine::getInstance()->setEffectsVolume(0.f);
    }
    return true;
}

void CModeSel_New::_buildBottomButtons() {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    std::array<MySprite*, 4> buttons{};
    for (int i = 0; i < 4; ++i) {
        // The loop index ties three things together: picture 14 + i, the button's tag and the
        // BottomButton value. Reordering one means reordering all of them.
        buttons[i] = MySprite::create(numbered("#bk_bt_%d.png", 14 + i),
                                      [this](MySprite* button) { _onBottomButton(button); });
    }
    const auto width = [](const MySprite* b) { return b ? b->getContentSize().width : 0.f; };
    const float h17 = buttons[kHot] ? buttons[kHot]->getContentSize().height : 0.f;
    float x =
        (win.width - 3.f * width(buttons[kHot]) - width(buttons[kBack]) - 2.f * kButtonGap) / 2.f;
    for (int i = 0; i < 4; ++i) {
        MySprite* button = buttons[i];
        // A missing button takes no room in the row, and the ones after it move left.
        if (!button) {
            tf::log("mode selection: bottom button %d is missing", i);
            continue;
        }
        button->setTag(i);
        button->setAnchorPoint({0.f, 0.f});
        button->setPosition(x, 0.f);
        addChild(button, 1);
        x += width(button) + kButtonGap;
    }

    tf::Sprite* bar = zok_CreateSprite("bk_pic_3.png", false);
    bar->setPosition(0.5f * win.width, 1.2f * h17);
    addChild(bar);
    // The top edge of the hot button: dialogs are placed here, and _buildTiles takes its y as the
    // height of the row.
    m_dialogPos = tf::Vec2(0.5f * win.width, h17);
}

void CModeSel_New::_buildTiles() {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    const float h17 = m_dialogPos.y;
    const float usable = (H - 1.2f * h17) * 0.9f;
    const float gy = 0.03f * usable;
    const float gx = 0.03f * 0.92f * W;
    // The largest square that fits both ways, three across and four down. With W = 480, H = 800
    // and a button height of 100, the width allows about 134 and the height about 139, so the cell
    // is 134.
    const float cell = std::min((0.92f * W - 3.f * gx) / 3.f, (usable - 3.f * gy) / 4.f);
    const tf::Size stencil = m_stencil->getContentSize();
    // All tiles take their scale from the stencil's height, so that the stencil, given a tile's
    // scale, matches the cell. A stencil of no height leaves the scale at 1 instead of dividing by
    // zero.
    m_tileScale = stencil.height > 0.f ? cell / stencil.height : 1.f;
    const float cw = stencil.width * m_tileScale;
    const float ch = stencil.height * m_tileScale;

    m_items = tf::Node::create();
    addChild(m_items);
    float lowest = H;
    for (int k = 0; k < m_tileCount; ++k) {
        const int page = k / kTilesPerPage;
        const int row = (k % kTilesPerPage) / kColumns;
        // Works without the page because a page holds whole rows: tile 16 is on page 1, row 16 %
        // 12 / 3 = 1, column 16 % 3 = 1.
        const int column = k % kColumns;
        // The three columns are centred on their page, and each page lies one screen width to the
        // right of the one before. Vertically, a third of the height left over goes above the
        // first row and the rest below the last.
        const tf::Vec2 place(
            (W - (2.f * gx + 3.f * cw)) / 2.f + column * (gx + cw) + cw / 2.f + page * W,
            H - ch / 2.f - row * (ch + gy) - ((H - 1.2f * h17) - 3.f * gy - 4.f * ch) / 3.f);
        // Taken before the tile is made, so a place whose tile is missing still counts for the
        // height of the dots.
        lowest = std::min(lowest, place.y);
        zokUISpriteEx* tile = createModeTile(k);
        if (!tile) continue;
        // Every tile shows as a square of the cell's side.
        const tf::Size size = tile->getContentSize();
        float sx = m_tileScale;
        float sy = m_tileScale;
        if (size.width > 0.f && size.height > 0.f) {
            // The longer side is squeezed to the shorter one: a 200 by 250 picture gets sy = 0.8 *
            // sx and shows as 200 by 200, times the scale.
            if (size.width <= size.height) {
                sy = m_tileScale * size.width / size.height;
            } else {
                sx = m_tileScale * size.height / size.width;
            }
        }
        tile->setPosition(place);
        tile->setScale(sx, sy);
        m_items->addChild(tile);
        // The title is a sibling of the tile, not its child, so it needs the same scale and place
        // set on it.
        if (tf::Sprite* title = createModeTitle(k)) {
            title->setScale(sx, sy);
            title->setPosition(place);
            m_items->addChild(title, 1);
        }
        if (const CModeTable::Row* mode = rowOf(k); mode && mode->badge) {
            tf::Sprite* badge = zok_CreateSprite("bkn_pic_1.png", false);
            badge->setAnchorPoint({1.f, 1.f});
            badge->setPosition(perVec2(0.95f, 0.95f, tile));
            // The badge is a separate sprite and has to be greyed along with its tile.
            if (tile->isGray()) badge->setGreyscale(true);
            tile->addChild(badge);
        }
    }

    // Halfway between the line of the bar and the lower edge of the last row.
    const float dotsY = (1.2f * h17 + (lowest - cw / 2.f)) / 2.f;
    for (int page = 0; page < m_pageCount; ++page) {
        tf::Sprite* dot = zok_CreateSprite("bk_pic_1.png", false);
        // Three pages put the dots at 0.46, 0.50 and 0.54 of the width. The marker starts on the
        // first, matching m_curPage = 0.
        dot->setPosition(0.46f * W + 0.04f * W * page, dotsY);
        addChild(dot);
        m_pageDots.push_back(dot);
    }
    m_pageMarker = zok_CreateSprite("bk_pic_2.png", false);
    m_pageMarker->setPosition(0.46f * W, dotsY);
    addChild(m_pageMarker);
}

// The caller places, scales and adds the tile, and must cope with null for a tag without a row or
// a picture that could not be made. An unbuilt mode still gets its callback; _onMenuItemTouch is
// what refuses to start it.
zokUISpriteEx* CModeSel_New::createModeTile(int tag) {
    const CModeTable::Row* row = rowOf(tag);
    if (!row) return nullptr;
    zokUISpriteEx* tile = zokUISpriteEx::create(row->tileImage);
    if (!tile) return nullptr;
    tile->setTag(tag);
    tile->setScaleOnTouch(false);
    tile->setEndTouchCallback(
        tf::CallFuncN::create([this](tf::Node* node) { _onMenuItemTouch(node); }));
    if (!row->isBuilt()) tile->setEnableGray(true, true);
    return tile;
}

tf::Sprite* CModeSel_New::createModeTitle(int tag) {
    const CModeTable::Row* row = rowOf(tag);
    if (!row || row->titleImage.empty()) return nullptr;
    tf::Sprite* title = zok_CreateSprite(row->titleImage, false);
    if (!row->isBuilt()) title->setGreyscale(true);
    return title;
}

void CModeSel_New::_onMenuItemTouch(tf::Node* node) {
    // A finger lifted at the end of a drag must not start the tile beneath it.
    if (m_itemsMoving) return;
    GameData* data = GameData::getInstance();
    const bool random = node == nullptr;
    data->setSuiJi(random);
    // Keeps the remainder below from dividing by zero when the table is empty.
    const int count = std::max(1, m_tileCount);
    const int tag = random ? static_cast<int>(tf::Random::lrand48() % count) : node->getTag();

    const CModeTable::Row* row = rowOf(tag);
    if (!row || !row->isBuilt()) {
        tf::log("mode %d is not built yet; nothing starts", tag);
        return;
    }
    if (row->replayOnly) {
        tf::log("mode %d starts only from the result screen's random play", tag);
        return;
    }
    if (!random) {
        // Only for a tapped tile: on a random start _onBottomButton makes this call itself.
        CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
        // The stencil goes over the tapped tile before the pop-up opens, in the spotlight's own
        // coordinates, and takes both scales because tiles may be squeezed on one axis.
        m_stencil->setPosition(m_spotlight->convertToNodeSpace(onScreen(node)));
        m_stencil->setScale(node->getScaleX(), node->getScaleY());
        if (_openPopMenu(tag, node)) return;
    }
    // A tile that gets here has no pop-up to choose from, so it starts sub-mode 0. A random start
    // skips the pop-up and lets the table choose.
    m_chosenSubMode = random ? CModeTable::chooseSubMode(*row, -1) : 0;
    CSingleton<CModeTable>::getInstance()->startWhenReady(tag, m_chosenSubMode);
}

// True means the tap is dealt with and the caller must not start the game itself.
bool CModeSel_New::_openPopMenu(int tag, tf::Node* node) {
    const CModeTable::Row* row = rowOf(tag);
    if (!row || !row->popUp) return false;
    CPopMenu* menu = CPopMenu::create(tag);
    if (!menu) {
        // Its buttons are what start the game, so without them nothing starts.
        tf::log("mode %d: its pop-up menu could not be made", tag);
        return true;
    }
    // Tiles made for the grid carry no user object and keep this fan. A tile with a node as its
    // user object picks one of three others by that node's name: "left" the first, "mid" the
    // second, anything else the third.
    CModeTable::Fan fan = row->popUp->grid;
    if (const auto* placement = dynamic_cast<const tf::Node*>(node->getUserObject())) {
        const std::string& side = placement->getName();
        fan = row->popUp->dialog[side == "left" ? 0 : side == "mid" ? 1 : 2];
    }
    const tf::Vec2 centre = m_spotlight->convertToNodeSpace(onScreen(node));
    menu->setPosInfo(centre + tf::Vec2(fan.d, 0.f), centre + tf::Vec2(fan.e, 0.f), fan.start,
                     fan.step);
    // The old menu is hidden before the new one is recorded, so one pop-up at a time is tracked as
    // open.
    if (m_openPopMenu) m_openPopMenu->hide();
    menu->setOwner(this);
    m_openPopMenu = menu;
    menu->show(m_spotlight);
    return true;
}

void CModeSel_New::visit(tf::Renderer& renderer, const tf::AffineTransform& parentTransform) {
    // The spotlight draws two whole-screen layers each frame; with no pop-up in it, it shows
    // nothing, so it is skipped.
    if (m_spotlight) m_spotlight->setVisible(!m_spotlight->getChildren().empty());
    // Comes after the visibility is set, so a pop-up added since the last frame is drawn in this
    // one.
    CSceneEx::visit(renderer, parentTransform);
}

void CModeSel_New::_onPopMenuClosed(CPopMenu* menu) {
    // The comparison matters when one menu replaces another: a late call from the old one must not
    // clear the pointer to the new one.
    if (m_openPopMenu == menu) m_openPopMenu = nullptr;
}

void CModeSel_New::_onBottomButton(MySprite* button) {
    GameData* data = GameData::getInstance();
    // Lifts the pressed button just above the dialog's z-order, 201 over 200, and disables it
    // against a second press. resetBottomBtnZorder undoes both.
    const auto raise = [this, button] {
        reorderChild(button, kRaisedButtonZOrder);
        button->setEnabled(false);
    };
    switch (button->getTag()) {
        case kBack:
            CPlatformDelegate::doEventByName("back");
            onkeyBack();
            break;
        case kFavourites:
            data->setPopMenuNumber(1);
            CPlatformDelegate::doEventByName("favorite");
            // Has to come before the callback, which may find nothing to open and reset the
            // buttons at once. Raised afterwards, the button would stay disabled.
            raise();
            favorate_callBack();
            break;
        case kRandom:
            data->setPopMenuNumber(0);
            CPlatformDelegate::doEventByName("random");
            _onMenuItemTouch(nullptr);
            break;
        case kHot:
            data->setPopMenuNumber(2);
            CPlatformDelegate::doEventByName("hot");
            raise();
            hot_callBack();
            break;
        default:
            return;
    }
    // Reached after the back button as well, when this screen may already have been popped, so
    // nothing here uses its members.
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
}

void CModeSel_New::favorate_callBack() {
    const std::vector<int> favourites = GameData::getInstance()->getRank3List();
    if (favourites.size() != 6) {
        // Nothing opens, so nothing would ever give the buttons back.
        resetBottomBtnZorder();
        GameData::getInstance()->setPopMenuNumber(0);
        return;
    }
    _openDialog(favourites);
}

void CModeSel_New::hot_callBack() {
    _openDialog(CSingleton<CModeTable>::getInstance()->hotModes());
}

void CModeSel_New::_openDialog(const std::vector<int>& tags) {
    if (tags.size() != 6) {
        tf::log("mode selection: a dialog needs six modes, not %zu", tags.size());
        resetBottomBtnZorder();
        GameData::getInstance()->setPopMenuNumber(0);
        return;
    }
    BtnPopDialog* dialog =
        BtnPopDialog::create(this, tags[0], tags[1], tags[2], tags[3], tags[4], tags[5]);
    if (!dialog) return;
    dialog->setBgPos(m_dialogPos);
    addChild(dialog, kDialogZOrder);
}

void CModeSel_New::resetBottomBtnZorder() {
    // Looks among the scene's own children. Tiles use the same low numbers as tags but hang under
    // m_items, and the cast skips whatever is not a button.
    for (int tag = kBack; tag <= kHot; ++tag) {
        auto* button = dynamic_cast<MySprite*>(getChildByTag(tag));
        if (!button) continue;
        reorderChild(button, 1);
        button->setEnabled(true);
    }
}

void CModeSel_New::_onSlideBegan() {
    // The delta passed to slideItems counts from the start of the touch, so the page it is applied
    // to must be the one shown at that moment.
    m_dragStartPage = m_curPage;
}

void CModeSel_New::slideItems(const tf::Vec2& delta) {
    // Moves that arrive during a slide are dropped, so a running slide is never restarted halfway.
    if (m_sliding) return;
    const float W = tf::Director::getInstance()->getWinSize().width;
    m_itemsMoving = std::fabs(delta.x) >= kDragThreshold;
    // Pages turn from the page the drag began on, so a long drag turns one page, not several.
    if (delta.x > kPageTurnShare * W) {
        // Dragging right goes back a page, dragging left goes forward, and the first and last page
        // hold. With W = 480 a drag of 60 turns the page; one of 30 leaves m_curPage alone and the
        // grid settles where it was.
        m_curPage = std::max(0, m_dragStartPage - 1);
    } else if (delta.x < -kPageTurnShare * W) {
        m_curPage = std::min(m_pageCount - 1, m_dragStartPage + 1);
    }
    // Cleared only by the callback at the end of the sequence below. Stopping the grid's actions
    // from elsewhere would leave both flags set, and neither drags nor taps would work any more.
    m_sliding = true;
    // Grows with the drag: 120 of 480 gives 0.25 seconds, and from 240 on it stays at 0.5.
    const float duration = std::min(std::fabs(delta.x) / W, kLongestSlide);
    m_items->stopAllActions();
    m_items->runAction(tf::Sequence::create(
        tf::EaseOut::create(tf::MoveTo::create(duration, tf::Vec2(-m_curPage * W, 0.f)),
                            kSlideEaseRate),
        tf::CallFunc::create([this] {
            m_sliding = false;
            m_itemsMoving = false;
        }),
        nullptr));
    // The marker gets there slightly ahead of the page: 0.4 seconds for a slide of 0.5.
    updatePageSp(0.8f * duration, m_curPage);
}

void CModeSel_New::updatePageSp(float duration, int page) {
    // A page without a dot leaves the marker where it is.
    if (page < 0 || page >= static_cast<int>(m_pageDots.size())) return;
    m_pageMarker->stopAllActions();
    m_pageMarker->runAction(tf::MoveTo::create(duration, m_pageDots[page]->getPosition()));
}

void CModeSel_New::onEnter() {
    CSceneEx::onEnter();
    CMusicManager* music = CSingleton<CMusicManager>::getInstance();
    music->restoreIndex();
    if (music->getIsRandomPlayMusic()) music->doRandomMusic();
    m_openPopMenu = nullptr;
    CPlatformDelegate::setBannerVisible(false);
}

void CModeSel_New::onExit() {
    // Hidden while the scene is still up; onEnter then starts with no pop-up recorded.
    if (m_openPopMenu) m_openPopMenu->hide();
    CSceneEx::onExit();
}

void CModeSel_New::onkeyBack() {
    // The first press closes only the pop-up, and the next one leaves the screen. The back button
    // on the bottom row takes this path too.
    if (m_openPopMenu) {
        m_openPopMenu->hide();
        return;
    }
    tf::Director::getInstance()->popScene();
}
