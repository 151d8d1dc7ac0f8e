#pragma once

#include <string>

#include "game/results/ResultHandOff.h"
#include "game/shell/CSceneEx.h"

class CColorMoveView;
class CColorRow;
class zokUILabel;

namespace tf {
class Label;
class LayerColor;
class Node;
class Sprite;
}  // namespace tf

// The scene every board-based tile mode derives from: the common screen (background, score bar,
// start hint, a hidden message overlay), a fresh board for every game, the rows' touches and the
// board's recycling wired to the operations below, the miss rule (a row that leaves the window
// untouched ends the game) and the game-over sequence. A mode judges taps in onBlockTouch() and
// goes to the result screen from doGoOoverScene() or its own _doGameOver().
class CGameBaseMode : public CSceneEx {
  public:
    static CGameBaseMode* create();
    ~CGameBaseMode() override;

    // Builds a new board and resets the game; every mode calls it first from its own.
    virtual void onGameStart();
    // A tile of `node` (the touched row) was touched. Nothing in the base.
    virtual void onBlockTouch(tf::Node* node);
    // A row has left the window, before it is recycled: the miss rule.
    virtual void onCycleBlock();
    // After the recycling step. Nothing in the base.
    virtual void onCycleBlockFinished();
    // Ends the game with the default error sound.
    virtual void _doGameOver();
    // Goes to the result screen, 1 s after the game-over step. Nothing in the base.
    virtual void doGoOoverScene(float dt);
    virtual bool getShowBanner() { return m_showBanner; }
    virtual void setShowBanner(bool show) { m_showBanner = show; }

    // Starts a game every time the scene comes on screen.
    void onEnter() override;

    // The game-over sequence with `errorSound` (empty: the default): no more touches reach the
    // mode, the board stops, the error sound plays and doGoOoverScene() follows after 1 s.
    void _doGameOver(const std::string& errorSound);
    // The row the player must touch next, or nullptr when no row carries that number.
    CColorRow* getCurRow() const;
    void onShowBanner(float dt);

    // Shared steps of the modes' tap judgement.
    // Forgets a touch that did not count: the target looks untouched again.
    static void undoTouch(CColorRow* row);
    // The tile the player touched by mistake turns red (a tint in colour-tile mode, the red
    // picture otherwise); without such a tile the current row is hidden instead.
    void showWrongTile(CColorRow* row, CColorRow* current);
    // A wrong tile: the due row `current` blinks unless it is the start row, the tapped tile
    // turns red and the game ends.
    void loseOnWrongTile(CColorRow* tapped, CColorRow* current);
    // When the game was picked at random, the random-pick announcement is added for 1 s.
    void showRandomPick(const std::string& image1, const std::string& image2,
                        const std::string& image3);

    CColorMoveView* getBoard() const { return m_board; }
    tf::Node* getBoardLayer() const { return m_boardLayer; }
    tf::Sprite* getStartHint() const { return m_startHint; }
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }
    tf::Sprite* getScoreBar() const { return m_scoreBar; }
    tf::Label* getInfoLabel() const { return m_infoLabel; }
    tf::LayerColor* getOverlay() const { return m_overlay; }
    tf::Label* getOverlayTitle() const { return m_overlayTitle; }
    tf::Label* getOverlayText() const { return m_overlayText; }
    int getCurRowNumber() const { return m_curRowNumber; }
    bool getIsGameOver() const { return m_isGameOver; }

    // Read and written by the modes and their starters directly.
    int m_tilesPerRow = 4;
    int m_visibleRows = 4;
    // Copied into the board's speed when a game starts (points per second before the screen
    // factor).
    int m_startSpeed = 650;

  protected:
    CGameBaseMode() = default;
    bool init() override;

    // The judgement of the modes that weigh a tap against the row that is due (getCurRow): a
    // tap on a row not due yet is forgotten; a hit on the due row goes to scoreDueRow and, when
    // it counted, marks that row played (a tapped row that is another one is forgotten); a
    // wrong tile loses the game. Nothing happens while no row is due.
    void judgeTapOnDueRow(CColorRow* tapped);
    // A hit of `tapped` on the due row `current`: the mode scores it and says whether it
    // counted. The base counts the first hit of a row and scores nothing.
    virtual bool scoreDueRow(CColorRow* tapped, CColorRow* current);
    // Through the ad pacing, the result screen takes this scene's place and the board goes
    // with the game (before the hand-off's own afterwards step).
    void handOffResult(ResultHandOff handOff);

    CColorMoveView* m_board = nullptr;
    // The number of the row the player must touch next.
    int m_curRowNumber = 0;
    bool m_isGameOver = false;
    tf::Label* m_infoLabel = nullptr;
    tf::Sprite* m_startHint = nullptr;
    tf::Sprite* m_background = nullptr;
    zokUILabel* m_scoreLabel = nullptr;
    tf::Sprite* m_scoreBar = nullptr;
    tf::Node* m_boardLayer = nullptr;
    tf::LayerColor* m_overlay = nullptr;
    tf::Label* m_overlayTitle = nullptr;
    tf::Label* m_overlayText = nullptr;
    bool m_showBanner = true;
};
