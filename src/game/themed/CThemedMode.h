#pragma once

#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "game/modes/CGameBaseMode.h"

class CColorRow;
class CGameFinishedScene;

namespace tf {
class Sprite;
}

// What every themed tile mode shares: the random-pick announcement, play starting on the first
// tap, the two ways of judging a tap (against the row that is due, or on the tapped row alone),
// the speed that grows with every tile, the tile look borrowed from the data manager and given
// back when the mode leaves the screen, the end of a game and the hand-off to the result screen.
// A mode gives its fixed facts in a Rules value and overrides the few steps that make its twist.
class CThemedMode : public CGameBaseMode {
  public:
    enum class Judgement {
        // The tap is weighed against the row that is due now (a tap one row early is forgotten).
        Arcade,
        // Only the tapped row counts: its target column is right, any other column wrong.
        Direct,
    };

    struct Rules {
        // The random-pick announcement; no first image means none.
        std::string pickImage1, pickImage2, pickImage3;
        // Announced as soon as the scene is made rather than when a game starts.
        bool pickAtConstruction = false;
        // Written into m_startSpeed when a game starts; 0 keeps the value the mode has.
        int startSpeed = 650;
        // Speed added per correct tile while the speed is below speedCap (0: no bound).
        float speedStep = 0.f;
        float speedCap = 0.f;
        Judgement judgement = Judgement::Arcade;
        // The note plays on every correct tap, not only on the first one of a row.
        bool noteOnEveryHit = false;
        // Ends on its own path: touches off at once and the result after 1.5 s.
        bool slowEnd = false;
        // The mode changes the tile look and gives it back when it leaves the screen.
        bool borrowsTileLook = false;
        // With a tile image: plain tiles (and the start row) show it and targets show
        // targetImage, no colour tiles; the look is borrowed.
        std::string tileImage, targetImage;
        // A played target turns into a plain tile while this particle effect bursts on it.
        std::string hitBurst;
        int playId = 0;
        int resultMode = 0;
        std::string resultSubMode;
        std::string recordKey;
        std::optional<tf::Color4B> resultBackground;
    };

    // The data manager's tile look, as it was when the mode was made.
    struct TileLook {
        std::string blockImage;
        std::string targetImage;
        bool colourTiles = false;
        bool colourfulTargets = false;
    };

    static constexpr int kParticleOrder = 30;
    static constexpr float kSlowEndDelay = 1.5f;

    ~CThemedMode() override;

    void onGameStart() override;
    void onBlockTouch(tf::Node* node) override;
    using CGameBaseMode::_doGameOver;
    void _doGameOver() override;
    void doGoOoverScene(float dt) override;
    // Gives the borrowed tile look back before the scene leaves.
    void onExit() override;

    // The result hand-off of the modes that end on their own path.
    void _onGameScene(float dt);

    const Rules& getRules() const { return m_rules; }
    const TileLook& getSavedLook() const { return m_savedLook; }
    // The score is also the number of the row to be played next.
    int getScore() const { return m_curRowNumber; }
    // The record key and the sub-mode text the result screen gets.
    virtual std::string recordKey() const { return m_rules.recordKey; }
    virtual std::string resultSubMode() const { return m_rules.resultSubMode; }

    // Where a particle burst on the target of `row` goes, in the rows' parent.
    static tf::Vec2 particlePosition(const CColorRow* row);

  protected:
    explicit CThemedMode(Rules rules);
    // Two-phase creation for the modes: initialised and auto-released, or nullptr.
    template <class Mode>
    static Mode* finishCreate(Mode* mode) {
        return tf::createWith(mode,
                              [](Mode* made) { return static_cast<CThemedMode*>(made)->init(); });
    }
    bool init() override;

    // The steps a mode fills in.
    // From init(): backgrounds, tip sprites and other fixed decoration.
    virtual void initLook() {}
    // Start step 2: the tile look (the data manager's images and switches).
    virtual void applyTileLook() {}
    // Start step 4: changes to the freshly built board.
    virtual void onBoardBuilt() {}
    // Play has begun: the mode's timers start here.
    virtual void onFirstTap() {}
    // The first correct tap of a row, after the score and the speed rule.
    virtual void onCorrectTap(CColorRow* tapped, CColorRow* current);
    // The game ends: the mode's timers stop here.
    virtual void stopTimers() {}
    // Extra decoration on the result screen.
    virtual void decorateResult(CGameFinishedScene* result);
    // Arcade judgement: whether this correct tap is the first one of its row.
    virtual bool isFirstHit(const CColorRow* tapped, const CColorRow* current) const;
    // Shows the random-pick announcement of the rules.
    virtual void showModeRandomPick();

    // Grows the board's speed by the rules' step while it is below the bound.
    void applySpeedRule();
    // Plays the current song's next note.
    static void playNote();
    // The tile look most themed modes use: `block` for plain tiles, `target` for targets, no
    // colour tiles.
    static void setTileLook(const std::string& block, const std::string& target);
    // Every tile of the start row shows `image`.
    void paintStartRow(const std::string& image);
    // A particle effect over the target of `row`, removed when it is done.
    void burstOnTarget(const CColorRow* row, const std::string& plist);
    // The base background shows `frame`, scaled to cover the window (uniformly, or stretched
    // with `stretch`) and centred; returned for further placing.
    tf::Sprite* showBackground(const std::string& frame, bool stretch);
    // The uniform scale that makes `node` cover the window.
    static float coverScale(const tf::Node* node);

    Rules m_rules;
    TileLook m_savedLook;

    bool scoreDueRow(CColorRow* tapped, CColorRow* current) override;

  private:
    void judgeDirect(CColorRow* row);
    // Score, speed rule and the mode's effect of a first correct tap.
    void scoreHit(CColorRow* tapped, CColorRow* current);
    void endSlowly();
    void showResult();
    void restoreTileLook();
};
