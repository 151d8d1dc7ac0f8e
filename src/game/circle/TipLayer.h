#pragma once

#include "game/circle/BasicLayer.h"

class CircleLayer;

namespace tf {
class Sprite;
}  // namespace tf

// The tutorial's tips over the play layer: five pictures that slide in from the right, each
// waiting for a tap or for the runner to reach what it shows, then a button into a real game.
class TipLayer : public BasicLayer {
  public:
    static constexpr int kStepCount = 5;
    static constexpr float kSlideSeconds = 0.5f;

    static TipLayer* create();
    bool init() override;
    void onEnter() override;

    bool getIsTipMoveing() const { return m_isTipMoveing; }
    void setIsTipMoveing(bool moving) { m_isTipMoveing = moving; }
    int getTipStep() const { return m_tipStep; }
    bool getCanContinueNextStep() const { return m_canContinueNextStep; }
    void setCanContinueNextStep(bool can) { m_canContinueNextStep = can; }
    tf::Sprite* getTipBg() const { return m_tipBg; }
    void setTipBg(tf::Sprite* tip) { m_tipBg = tip; }
    void setCircleLayer(CircleLayer* layer) { m_circleLayer = layer; }

    void nextStep();
    void setTipStep(int step);
    void hideTip();
    void createOtherCircle();
    void completeGuide();

  private:
    TipLayer() = default;

    int m_tipStep = 0;
    bool m_isTipMoveing = false;
    bool m_canContinueNextStep = false;
    tf::Sprite* m_tipBg = nullptr;
    int m_stepCount = kStepCount;
    CircleLayer* m_circleLayer = nullptr;
};
