#pragma once

#include "game/circle/BasicLayer.h"

namespace tf {
class Label;
class Scale9Sprite;
}  // namespace tf

// The bar over the play layer: the star balance, the power pickups taken in a special layout
// (shown while one is on the track) and the pause button.
class ItemLayer : public BasicLayer {
  public:
    static constexpr int kPowerGoal = 4;

    static ItemLayer* create();
    bool init() override;

    void showPowerBg();
    // Fades the power bar out and sets the count back to 0.
    void hidePowerBg();
    void updateCurPowerLabel();
    int getPowerSpNum() const { return m_powerSpNum; }
    void setPowerSpNum(int count) { m_powerSpNum = count; }
    tf::Scale9Sprite* getPowerBar() const { return m_powerBar; }
    tf::Label* getPowerLabel() const { return m_powerLabel; }
    tf::Label* getStarLabel() const { return m_starLabel; }

  private:
    ItemLayer() = default;
    // A dark bar with an icon and a digit label `gap` points right of it.
    tf::Scale9Sprite* createBar(const char* icon, const std::string& text, float gap, float extra,
                                tf::Label*& label);

    tf::Scale9Sprite* m_starBar = nullptr;
    tf::Scale9Sprite* m_powerBar = nullptr;
    tf::Label* m_starLabel = nullptr;
    tf::Label* m_powerLabel = nullptr;
    int m_powerSpNum = 0;
    float m_powerExtra = 0.f;
};
