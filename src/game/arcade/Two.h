#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "game/modes/CMiniGame.h"

class NumberTiled;
class zokUILabel;

namespace tf {
class LayerColor;
class Sprite;
}  // namespace tf

// 2048 on a 4 x 4 board: a swipe slides every tile as far as it goes, equal tiles that meet
// merge once per swipe and score their new value, and each swipe that changes the board adds a
// 2 or a 4. The game ends when no swipe can change the board, or in the timed game when its 30
// seconds run out; merging a time tile before its badge fades adds 3 seconds. Mode 34.
class Two : public CMiniGame {
  public:
    static constexpr int kMode = 34;
    static constexpr int kSize = 4;
    // Sub-mode 0 is the classic game, 1 the timed one.
    static constexpr int kTimed = 1;

    enum MOVE_DIR { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

    static Two* create();

    void onExit() override;
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    void TouchEnded(tf::Touch* touch, tf::Event* event) override;

    // Adds one tile on a random empty cell, then ends the game when no swipe is left.
    void newNumberTiled();
    // One swipe: nothing at all when that way is blocked, else the slide and a new tile.
    void moveAllTiled(MOVE_DIR direction);
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    // Which ways a swipe would change the board.
    void judgeMove();
    void updateTimeOne(float dt);
    void updateTimeIncrease(int seconds);
    void GameOver();

    void setSubModeKey(const std::string& key) { m_subModeKey = key; }
    const std::string& getSubModeKey() const { return m_subModeKey; }
    int getScore() const { return m_score; }
    int getTimeLeft() const { return m_timeLeft; }
    int getMode() const { return m_mode; }
    bool getRoundOver() const { return m_roundOver; }
    bool canMove(MOVE_DIR direction) const;
    // The value in each cell, 0 for an empty one; row 0 is the bottom row.
    std::array<std::array<int, kSize>, kSize> getValues() const;
    // The tile in that cell, or nullptr.
    NumberTiled* tileAt(int row, int col) const;
    const std::vector<tf::RefPtr<NumberTiled>>& getTiles() const { return m_tiles; }
    // Replaces the whole board by these values (0 for an empty cell) to play on from there.
    void setValues(const std::array<std::array<int, kSize>, kSize>& values);
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }
    zokUILabel* getTimeLabel() const { return m_timeLabel; }
    tf::Sprite* getTileHolder() const { return m_tileHolder; }

  protected:
    Two();
    bool init() override;
    CMiniGame* createAgain() const override;
    bool getGameOver() const override { return m_roundOver; }

  private:
    void buildBoard();
    // The plate with the score on it, or nullptr.
    tf::Sprite* buildScoreBoard();
    void buildClock(tf::Sprite* board);
    // Slides every tile by (dRow, dCol), the cell nearest the target edge first.
    void slide(int dRow, int dCol);
    void walk(int row, int col, int dRow, int dCol);
    // Moving tile `moving` into resting tile `resting`.
    void merge(NumberTiled* moving, NumberTiled* resting);
    void removeTile(NumberTiled* tile);
    void placeTile(NumberTiled* tile, int row, int col);
    // Swallows every touch for 2 s, then ends the game; with a picture in its middle if named.
    void lockAndEnd(const std::string& picture);
    void placeSecondsSprite();
    void startCountdown();
    void stopCountdown();

    tf::LayerColor* m_rootLayer = nullptr;
    tf::Sprite* m_tileHolder = nullptr;
    int m_board[kSize][kSize] = {};
    int m_score = 0;
    int m_timeLeft = 30;
    int m_touchStartX = 0;
    int m_touchStartY = 0;
    bool m_touchActive = false;
    bool m_canMoveUp = false;
    bool m_canMoveDown = false;
    bool m_canMoveLeft = false;
    bool m_canMoveRight = false;
    int m_mode = 0;
    bool m_timerStarted = false;
    zokUILabel* m_scoreLabel = nullptr;
    tf::Sprite* m_timeCaption = nullptr;
    zokUILabel* m_timeLabel = nullptr;
    tf::Sprite* m_secondsSprite = nullptr;
    bool m_roundOver = false;
    std::string m_subModeKey = "tkchuji";
    std::vector<tf::RefPtr<NumberTiled>> m_tiles;
};
