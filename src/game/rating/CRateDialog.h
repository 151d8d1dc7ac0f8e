#pragma once

#include "game/ui/zokUIDialog.h"

class zokUISpriteEx;

// Asks the player to rate the game: a message picture, a rate button and a not-now button on a
// dimmed screen that only those two buttons close. Every dialog built moves the next automatic
// prompt 20 finished games further.
class CRateDialog : public zokUIDialog {
  public:
    static CRateDialog* create();

    bool init() override;
    zokUISpriteEx* getRateButton() const { return m_rateButton; }

    // The player chose to rate: no more automatic prompts, no more blinking buttons.
    void _onRate();
    void _onClose();

  protected:
    CRateDialog() = default;

  private:
    zokUISpriteEx* m_rateButton = nullptr;
};
