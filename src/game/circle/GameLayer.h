#pragma once

#include <string>

#include "game/circle/BasicLayer.h"

class CircleLayer;
class ItemLayer;
class TipLayer;

// Everything of one circle game: the play layer, the layer that takes the taps and the item
// bar (or, in the tutorial, the tips) on a white ground. Counts one play when it comes on
// screen and hands the count of circles reached to the result screen when the runner dies.
class GameLayer : public BasicLayer {
  public:
    static GameLayer* create();
    bool init() override;
    void onEnter() override;

    void gameOver();
    void pauseGame();
    void resumeGame();
    void onShowBanner(float dt);

    CircleLayer* getCircleLayer() const { return m_circleLayer; }
    TipLayer* getTipLayer() const { return m_tipLayer; }
    ItemLayer* getItemLayer() const { return m_itemLayer; }
    bool getIsGameOver() const { return m_isGameOver; }

  private:
    GameLayer() = default;

    std::string m_modeKey;
    CircleLayer* m_circleLayer = nullptr;
    TipLayer* m_tipLayer = nullptr;
    ItemLayer* m_itemLayer = nullptr;
    bool m_isGameOver = false;
};
