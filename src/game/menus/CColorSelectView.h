#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "game/shell/CSceneEx.h"

namespace tf {
class Node;
}
class CColorMoveView;
class zokUITableView;

// The tile colour choice: a live board runs behind a panel with two strips of swatches, the top
// colours and the bottom colours. The first top swatch is the classic black-and-white look, the
// first bottom swatch random colours, every other swatch one colour. A touch stores the choice at
// once; every tile game made afterwards draws its tiles that way.
class CColorSelectView : public CSceneEx {
  public:
    // Strip tags; a selection is stored as tag * 1000 + swatch index.
    static constexpr int kUpperList = 1;
    static constexpr int kLowerList = 2;
    static constexpr int kClassicIndex = kUpperList * 1000;
    static constexpr int kRandomIndex = kLowerList * 1000;
    static constexpr float kUpdateInterval = 0.75f;

    static CColorSelectView* create();
    ~CColorSelectView() override;

    void onList1Process(zokUITableView* list, tf::Node* cell);
    void onList1CellTouch(zokUITableView* list, tf::Node* cell);
    // Marks the selected swatch again and, with random colours on, tints the preview anew.
    void onList1CellTouchUpdate(float dt);
    void _onReturnBtn(tf::Node* node);

    CColorMoveView* getPreview() const { return m_preview; }
    zokUITableView* getList(int tag) const { return tag == kUpperList ? m_upperList : m_lowerList; }
    int getSelectedIndex() const { return m_selectedIndex; }

  private:
    CColorSelectView() = default;
    bool initView();
    zokUITableView* makeStrip(tf::Node* panel, int tag, float y, size_t count);
    const std::vector<tf::Color3B>& colorsOf(int tag) const;
    // The classic black-and-white tiles, or white tiles tinted with the player's colour.
    static void useClassicTiles();
    static void useColourTiles();

    std::vector<tf::Color3B> m_upperColors;
    std::vector<tf::Color3B> m_lowerColors;
    CColorMoveView* m_preview = nullptr;
    zokUITableView* m_upperList = nullptr;
    zokUITableView* m_lowerList = nullptr;
    int m_selectedIndex = -1;
};
