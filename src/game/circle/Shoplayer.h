#pragma once

#include <vector>

#include "game/circle/BasicLayer.h"

class CoverView;
class MySprite;

// The hero shop: the hero kinds as cards on a vertical carousel, owned kinds first; the button
// beside it buys the middle card's kind with stars, chooses it, or shows that it is in use.
class Shoplayer : public BasicLayer {
  public:
    static Shoplayer* create();
    bool init() override;

    void selCallBack(int cardIndex);
    // Acts on the middle card: buys it when the stars cover the price, else says they do not.
    void onBuy();
    void onUse();
    CoverView* getCoverView() const { return m_coverView; }
    const std::vector<int>& getCardKinds() const { return m_cardKinds; }
    MySprite* getBuyButton() const { return m_buyButton; }
    MySprite* getUseButton() const { return m_useButton; }
    MySprite* getUsedMark() const { return m_usedMark; }

  private:
    Shoplayer() = default;
    // The kind of the middle card, or -1.
    int middleKind(int& cardIndex) const;
    void showBalance();

    CoverView* m_coverView = nullptr;
    std::vector<int> m_cardKinds;
    MySprite* m_buyButton = nullptr;
    MySprite* m_useButton = nullptr;
    MySprite* m_usedMark = nullptr;
};
