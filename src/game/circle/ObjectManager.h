#pragma once

#include <vector>

#include "engine/core/RefPtr.h"

class Circle;
class CircleLayer;

// The process-wide pool of circles. Circles that scrolled far below the screen are retired and
// dressed again for the top of the track, so a long run keeps a fixed number alive.
//
// The pool lives while the circle game's screens do: each holds it from its making until it is
// left. A screen that replaces another is made before the old one leaves, so going from one to
// another keeps the circles; when the last one leaves, the pool lets them go, and with them the
// pictures only they show, and the next game fills it again.
class ObjectManager {
  public:
    static ObjectManager* getInstance();

    // First retires every active circle of `layer` more than 0.8 screen heights below the
    // screen, then re-dresses a free pooled circle, or makes a new one when none is free.
    Circle* getOrCreateCircle(int index, float radius, CircleLayer* layer = nullptr);
    // Clears, deactivates and detaches every pooled circle: a new play layer starts empty.
    void removeCircleParent();
    size_t getCircleCount() const { return m_circles.size(); }
    void holdPool();
    // The last hold's release lets the pool's circles go.
    void releasePool();

    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

  private:
    ObjectManager() = default;
    void retireBelow(CircleLayer* layer);

    std::vector<tf::RefPtr<Circle>> m_circles;
    int m_holders = 0;
};
