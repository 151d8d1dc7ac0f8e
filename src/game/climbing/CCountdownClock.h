#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

class zokUILabel;
class zokUIProgressBar;

namespace tf {
class Node;
class Sprite;
}  // namespace tf

// The 30-second clock of the stair and arrow games: a bar across the top of the window that
// empties and turns from green to red, a label of minutes, seconds and hundredths whose last
// digits flicker while it runs, and the time-out picture when it ends. The scene owns the
// nodes; the clock only drives them.
class CCountdownClock {
  public:
    static constexpr float kSeconds = 30.f;
    static constexpr float kTick = 0.1f;
    static constexpr const char* kTimeOutName = "timeOutSp";

    // "mm:ss:hh" of `timeLeft`; with `jitter` the hundredths move by up to one either way.
    static std::string getDisplayStr(float timeLeft, bool jitter);
    // The bar's colour at `percentage`: red below 25, then orange, yellow, green from 75.
    static tf::Color3B barColour(float percentage);

    // The bar in its frame, anchored at the window's top centre and stretched across it, at
    // `order` in `parent`; the label at `labelAt` in `labelParent`.
    void build(tf::Node* parent, int order, tf::Node* labelParent, const tf::Vec2& labelAt,
               int labelOrder);
    // A tenth of a second passes. True when the time has run out: the bar is empty, the label
    // reads zero and the time-out picture shows at the window centre at `timeOutOrder` in
    // `scene` for three seconds.
    bool tick(tf::Node* scene, int timeOutOrder);

    float getTimeLeft() const { return m_timeLeft; }
    zokUIProgressBar* getBar() const { return m_bar; }
    zokUILabel* getLabel() const { return m_label; }

  private:
    float m_timeLeft = kSeconds;
    zokUIProgressBar* m_bar = nullptr;
    zokUILabel* m_label = nullptr;
};
