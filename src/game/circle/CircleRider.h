#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// Something that sits on a circle's rim, on its inner or its outer side: enemies and pickups.
// Inside it stands upright on the rim with its head towards the centre; outside it hangs
// flipped on the outer side. A pooled rider is inactive while it waits for reuse.
class CircleRider : public tf::Sprite {
  public:
    bool getIsRunInCircle() const { return m_isRunInCircle; }
    void setIsRunInCircle(bool inside);
    bool getIsActive() const { return m_isActive; }
    void setIsActive(bool active) { m_isActive = active; }

  protected:
    CircleRider() = default;
    bool initRider(const std::string& frameName);

  private:
    bool m_isRunInCircle = true;
    bool m_isActive = true;
};
