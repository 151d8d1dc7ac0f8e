#pragma once

#include <string>
#include <vector>

#include "engine/actions/CallFuncN.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class zokUISpriteEx;

namespace tf {
class Sprite;
}

// How the tiles of a row are laid out: side by side (the board) or stacked (the sideways game's
// columns). Any value other than kHorizontal stacks them.
enum ColorDirection { kHorizontal = 0, kVertical = 1 };

// One row of the tile board: a strip of equal tiles of which exactly one is the target (the black
// tile, or the tinted tile in colour-tile mode). It reports every tile touch to its owner through
// the block-touch call, and keeps the bookkeeping the modes judge touches with.
class CColorRow : public tf::Node {
  public:
    // A row of `count` tiles (at least two) in a strip of width x height.
    static CColorRow* create(float width, float height, int count, int direction);
    ~CColorRow() override;

    // The bookkeeping the board and the modes read and write directly.
    // -1 for the start row, then 0, 1, 2 ... in the order the rows must be played.
    int m_rowNumber = 0;
    // The tile touched last; only meaningful once m_isTouched is set.
    int m_touchedIndex = 0;
    // The position the board gave the row when it made it (0 at the bottom).
    int m_slot = 0;
    // A special-row flag the row never touches itself (fog row, number row).
    bool m_mark = false;
    // Some tile was touched since the last new target, and how many times.
    bool m_isTouched = false;
    int m_touchCount = 0;

    // Called with this row as its target on every handled tile touch.
    virtual tf::CallFuncN* getBlockTouchCall() const { return m_blockTouchCall.get(); }
    virtual void setBlockTouchCall(tf::CallFuncN* action);

    // While off, tile touches change nothing and do not reach the owner.
    void setTouchHandling(bool handling) { m_touchHandling = handling; }
    bool getTouchHandling() const { return m_touchHandling; }

    // Moves the target to another column, picked at random; animated, the black tile visibly
    // jumps there.
    void randTarget(bool animated);
    // Gives tile `index` the target look without clearing the former target's look.
    void setTarget(int index);
    void setTargetColor(const tf::Color3B& colour);
    void setNoTargetColor(const tf::Color3B& colour);
    void reorderTarget();
    // A touched target looks pale.
    void setEffectiveTarget();
    void setUnEffectiveTarget();
    // Back to an untouched row with its target look.
    void restoreTarget();

    // Judges the last touch on this row against the row the game expects now:
    // kTooEarly (ignore), kHit or kMiss.
    static constexpr int kTooEarly = 0;
    static constexpr int kHit = 2;
    static constexpr int kMiss = 3;
    int touchIsEffective(const CColorRow* current) const;

    void spalshTarget(float duration, unsigned times);

    int getTargetPos() const { return m_targetIndex; }
    zokUISpriteEx* getTargetNode() const;
    zokUISpriteEx* getItemAtPos(int index) const;
    std::vector<zokUISpriteEx*> getNoTargets() const;
    void setColorAtIndex(int index, const tf::Color3B& colour);
    void setTouchEnable(bool enable);

    int getTileCount() const { return m_tileCount; }
    const tf::Size& getTileSize() const { return m_tileSize; }
    const tf::Color3B& getRowColour() const { return m_rowColour; }

    // Shows that picture on the tile at the tile's size; a missing one gets a plain stand-in of
    // the tile colour it shows.
    static void showTileImage(zokUISpriteEx* tile, const std::string& name);
    static tf::Color4B standInColour(const std::string& name);

    // The tiles' begin-touch handler.
    void _onBlockTouch(tf::Node* tile);
    // End of one of the two jump animations.
    void _onRemoveBlock(tf::Node* sprite);

  private:
    CColorRow() = default;
    bool init(float width, float height, int count, int direction);
    // Scales `sprite` so that its content covers exactly one tile; without a picture it shows
    // the stand-in of `name`.
    void fitToTile(tf::Sprite* sprite, const std::string& name) const;
    // A sprite of the target image over the centre of `tile` for the jump animation.
    tf::Sprite* makeJumpSprite(const zokUISpriteEx* tile) const;

    tf::RefPtr<tf::CallFuncN> m_blockTouchCall;
    bool m_touchHandling = true;
    std::vector<zokUISpriteEx*> m_tiles;
    tf::Color3B m_rowColour;
    int m_targetIndex = 0;
    int m_tileCount = 0;
    tf::Size m_tileSize;
};
