/*
 * Draws a line of tiles with one target among them and judges the touches on it. A touch reaches
 * _onBlockTouch(), which records the column and calls the owner; touchIsEffective() then weighs
 * that record against the row that is due. randTarget() moves the target, either at once or with a
 * growing and a shrinking sprite that end in _onRemoveBlock(). A shared switch in CGameDataMgr
 * chooses the look: tiles are tinted while it is on and change pictures while it is off.
 */
#include "game/tiles/CColorRow.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/Blink.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

constexpr int kTargetZOrder = 10;
constexpr int kJumpZOrder = 50;
// Out of 255, so a touched target stays faintly visible at about 31 percent.
constexpr uint8_t kPaleOpacity = 80;
constexpr float kJumpStartScale = 0.05f;
// Added to the tile's scale, not multiplied: a tile at 0.5 swells to 0.7 before it settles.
constexpr float kJumpOvershoot = 0.2f;

CGameDataMgr* dataMgr() {
    return CSingleton<CGameDataMgr>::getInstance();
}

bool colourTileMode() {
    return dataMgr()->getIsChangeBlockColor();
}

}  // namespace

CColorRow* CColorRow::create(float width, float height, int count, int direction) {
    return tf::createWith(new CColorRow(), [&](CColorRow* row) {
        return row->init(width, height, count, direction);
    });
}

CColorRow::~CColorRow() = default;

bool CColorRow::init(float width, float height, int count, int direction) {
    if (!Node::init()) return false;
    // Rejects zero before the tile size is divided by it.
    if (count < 1) {
        tf::log("CColorRow: a row needs at least one tile, %d asked", count);
        return false;
    }
    setContentSize({width, height});
    const bool horizontal = direction == kHorizontal;
    // A horizontal row 640 wide with 4 tiles gets tiles 160 wide and as high as the row; a
    // vertical one divides its height instead.
    m_tileSize = horizontal ? tf::Size{width / count, height} : tf::Size{width, height / count};
    m_mark = false;
    m_isTouched = false;
    m_touchCount = 0;
    m_targetIndex = 0;
    m_touchHandling = true;
    m_tileCount = count;

    // Also the moment a due random tile colour is drawn.
    m_rowColour = getConfigColor();

    const bool colourTiles = colourTileMode();
    for (int i = 0; i < count; ++i) {
        zokUISpriteEx* tile = zokUISpriteEx::create(dataMgr()->getWhiteBlockImage());
        if (!tile) tile = zokUISpriteEx::create();
        fitToTile(tile, dataMgr()->getWhiteBlockImage());
        tile->setAnchorPoint({0.f, 0.f});
        tile->setTouchMode(zokUISpriteEx::kSingleTouch);
        tile->setScaleOnTouch(false);
        tile->setBeginTouchCallback(
            tf::CallFuncN::create([this](tf::Node* t) { _onBlockTouch(t); }));
        tile->setPosition(horizontal ? tf::Vec2{m_tileSize.width * i, 0.f}
                                     : tf::Vec2{0.f, m_tileSize.height * i});
        // The tag is the column number, which _onBlockTouch() reads back to learn which tile was
        // hit.
        tile->setTag(i);
        if (colourTiles) {
            tile->setColor(i == 0 ? m_rowColour : tf::Color3B::WHITE);
        } else if (i == 0) {
            showTileImage(tile, dataMgr()->getBlackBlockImage());
        }
        addChild(tile);
        m_tiles.push_back(tile);
    }
    // The target is 0 up to here and the draw leaves out the current column, so a new row of two
    // or more tiles starts with its target elsewhere.
    randTarget(false);
    return true;
}

// The first match wins, and a name that contains none of the words gets the dark colour.
tf::Color4B CColorRow::standInColour(const std::string& name) {
    // Plain tile colours by what the picture shows.
    if (name.find("white") != std::string::npos || name.find("White") != std::string::npos)
        return {255, 255, 255, 255};
    if (name.find("red") != std::string::npos) return {235, 80, 80, 255};
    if (name.find("yellow") != std::string::npos) return {250, 205, 60, 255};
    return {34, 34, 42, 255};
}

void CColorRow::showTileImage(zokUISpriteEx* tile, const std::string& name) {
    // The old size must be read before the frame changes, as the new scale is worked out from it.
    const tf::Size before = tile->getContentSize();
    tf::SpriteFrame* frame = zok_GetSpriteFrame(name);
    // A stand-in of the tile's own size keeps its look in place and its touch area.
    if (!frame->getTexture()) frame = zok_StandInFrame(name, before, standInColour(name));
    tile->setSpriteFrame(frame);
    // A picture of another size than the one before covers the same tile.
    const tf::Size& after = tile->getContentSize();
    if (after.width > 0.f && after.height > 0.f && before.width > 0.f && before.height > 0.f &&
        !(after == before)) {
        // A picture 100 wide at scale 1.6 covers 160; one 200 wide then gets 1.6 * 100 / 200 = 0.8
        // and covers 160 as well.
        tile->setScale(tile->getScaleX() * before.width / after.width,
                       tile->getScaleY() * before.height / after.height);
    }
}

void CColorRow::fitToTile(tf::Sprite* sprite, const std::string& name) const {
    if (!sprite->getTexture())
        sprite->setSpriteFrame(zok_StandInFrame(name, m_tileSize, standInColour(name)));
    const tf::Size& content = sprite->getContentSize();
    // Sets the scale outright from the tile size, whereas showTileImage() corrects the scale
    // already there. A picture 80 wide on a tile of 160 gets 2.0.
    sprite->setScale(m_tileSize.width / content.width, m_tileSize.height / content.height);
}

void CColorRow::setBlockTouchCall(tf::CallFuncN* action) {
    if (action == m_blockTouchCall.get()) return;
    m_blockTouchCall = action;
}

// Besides moving the target, this reloads the row's colour from storage and clears the touch
// record. A caller that needs the record must save it first.
void CColorRow::randTarget(bool animated) {
    tf::UserDefault* store = tf::UserDefault::getInstance();
    // Each part is cut to a byte, so stored values should lie between 0 and 255; with nothing
    // stored, the colour is a dark grey.
    m_rowColour = tf::Color3B{static_cast<uint8_t>(store->getIntegerForKey("gameColorR", 42)),
                              static_cast<uint8_t>(store->getIntegerForKey("gameColorG", 42)),
                              static_cast<uint8_t>(store->getIntegerForKey("gameColorB", 42))};
    m_touchCount = 0;
    m_isTouched = false;

    const int oldIndex = m_targetIndex;
    // A row with a single tile keeps its target, because the loop below could not find another
    // column and would not end.
    if (m_tileCount >= 2) {
        int index = oldIndex;
        while (index == oldIndex) index = static_cast<int>(tf::Random::lrand48() % m_tileCount);
        m_targetIndex = index;
    }

    if (!animated) {
        setNoTargetColor(tf::Color3B::WHITE);
        setTargetColor(m_rowColour);
    } else {
        zokUISpriteEx* newTile = m_tiles[m_targetIndex];
        zokUISpriteEx* oldTile = m_tiles[oldIndex];
        const bool colourTiles = colourTileMode();

        // m_targetIndex already names the new column, but its tile keeps the plain look until the
        // sprites finish.
        tf::Sprite* grow = makeJumpSprite(newTile);
        grow->setScale(kJumpStartScale);
        // Growing takes 0.2 + 0.1 s and shrinking 0.1 + 0.2 s, so both sprites end after 0.3 s.
        grow->runAction(tf::Sequence::create(
            tf::ScaleTo::create(0.2f, newTile->getScaleX() + kJumpOvershoot),
            tf::ScaleTo::create(0.1f, newTile->getScaleX()),
            tf::CallFuncN::create([this](tf::Node* s) { _onRemoveBlock(s); }), nullptr));
        addChild(grow, kJumpZOrder);

        tf::Sprite* shrink = makeJumpSprite(oldTile);
        shrink->setScale(oldTile->getScaleX());
        shrink->runAction(tf::Sequence::create(
            tf::ScaleTo::create(0.1f, oldTile->getScaleX() + kJumpOvershoot),
            tf::ScaleTo::create(0.2f, kJumpStartScale),
            tf::CallFuncN::create([this](tf::Node* s) { _onRemoveBlock(s); }), nullptr));
        if (colourTiles) oldTile->setColor(tf::Color3B::WHITE);
        addChild(shrink, kJumpZOrder);

        // Both columns show the plain look under the growing and the shrinking tile.
        setNoTargetColor(tf::Color3B::WHITE);
    }
    reorderTarget();
}

tf::Sprite* CColorRow::makeJumpSprite(const zokUISpriteEx* tile) const {
    tf::Sprite* sprite = zok_CreateSprite(dataMgr()->getBlackBlockImage());
    fitToTile(sprite, dataMgr()->getBlackBlockImage());
    sprite->setAnchorPoint({0.5f, 0.5f});
    if (colourTileMode()) sprite->setColor(m_rowColour);
    // Tiles are anchored at their lower left corner and the sprite at its middle, so it goes to
    // the centre of the tile's box and scales around that point.
    const tf::Rect box = tile->getBoundingBox();
    sprite->setPosition(box.getMidX(), box.getMidY());
    return sprite;
}

// Runs once for each of the two sprites, so the target is painted twice per jump. With random
// pictures on, each run picks anew and the last one stays.
void CColorRow::_onRemoveBlock(tf::Node* sprite) {
    setTargetColor(m_rowColour);
    reorderTarget();
    sprite->removeFromParent();
}

// Paints only the new target and leaves the former one as it looks; restoreTarget() repaints the
// whole row around m_targetIndex. An index outside the row is logged and changes nothing.
void CColorRow::setTarget(int index) {
    zokUISpriteEx* tile = getItemAtPos(index);
    if (!tile) {
        tf::log("CColorRow::setTarget: no tile %d in a row of %d", index, m_tileCount);
        return;
    }
    m_targetIndex = index;
    if (colourTileMode()) {
        tile->setColor(m_rowColour);
    } else {
        showTileImage(tile, dataMgr()->getBlackBlockImage());
    }
    tile->setOpacity(255);
    reorderTarget();
}

// The colour counts only with colour tiles on, where it also becomes the row's colour. Otherwise
// the target takes the manager's dark picture and the argument is ignored.
void CColorRow::setTargetColor(const tf::Color3B& colour) {
    zokUISpriteEx* tile = getTargetNode();
    if (!tile) return;
    if (colourTileMode()) {
        m_rowColour = colour;
        tile->setColor(colour);
    } else {
        if (GameData::getInstance()->getColorSuijiCaise()) {
            char name[32];
            std::snprintf(name, sizeof name, "main_caise%d.png", tf::Random::random(1, 4));
            dataMgr()->setWhiteBlockImage("gameBlock_white.png");
            // The pick is stored in the shared manager, not in this row, so setTarget() and
            // makeJumpSprite() in other rows use the latest one too.
            dataMgr()->setBlackBlockImage(name);
        }
        showTileImage(tile, dataMgr()->getBlackBlockImage());
    }
    tile->setOpacity(255);
}

void CColorRow::setNoTargetColor(const tf::Color3B& colour) {
    const bool colourTiles = colourTileMode();
    // As with the target, the colour is used only while colour tiles are on; otherwise the plain
    // picture is shown.
    for (zokUISpriteEx* tile : getNoTargets()) {
        if (colourTiles) {
            tile->setColor(colour);
        } else {
            showTileImage(tile, dataMgr()->getWhiteBlockImage());
        }
        tile->setOpacity(255);
    }
}

void CColorRow::reorderTarget() {
    for (int i = 0; i < m_tileCount; ++i) {
        // The target goes above its neighbours, so a swollen or overlapping edge is not hidden by
        // them.
        reorderChild(m_tiles[i], i == m_targetIndex ? kTargetZOrder : 0);
    }
}

void CColorRow::setEffectiveTarget() {
    if (zokUISpriteEx* tile = getTargetNode()) tile->setOpacity(kPaleOpacity);
}

void CColorRow::setUnEffectiveTarget() {
    if (zokUISpriteEx* tile = getTargetNode()) tile->setOpacity(255);
}

// Undoes a touch without moving the target: paleness, count and touched mark go, while column and
// row colour stay.
void CColorRow::restoreTarget() {
    setNoTargetColor(tf::Color3B::WHITE);
    setTargetColor(m_rowColour);
    m_touchCount = 0;
    m_isTouched = false;
    reorderTarget();
}

// Called on the touched row, after _onBlockTouch() has recorded the column. Say row 5 is due with
// target column 2: row 5 column 3 and row 6 column 2 are both at distance 1 and hit. Row 6 column
// 3 is at distance 2, which is too early if row 6 has its target there and a miss otherwise.
int CColorRow::touchIsEffective(const CColorRow* current) const {
    if (!current) return kMiss;
    const int distance = std::abs(m_rowNumber - current->m_rowNumber) +
                         std::abs(m_touchedIndex - current->m_targetIndex);
    // The first row must be hit exactly; later a touch one column or one row off still counts.
    const int allowance = current->m_rowNumber != 0 ? 1 : 0;
    if (distance <= allowance) return kHit;
    // Tested after the hit, so a target of another row that lies within the allowance counts as a
    // hit, not as too early.
    if (m_touchedIndex == m_targetIndex && this != current) return kTooEarly;
    return kMiss;
}

void CColorRow::spalshTarget(float duration, unsigned times) {
    if (zokUISpriteEx* tile = getTargetNode()) tile->runAction(tf::Blink::create(duration, times));
}

zokUISpriteEx* CColorRow::getTargetNode() const {
    return getItemAtPos(m_targetIndex);
}

zokUISpriteEx* CColorRow::getItemAtPos(int index) const {
    // Out-of-range indexes give null, which getTargetNode() passes on, so callers test the result.
    if (index < 0 || index >= static_cast<int>(m_tiles.size())) return nullptr;
    return m_tiles[index];
}

std::vector<zokUISpriteEx*> CColorRow::getNoTargets() const {
    std::vector<zokUISpriteEx*> others;
    for (int i = 0; i < static_cast<int>(m_tiles.size()); ++i) {
        if (i != m_targetIndex) others.push_back(m_tiles[i]);
    }
    return others;
}

void CColorRow::setColorAtIndex(int index, const tf::Color3B& colour) {
    if (zokUISpriteEx* tile = getItemAtPos(index)) tile->setColor(colour);
}

void CColorRow::setTouchEnable(bool enable) {
    // Switches touch on the tiles themselves; m_touchHandling instead makes _onBlockTouch() ignore
    // touches that still arrive.
    for (zokUISpriteEx* tile : m_tiles) tile->setTouchEnable(enable);
}

void CColorRow::_onBlockTouch(tf::Node* tile) {
    if (!m_touchHandling || !tile) return;
    m_isTouched = true;
    m_touchedIndex = tile->getTag();
    // Only a touched target turns pale; a wrong tile keeps its look, though its column is recorded
    // all the same.
    if (m_touchedIndex == m_targetIndex) tile->setOpacity(kPaleOpacity);
    m_touchCount += 1;
    if (m_blockTouchCall) {
        // The owner may drop this row or replace the call from inside its handler.
        tf::RefPtr<CColorRow> keep(this);
        tf::RefPtr<tf::CallFuncN> call(m_blockTouchCall);
        // Set at each touch, so a call shared by several rows points to the one just touched. The
        // record above is complete by now, and the handler can judge it.
        call->setTarget(this);
        call->executeWith(this);
    }
}
