#pragma once

#include "engine/scene/Node.h"

class zokUILabel;

namespace tf {
class Sprite;
}

// One tile of the 2048 board: its cell, its value in a coloured square and, on a time tile, the
// clock badge that gives seconds when the tile merges before the badge fades.
class NumberTiled : public tf::Node {
  public:
    // The kinds a tile can be.
    static constexpr int kPlain = 0;
    static constexpr int kTime = 3;
    // Points from one cell to the next, and from the holder's corner to the first cell's centre.
    static constexpr float kCellStep = 90.f;
    static constexpr float kFirstCell = 14.f;

    // A 2 (nine times in ten) or a 4; in the timed game, after five merges, a time tile.
    static NumberTiled* create();

    // Jumps to the cell at once.
    void moveTo(int row, int col);
    // Takes the cell (row, col) and slides one step of (dx, dy) cells there.
    void moveBy(int row, int col, int dx, int dy);
    // The merge: twice the value, its colour and the merge sound.
    void doubleNumber();
    // Shows `value` in its colour; the kind and the merge flag stay.
    void setValue(int value);

    int getRow() const { return m_row; }
    int getCol() const { return m_col; }
    int getValue() const { return m_value; }
    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    bool getCanMerge() const { return m_canMerge; }
    void setCanMerge(bool canMerge) { m_canMerge = canMerge; }
    tf::Sprite* getBackground() const { return m_background; }
    zokUILabel* getNumberLabel() const { return m_numberLabel; }
    // The badge of a time tile, or nullptr.
    tf::Sprite* getTimeIcon() const { return m_timeIcon; }
    // A time tile whose badge can still be seen.
    bool hasLiveBadge() const;

    // The picture of a tile of that value; values past 4096 keep the last one.
    static const char* imageOf(int value);

  protected:
    NumberTiled() = default;
    bool init() override;

  private:
    void becomeTimeTile();

    int m_row = 0;
    int m_col = 0;
    int m_value = 2;
    int m_kind = kPlain;
    bool m_canMerge = true;
    tf::Sprite* m_background = nullptr;
    zokUILabel* m_numberLabel = nullptr;
    tf::Sprite* m_timeIcon = nullptr;
};
