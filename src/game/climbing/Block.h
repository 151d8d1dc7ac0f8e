#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Scale9Sprite.h"

// A block of the centre line dodge: a stretched square fixed to the line on its left or its
// right side, so that it reaches away from the line. Blocks are pooled: an inactive one waits
// to be used again.
class Block : public tf::Scale9Sprite {
  public:
    static Block* create(const tf::Size& size, const tf::Color3B& colour);

    void updateSizeAndColor(const tf::Size& size, const tf::Color3B& colour);
    // Active and on the left.
    void initData();
    // Wholly below the window.
    bool isOutofScreen() const;
    // Left: anchored at its bottom right corner, so that it reaches left from where it stands;
    // right: at its bottom left corner.
    virtual void setLeft(bool left);
    bool isLeft() const { return m_isLeft; }
    virtual bool getIsActive() const { return m_isActive; }
    virtual void setIsActive(bool active) { m_isActive = active; }

  protected:
    Block() = default;
    bool initBlock(const tf::Size& size, const tf::Color3B& colour);

    bool m_isLeft = true;

  private:
    bool m_isActive = true;
};
