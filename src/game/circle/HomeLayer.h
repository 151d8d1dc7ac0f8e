#pragma once

#include "engine/core/Geometry.h"
#include "game/circle/BasicLayer.h"

// The circle game's home: title and best count, the big start button with three heroes
// running round it, the tutorial and shop buttons, the music switch, the rating button and the
// star balance. While it is shown the circle pool is filled for the game to come.
class HomeLayer : public BasicLayer {
  public:
    static constexpr size_t kPoolTarget = 28;

    static HomeLayer* create();
    bool init() override;
    void update(float dt) override;
    // The back key: closes the rank overlay when open, else leaves the circle game.
    void onBack();

  private:
    HomeLayer() = default;
    void addButtons();
    void addRunners(const tf::Vec2& centre);
};
