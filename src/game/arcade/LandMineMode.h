#pragma once

#include <string>
#include <vector>

#include "game/modes/CMiniGame.h"

class zokUILabel;

namespace tf {
class Node;
class Sprite;
}  // namespace tf

// Minesweeper on 11 rows of 8 cells with 16 mines, laid when the board is built. A tap opens a
// cell (an empty one opens its whole empty area and the numbers around it), a long press or a
// tap with the flag tool sets or takes back a flag, and the clock runs from the first touch on
// a cell. All safe cells open with the 16 flags on the mines wins; opening a mine loses. Mode 36.
class LandMineMode : public CMiniGame {
  public:
    static constexpr int kMode = 36;
    static constexpr int kRows = 11;
    static constexpr int kCols = 8;
    static constexpr int kCells = kRows * kCols;
    static constexpr int kMines = 16;
    static constexpr int kMine = -1;
    // The cover of cell i has the tag i + 1, its flag i + 1001.
    static constexpr int kFlagTag = 1001;
    static constexpr int kExitTag = 250;
    static constexpr int kToolTag = 438;
    // Seconds a finger rests on a cell to flag it.
    static constexpr float kHoldTime = 0.8f;

    // How a touch on one of the screen's buttons (a cell, the tool switch, the exit) went.
    enum class TouchEvent { Began, Ended, Cancelled };

    static LandMineMode* create();

    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    void TouchEnded(tf::Touch* touch, tf::Event* event) override;
    void update(float dt) override;

    void initMineFlag();
    // Lays the mines and counts every other cell's neighbouring mines.
    void initMineData();
    void reSetMineData();
    // A random order of 0 to n - 1.
    static std::vector<int> RandomNum(int n);
    void onCreateSprite();
    void menu_callBack(tf::Node* sender, TouchEvent event);
    // Opens the empty area around an empty cell.
    void onJudgeEmpty(int row, int col);
    // Opens the numbered cells around the opened empty area.
    void onChangeSprite();
    void onRemoveSprite(int row, int col);
    void onChangeFlagSprite(int row, int col);
    // Shows the mines and the wrong flags of a lost game.
    void onSettleSprite();
    bool onJudgeWin();
    void GameOver();
    void onFinished(float dt);
    void onFaild(float dt);

    // Puts the mines on exactly these cells (index row * 8 + col) instead of the drawn ones.
    void setMines(const std::vector<int>& cells);
    int getMineData(int row, int col) const { return m_mineData[row][col]; }
    bool isFlagged(int row, int col) const { return m_flagData[row][col] == 1; }
    bool isOpen(int row, int col) const { return m_openData[row][col] == 1; }
    bool isCovered(int row, int col) const;
    int getFlagsLeft() const { return m_flagsLeft; }
    float getElapsed() const { return m_elapsed; }
    bool getIsOver() const { return m_isOver; }
    bool getIsWin() const { return m_isWin; }
    bool getIsDigMode() const { return m_isDigMode; }
    bool getClockRunning() const { return m_clockRunning; }
    zokUILabel* getCounterLabel() const { return m_counterLabel; }
    zokUILabel* getClockLabel() const { return m_clockLabel; }
    // The centre of a cell on the window.
    tf::Vec2 cellCentre(int row, int col) const;
    tf::Sprite* getModeButton() const { return m_modeButton; }
    tf::Sprite* getExitButton() const { return m_exitButton; }

  protected:
    LandMineMode();
    bool init() override;

  private:
    void buildHud(float f);
    // The button under the finger: a cell's cover, the tool switch or the exit; else nullptr.
    tf::Node* buttonAt(const tf::Vec2& at) const;
    void onCellReleased(int index);
    void clearHold();
    void judgeWinAndEnd();
    void showFlagsLeft();
    void showClock();
    template <class Visit>
    static void forNeighbours(int row, int col, Visit visit);
    tf::Sprite* cellSprite(const std::string& image, int row, int col);

    int m_mineData[kRows][kCols] = {};
    int m_flagData[kRows][kCols] = {};
    int m_openData[kRows][kCols] = {};
    std::vector<int> m_emptyOpened;
    float m_cellWidth = 49.f;
    float m_cellHeight = 49.f;
    float m_scale = 1.f;
    bool m_clockRunning = false;
    bool m_isOver = false;
    bool m_isWin = false;
    bool m_isDigMode = true;
    int m_flagsLeft = kMines;
    float m_elapsed = 0.f;
    float m_holdTime = 0.f;
    bool m_isHolding = false;
    bool m_touchActive = false;
    int m_holdCell = -1;
    // The mine the player opened, or -1.
    int m_hitCell = -1;
    tf::Node* m_touchedButton = nullptr;
    zokUILabel* m_counterLabel = nullptr;
    zokUILabel* m_clockLabel = nullptr;
    tf::Sprite* m_modeButton = nullptr;
    tf::Sprite* m_exitButton = nullptr;
    tf::Node* m_board = nullptr;
    std::string m_modeKey;
};
