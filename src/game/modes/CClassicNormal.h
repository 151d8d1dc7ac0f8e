#pragma once

#include <string>

#include "engine/core/Color.h"
#include "game/modes/CGameBaseMode.h"

class zokUIProgressBar;

// The classic race: a fixed number of rows tapped in order as fast as possible. The board only
// moves after a hit, by exactly one row; the clock starts with the first hit and the result is
// the time. A wrong tap ends the game as a failure. Mode number 0.
class CClassicNormal : public CGameBaseMode {
  public:
    static constexpr int kMode = 0;
    // The board speed the classic starters give (points per second before the screen factor).
    static constexpr int kStartSpeed = 1250;

    static CClassicNormal* create();

    // The fill colour of the progress bar at `percentage` (before the hit that moves it on).
    static tf::Color3B progressColor(float percentage);

    void onGameStart() override;
    void onBlockTouch(tf::Node* node) override;
    // Rows past the last one form a blue finish area that cannot be touched.
    void onCycleBlockFinished() override;
    using CGameBaseMode::_doGameOver;
    void _doGameOver() override;
    // The clock, and the board's rest after each scrolled row.
    void update(float dt) override;

    // The two endings hand the result screen to the ad pacing.
    void onGameFinished(float dt);
    void onFaild(float dt);

    float getElapsed() const { return m_elapsed; }
    bool getIsFinished() const { return m_isFinished; }
    zokUIProgressBar* getProgressBar() const { return m_progressBar; }

    // Set by the starter before the scene runs: 25, 50, 100 or 150.
    unsigned m_targetRows = 25;

  protected:
    CClassicNormal() = default;
    bool scoreDueRow(CColorRow* tapped, CColorRow* current) override;

  private:
    float m_elapsed = 0.f;
    float m_percentPerRow = 0.f;
    zokUIProgressBar* m_progressBar = nullptr;
    bool m_isFinished = false;
};
