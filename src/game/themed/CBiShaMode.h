#pragma once

#include <string>

#include "game/themed/CThemedMode.h"

namespace tf {
class Label;
class Node;
}  // namespace tf

// Number tiles: one row in six carries a number on its target that flips every half second
// between a gain (+100, +200) and a loss (-100, -200). A plain target is worth 1; a number is
// added as it shows when tapped, and a loss that would take the score below zero ends the game
// with the shortfall blinking in a box. Mode number 20.
class CBiShaMode : public CThemedMode {
  public:
    static constexpr int kMode = 20;
    // The values a number tile can show: the first two are losses, the last two gains.
    static constexpr int kValues[] = {-200, -100, 100, 200};
    static constexpr float kFlipInterval = 0.5f;
    // The board position (from the bottom) of the first number row.
    static constexpr int kFirstNumberRow = 4;
    static constexpr const char* kNumberName = "score";
    static constexpr const char* kShortfallName = "shortfall";

    static CBiShaMode* create();

    // The number glyphs' text of `value`: its sign ('.' plus, '/' minus), optionally a line
    // break, then its magnitude.
    static std::string numberText(int value, bool twoLines);
    // Flips the number on `label` to a value of the other sign, drawn at random.
    static void randomVal(tf::Node* label);
    // The number on the target of `row`, or nullptr.
    static tf::Label* getNumber(const CColorRow* row);

    void onBlockTouch(tf::Node* node) override;
    void onCycleBlock() override;
    void onCycleBlockFinished() override;
    using CThemedMode::_doGameOver;
    void _doGameOver() override;
    void toOverScene(float dt);

  protected:
    CBiShaMode();
    void onBoardBuilt() override;

  private:
    // A new number label, flipping, on the target of `row`.
    void addNumber(CColorRow* row);
    void takeNumber(tf::Label* number);
    void showFloatingNumber(int value);
    void showShortfall(int shortfall);
};
