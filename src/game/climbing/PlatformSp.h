#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Scale9Sprite.h"

// One platform of the stacking tower: a stretched rounded square in a colour with its alpha as
// the opacity, anchored at its middle.
class PlatformSp : public tf::Scale9Sprite {
  public:
    static PlatformSp* create(const tf::Size& size, const tf::Color4B& colour);

    virtual bool initWithSizeAndColor(const tf::Size& size, const tf::Color4B& colour);
    virtual const tf::Color4B& getColor4B() const { return m_colour; }
    virtual void setColor4B(const tf::Color4B& colour);
    void initData() {}

    float getLeftEdgePosX() const { return getPositionX() - getContentSize().width / 2.f; }
    float getRightEdgePosX() const { return getPositionX() + getContentSize().width / 2.f; }

  protected:
    PlatformSp() = default;

  private:
    tf::Color4B m_colour;
};
