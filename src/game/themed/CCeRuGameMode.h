#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "game/shell/CSceneEx.h"

class CColorRow;
class zokUILabel;

namespace tf {
class Node;
class Sprite;
}  // namespace tf

// The tile game on its side: six columns of four tiles stand side by side and march left by one
// column width every 0.3 s. Each column's target must be tapped before the column leaves the
// left edge; a played column comes back in at the right with a new target. A wrong tile or a
// column that leaves untouched ends the game. Mode number 10.
class CCeRuGameMode : public CSceneEx {
  public:
    static constexpr int kMode = 10;
    static constexpr int kColumns = 6;
    static constexpr int kTilesPerColumn = 4;

    static CCeRuGameMode* create();
    ~CCeRuGameMode() override;

    void onEnter() override;
    void onExit() override;

    // A fresh, still board: the start column, five columns to play and the start hint.
    void initShow();
    void _onBlockTouch(tf::Node* column);
    void _onBeginBtn();
    // A column has moved one step: it comes back in at the right, or ends the game.
    void _onBlockMoveEnd(tf::Node* column);
    void _onGameOver();
    void _toEndScene(float dt);

    int getScore() const { return m_score; }
    bool getIsOver() const { return m_isOver; }
    const std::vector<CColorRow*>& getColumns() const { return m_columns; }
    tf::Sprite* getStartHint() const { return m_startHint; }
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }
    tf::Node* getColumnLayer() const { return m_columnLayer; }
    float getColumnWidth() const;

    // Seconds for one column-width step.
    float m_stepTime = 0.3f;

  protected:
    CCeRuGameMode() = default;
    bool init() override;

  private:
    void step(CColorRow* column);
    // Column `column` shows a target in the configured colour among plain tiles and is the next
    // to be numbered.
    void renumber(CColorRow* column);

    int m_nextIndex = 0;
    int m_score = 0;
    std::vector<CColorRow*> m_columns;
    tf::Sprite* m_startHint = nullptr;
    tf::Color3B m_targetColor;
    zokUILabel* m_scoreLabel = nullptr;
    tf::Node* m_columnLayer = nullptr;
    bool m_isOver = false;
    tf::Node* m_holder = nullptr;
};
