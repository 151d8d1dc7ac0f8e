#pragma once

#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class CColorRow;

namespace tf {
class ScrollView;
}

// The scrolling board of the tile games: visibleRows + 2 rows in a clipped window that move down
// together while the board runs. A row that has left the window at the bottom is reported and
// then recycled above the topmost row with the next row number and a new target, so a handful
// of rows make an endless column.
//
// The window is the board's rectangle from its own origin, width x height. Rows live in a
// container whose point (0, 0) is the window's centre: there the window spans x from -width/2
// to width/2 and y from -height/2 to height/2.
class CColorMoveView : public tf::Node {
  public:
    static CColorMoveView* create(int width, int height, int tilesPerRow, int visibleRows);
    ~CColorMoveView() override;

    // Read and written by the modes directly.
    // Points per second before the screen factor.
    float m_speed = 100.f;
    // While set, rows that leave the window are still reported but no longer recycled.
    bool m_stopCycle = false;
    // Total distance scrolled since creation.
    float m_distance = 0.f;
    // Recycling happens only while this is set.
    bool m_cycleEnabled = true;

    // Run when a row has left the window, before it is recycled; getCycleTarget() is that row.
    virtual tf::CallFunc* getOnCycleCall() const { return m_onCycleCall.get(); }
    virtual void setOnCycleCall(tf::CallFunc* action);
    // Run after the recycling step.
    virtual tf::CallFunc* getOnCycleFinishedCall() const { return m_onCycleFinishedCall.get(); }
    virtual void setOnCycleFinishedCall(tf::CallFunc* action);

    void starGame();
    void stopGame();
    bool isGameRunning() const { return m_isRunning; }

    // Bottom row first.
    const std::vector<CColorRow*>& getAllRows() const { return m_rows; }
    // The row that left the window in this step; valid inside the two callbacks.
    CColorRow* getCycleTarget() const { return m_cycleTarget; }
    // The number the next recycled row gets.
    int getCurRowIndex() const { return m_nextRowNumber; }
    // The k-th row from the bottom, or none.
    CColorRow* getTargetAtIndex(int k) const;
    // The target of that row jumps to another column.
    void doRandTarget(int k);
    // Colour preview: every row's target takes `colour`.
    void setCurrentColor(const tf::Color3B& colour);
    const tf::Color3B& getCurrentColor() const { return m_currentColour; }
    // Slides the column back up so that a row that has just left the window shows again.
    void doBack();
    void initPosition() {}

    // 1 - (frame width / frame height - 0.6): 1.0 on a 3:5 screen, more on narrower ones.
    float getSpeedFactor() const { return m_speedFactor; }
    float getRowHeight() const;
    tf::Node* getContainer() const { return m_container; }

    void updateOne(float dt);

  private:
    CColorMoveView() = default;
    bool init(int width, int height, int tilesPerRow, int visibleRows);

    tf::RefPtr<tf::CallFunc> m_onCycleCall;
    tf::RefPtr<tf::CallFunc> m_onCycleFinishedCall;
    float m_speedFactor = 1.f;
    float m_width = 0.f;
    float m_height = 0.f;
    int m_tilesPerRow = 0;
    int m_visibleRows = 0;
    std::vector<CColorRow*> m_rows;
    tf::Color3B m_currentColour = tf::Color3B::BLACK;
    tf::ScrollView* m_scrollView = nullptr;
    tf::Node* m_container = nullptr;
    int m_nextRowNumber = -1;
    CColorRow* m_cycleTarget = nullptr;
    bool m_isRunning = false;
};
