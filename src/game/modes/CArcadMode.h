#pragma once

#include <string>

#include "game/modes/CGameBaseMode.h"

// The endless run: the board scrolls on its own from the first tap and speeds up a little with
// every hit, up to a ceiling; the score is the number of rows hit. A wrong tap or a row that
// leaves the window untouched ends the game. Three speed levels ("novice", "normal", "faster")
// as mode 2, and the reverse board (mode 18), turned upside down so that the rows rise from
// the bottom edge.
class CArcadMode : public CGameBaseMode {
  public:
    static constexpr int kMode = 2;
    static constexpr int kReverseMode = 18;
    static constexpr const char* kReverseLevel = "reverse";

    // How fast a level starts, how much each hit adds and the speed above which nothing is
    // added any more (board speeds before the screen factor).
    struct SpeedLevel {
        int startSpeed;
        float speedStep;
        int maxSpeed;
    };
    // The level of `levelText`; any text but the three levels runs as the reverse board does.
    static SpeedLevel speedLevel(const std::string& levelText);

    static CArcadMode* create();

    void setIsReserve(bool reverse) { m_isReverse = reverse; }
    bool getIsReserve() const { return m_isReverse; }
    // The base key the best of this game is stored under.
    std::string getRecordKey() const;

    void onEnter() override;
    void onGameStart() override;
    void onBlockTouch(tf::Node* node) override;
    void doGoOoverScene(float dt) override;

    float getSpeedStep() const { return m_speedStep; }
    int getMaxSpeed() const { return m_maxSpeed; }

    // Set by the starter: "novice", "normal", "faster" or "reverse".
    std::string m_levelText;

  protected:
    CArcadMode() = default;

  protected:
    bool scoreDueRow(CColorRow* tapped, CColorRow* current) override;

  private:
    float m_speedStep = 0.f;
    int m_maxSpeed = 9999999;
    bool m_isReverse = false;
};
