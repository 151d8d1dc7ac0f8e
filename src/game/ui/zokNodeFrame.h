#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace tf {
class Scale9Sprite;
}

// A node of a given size with a stretched background picture behind its children and an
// optional stretched overlay in front of them.
class zokNodeFrame : public tf::Node {
  public:
    static zokNodeFrame* create(const tf::Size& size, const std::string& backgroundImage,
                                const std::string& overlayImage = "");

    tf::Scale9Sprite* getBackground() const { return m_background; }
    tf::Scale9Sprite* getOverlay() const { return m_overlay; }

  protected:
    zokNodeFrame() = default;

  private:
    bool initFrame(const tf::Size& size, const std::string& backgroundImage,
                   const std::string& overlayImage);

    tf::Scale9Sprite* m_background = nullptr;
    tf::Scale9Sprite* m_overlay = nullptr;
};
