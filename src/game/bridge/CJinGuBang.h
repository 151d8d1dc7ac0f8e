#pragma once

#include "game/bridge/CGameBase.h"

namespace tf {
class LayerColor;
class Sprite;
}  // namespace tf

// The stick bridge: the ball waits on the right edge of a pillar; holding a finger down grows a
// stick upward and letting go drops it across the gap. When its tip lands on the next pillar
// the ball rolls across, scores and plays the next note, the world slides left and a new pillar
// slides in; too short or too long and the ball falls. Mode number 16.
class CJinGuBang : public CGameBase {
  public:
    static constexpr int kMode = 16;
    static constexpr float kPillarHeight = 300.f;
    static constexpr float kStickWidth = 5.f;
    // Points per second the stick grows while the finger is down.
    static constexpr float kGrowth = 400.f;

    // Where a stick of `length` lands, dropped across `gap` before a pillar `nextWidth` wide.
    enum class Landing { Short, OnPillar, Long };
    static Landing landing(float gap, float nextWidth, float length);

    static CJinGuBang* create();

    void onRestart() override;
    void onFaild(float dt) override;
    void onGameFinished(float) override {}
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    void TouchEnded(tf::Touch* touch, tf::Event* event) override;

    void _changeBangLength(float dt);
    void _onBangRotateEnd();
    void _onBallMoveEnd();
    void _onFaild();
    void _updateRoundEnd();
    void _onGameRoundEnd();

    tf::LayerColor* getPillar() const { return m_pillar; }
    tf::LayerColor* getNextPillar() const { return m_nextPillar; }
    tf::LayerColor* getStick() const { return m_stick; }
    tf::Sprite* getBall() const { return m_ball; }
    tf::Sprite* getTipPanel() const { return m_tipPanel; }
    bool getReady() const { return m_ready; }
    // The gap between the two pillars.
    float getGap() const;

  protected:
    CJinGuBang() = default;
    bool init() override;

  private:
    tf::LayerColor* m_pillar = nullptr;
    tf::LayerColor* m_nextPillar = nullptr;
    tf::LayerColor* m_stick = nullptr;
    tf::Sprite* m_ball = nullptr;
    bool m_ready = false;
    tf::Sprite* m_tipPanel = nullptr;
    float m_stepDistance = 0.f;
};
