#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace tf {
class Sprite;
}
class zokUISpriteEx;

// The rating button of the circle game's screens: opens the rate dialog at any time and blinks
// from the fifth start of the app on, until the player has rated.
class CRateButton : public tf::Node {
  public:
    static constexpr const char* kRunTimesKey = "RunTimes";
    static constexpr const char* kNoShowAgainKey = "noShowAgain";

    static CRateButton* create(const std::string& buttonImage, const std::string& blinkImage);

    // Counts one start of the app; called once at every start.
    static void onAppRun();
    void onRateBtn();

    zokUISpriteEx* getRateBtn() const { return m_rateBtn; }
    tf::Sprite* getBtnAniImg() const { return m_btnAniImg; }

    // The run count read at start-up (1 on the first start, 5 from the fifth on).
    static int m_appRunTimes;
    // The player opened the rate dialog from a rating button, or chose to rate, in this run.
    static bool m_isCallRate;

  protected:
    CRateButton() = default;

  private:
    bool initButton(const std::string& buttonImage, const std::string& blinkImage);

    zokUISpriteEx* m_rateBtn = nullptr;
    tf::Sprite* m_btnAniImg = nullptr;
};
