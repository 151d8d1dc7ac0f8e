/*
 * Shows two strips of colour swatches above a moving preview and stores the choice in the shared
 * game data. A tap in onList1CellTouch stores the swatch and picks the tile pictures, then usually
 * calls onList1CellTouchUpdate, which also runs on a timer. That update reads the stored choice
 * back, moves the marker by reloading both strips and, in random mode, gives the preview a new
 * colour. A swatch is known by its strip's tag times 1000 plus its index, so m_selectedIndex
 * covers both strips.
 */
#include "game/menus/CColorSelectView.h"

#include <algorithm>

#include "engine/actions/CallFuncN.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/host/FullAdsHandler.h"
#include "game/shell/CSingleton.h"
#include "game/tiles/CColorMoveView.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"
#include "game/ui/zokUITableView.h"

namespace {

constexpr tf::Color4B kBackground{20, 20, 20, 255};
constexpr float kPreviewSpeed = 400.f;
constexpr float kSwatchSide = 60.f;
constexpr int kSwatchTag = 1;
constexpr const char* kMarkerName = "sel";
constexpr const char* kWhiteTile = "whiteBlock.png";
constexpr const char* kBlackTile = "main_black.png";

// A picture larger than its cell would cover the neighbouring swatches.
void fitToSwatch(tf::Sprite* sprite) {
    const tf::Size size = sprite->getContentSize();
    const float side = std::max(size.width, size.height);
    // Shrinks but never enlarges: a 120 by 80 picture is scaled to 0.5, one of 40 by 40 stays at
    // 1.
    sprite->setScale(side > kSwatchSide ? kSwatchSide / side : 1.f);
}

CGameDataMgr* dataMgr() {
    return CSingleton<CGameDataMgr>::getInstance();
}

}  // namespace

CColorSelectView* CColorSelectView::create() {
    return tf::createWith(new CColorSelectView(),
                          [](CColorSelectView* view) { return view->initView(); });
}

CColorSelectView::~CColorSelectView() {
    // The scheduled callback captures this view, so it must not outlive it.
    unscheduleAllCallbacks();
}

bool CColorSelectView::initView() {
    if (!init()) return false;
    const tf::Size win = tf::Director::getInstance()->getVisibleSize();
    setSceneBgColor(kBackground);

    auto* colours = CSingleton<CGameBlockColorConfig>::getInstance();
    // Both lists are filled before the strips are made, which take their cell counts and colours
    // from them.
    m_upperColors = colours->getTopColors();
    m_lowerColors = colours->getBottomColors();

    m_preview =
        CColorMoveView::create(static_cast<int>(win.width), static_cast<int>(win.height), 4, 4);
    if (!m_preview) return false;
    m_preview->m_speed = kPreviewSpeed;
    m_preview->setPositionY(0.f);
    m_preview->starGame();
    tf::Sprite* under = zok_CreateSprite(kWhiteTile, false);
    under->setScale(4.5f);
    under->setPosition(perVec2(0.5f, 0.5f));
    m_preview->addChild(under, -1);
    addChild(m_preview, 20);

    tf::Sprite* panel = zok_CreateSprite("ys_bg_1.png", false);
    panel->setAnchorPoint(tf::Vec2(0.5f, 0.f));
    panel->setPosition(win.width / 2.f, 0.13f * win.height);
    addChild(panel, 22);
    m_upperList = makeStrip(panel, kUpperList, 108.f, m_upperColors.size());
    m_lowerList = makeStrip(panel, kLowerList, 40.f, m_lowerColors.size());

    GameData* data = GameData::getInstance();
    const tf::Vec2 upperOffset(data->getSelColorM_colorList1x(), data->getSelColorM_colorList1y());
    const tf::Vec2 lowerOffset(data->getSelColorM_colorList2x(), data->getSelColorM_colorList2y());
    // An offset of exactly zero counts as nothing stored. This has to come after makeStrip, whose
    // reload would scroll back, and before the first update, which overwrites the stored offsets
    // with the current ones.
    if (upperOffset != tf::Vec2::ZERO) m_upperList->getTableView()->setContentOffset(upperOffset);
    if (lowerOffset != tf::Vec2::ZERO) m_lowerList->getTableView()->setContentOffset(lowerOffset);

    zokUIButton* back = zokUIButton::create("oto_back_pressed.png", "oto_back_normal.png");
    back->setPosition(50.f, win.height - 50.f);
    back->setEndTouchCallback(
        tf::CallFuncN::create([this](tf::Node* node) { _onReturnBtn(node); }));
    addChild(back, 100);

    data->setColorSuiji(true);
    // Runs once straight away, so the marker and preview are right before the first timed turn.
    onList1CellTouchUpdate(0.f);
    schedule([this](float dt) { onList1CellTouchUpdate(dt); }, kUpdateInterval, "colorUpdate");
    return true;
}

// One pair of handlers serves both strips; the tag given here tells them which colour list to use.
// The callbacks and the count are set before reloadData, which needs them to fill the cells.
zokUITableView* CColorSelectView::makeStrip(tf::Node* panel, int tag, float y, size_t count) {
    const float width = panel->getContentSize().width;
    zokUITableView* list = zokUITableView::create(tf::Size(width - 20.f, kSwatchSide),
                                                  tf::Size(kSwatchSide, kSwatchSide), true);
    list->setDirection(true);
    list->setTag(tag);
    list->setPosition(width / 2.f, y);
    list->setCellProcessCallback(
        tf::CallFuncN::create([this, list](tf::Node* cell) { onList1Process(list, cell); }));
    list->setCellTouchCallback(
        tf::CallFuncN::create([this, list](tf::Node* cell) { onList1CellTouch(list, cell); }));
    list->setCellCount(static_cast<int>(count));
    panel->addChild(list, 30);
    list->reloadData();
    return list;
}

const std::vector<tf::Color3B>& CColorSelectView::colorsOf(int tag) const {
    return tag == kUpperList ? m_upperColors : m_lowerColors;
}

void CColorSelectView::useClassicTiles() {
    dataMgr()->setWhiteBlockImage(kWhiteTile);
    dataMgr()->setBlackBlockImage(kBlackTile);
    dataMgr()->setIsChangeBlockColor(false);
}

// Both kinds of block use the white picture, because tinting multiplies colours and a black
// picture would stay black.
void CColorSelectView::useColourTiles() {
    dataMgr()->setWhiteBlockImage(kWhiteTile);
    dataMgr()->setBlackBlockImage(kWhiteTile);
    dataMgr()->setIsChangeBlockColor(true);
}

// A null node means a new cell has to be built; otherwise a used one is filled again. Whatever
// depends on the index is therefore set after that block, for both cases.
void CColorSelectView::onList1Process(zokUITableView* list, tf::Node* node) {
    const int tag = list->getTag();
    const int index = list->getCurrentIndex();
    const std::vector<tf::Color3B>& colours = colorsOf(tag);
    if (index < 0 || index >= static_cast<int>(colours.size())) return;
    tf::Node* cell = node;
    if (!cell) {
        cell = list->addCell();
        const tf::Vec2 centre = perVec2(0.5f, 0.5f, cell);
        tf::Sprite* swatch = zok_CreateSprite("colorBlock.png", false);
        swatch->setPosition(centre);
        cell->addChild(swatch, 0, kSwatchTag);
        tf::Sprite* marker = zok_CreateSprite("ysn_pic_1.png", false);
        marker->setName(kMarkerName);
        marker->setPosition(centre);
        marker->setVisible(false);
        fitToSwatch(marker);
        cell->addChild(marker);
    }
    cell->setTag(index);
    const tf::Color3B colour = colours[index];
    if (auto* swatch = dynamic_cast<tf::Sprite*>(cell->getChildByTag(kSwatchTag))) {
        const char* picture = "colorBlock.png";
        // The first swatch of either strip has its own picture. The plain one is set again for the
        // others, since a reused cell may still show the special one.
        if (index == 0) picture = tag == kUpperList ? "ys_pic_1.png" : "ysn_pic_3.png";
        swatch->setSpriteFrame(zok_GetSpriteFrame(picture));
        // Has to follow the change of picture, as the scale depends on the new size.
        fitToSwatch(swatch);
        swatch->setColor(colour);
    }
    if (tf::Node* marker = cell->getChildByName(kMarkerName)) {
        // With tag 2, for instance, index 5 gives 2005. The sums stay distinct as long as a strip
        // has no more than 1000 colours.
        marker->setVisible(tag * 1000 + index == m_selectedIndex);
    }
    cell->setColor(colour);
}

void CColorSelectView::onList1CellTouch(zokUITableView* list, tf::Node* node) {
    auto* cell = dynamic_cast<tf::TableViewCell*>(node);
    if (!cell) return;
    const int tag = list->getTag();
    const int index = cell->getIdx();
    const std::vector<tf::Color3B>& colours = colorsOf(tag);
    if (index < 0 || index >= static_cast<int>(colours.size())) return;
    const tf::Color3B colour = colours[index];
    GameData* data = GameData::getInstance();

    setConfigColor(colour);
    // Stored before the refresh below, so that the refresh already marks this swatch.
    data->setSelColorIndex(tag * 1000 + index);
    // The first swatch of the lower strip stands for random colours, not for a colour of its own.
    const bool random = tag == kLowerList && index == 0;
    if (random) {
        // Tapping it again while random mode is on draws no extra colour; the next timed turn
        // does.
        if (!data->getColorSuiji()) {
            data->setColorSuiji(true);
            onList1CellTouchUpdate(0.f);
        }
        return;
    }
    if (tag == kUpperList && index == 0) {
        useClassicTiles();
    } else {
        useColourTiles();
    }
    // The update below sets this flag again from the stored index, which is why that index had to
    // be stored first. With the flag off, the preview keeps the tapped colour.
    data->setColorSuiji(false);
    m_preview->setCurrentColor(colour);
    onList1CellTouchUpdate(0.f);
}

// Draws a candidate colour first and uses it only at the end, if the stored choice turns out to be
// random. In between it brings the flag, the marker and the stored scroll offsets up to date.
void CColorSelectView::onList1CellTouchUpdate(float) {
    GameData* data = GameData::getInstance();

    // The preview colour of this turn: any top colour, or a bottom colour other than the
    // random swatch's own.
    bool fromUpper = tf::Random::lrand48() % 2 == 0;
    // A lower strip with fewer than two colours has nothing to draw besides the random swatch. If
    // the upper list is empty as well, drawn stays -1 and the preview is left alone.
    if (m_lowerColors.size() < 2) fromUpper = true;
    if (m_upperColors.empty()) fromUpper = false;
    int drawn = -1;
    if (fromUpper && !m_upperColors.empty()) {
        drawn = static_cast<int>(tf::Random::lrand48() % static_cast<long>(m_upperColors.size()));
    } else if (m_lowerColors.size() >= 2) {
        // Skips index 0: with five lower colours the remainder is 0 to 3 and the draw 1 to 4.
        drawn = 1 + static_cast<int>(tf::Random::lrand48() %
                                     static_cast<long>(m_lowerColors.size() - 1));
    }

    const int stored = data->getSelColorIndex();
    // With no choice stored, the classic pair is selected. The stored index isn't changed here, so
    // this branch runs again on later turns until a swatch is tapped.
    if (stored == -1) {
        m_selectedIndex = kClassicIndex;
        data->setColorSuiji(false);
        if (!m_upperColors.empty()) {
            setConfigColor(m_upperColors.front());
            m_preview->setCurrentColor(m_upperColors.front());
        }
        useClassicTiles();
    } else {
        m_selectedIndex = stored;
        data->setColorSuiji(stored == kRandomIndex);
    }

    // Reloading moves the marker; it would also scroll the strips back to their start.
    const tf::Vec2 upperOffset = m_upperList->getTableView()->getContentOffset();
    const tf::Vec2 lowerOffset = m_lowerList->getTableView()->getContentOffset();
    // The offsets are also kept in the game data, where initView reads them to reopen the strips
    // at the same place.
    data->setSelColorM_colorList1x(upperOffset.x);
    data->setSelColorM_colorList1y(upperOffset.y);
    data->setSelColorM_colorList2x(lowerOffset.x);
    data->setSelColorM_colorList2y(lowerOffset.y);
    m_upperList->reloadData();
    m_lowerList->reloadData();
    m_upperList->getTableView()->setContentOffset(upperOffset);
    m_lowerList->getTableView()->setContentOffset(lowerOffset);

    if (data->getColorSuiji() && drawn >= 0) {
        // The first upper colour means the classic black and white pair, just as when it is
        // tapped. The drawn colour goes to the preview only; setConfigColor isn't called for it.
        if (fromUpper && drawn == 0) {
            useClassicTiles();
        } else {
            useColourTiles();
        }
        m_preview->setCurrentColor(fromUpper ? m_upperColors[drawn] : m_lowerColors[drawn]);
    }
}

void CColorSelectView::_onReturnBtn(tf::Node*) {
    // The pop is passed on as a callback, so the ads handler decides when the scene is left.
    FullAdsHandler::getInstance()->onPopScene([] { tf::Director::getInstance()->popScene(); });
}
