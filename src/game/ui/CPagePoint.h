#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace tf {
class Sprite;
}

// A row of page dots centred on the node, the selected page's dot in its own picture.
class CPagePoint : public tf::Node {
  public:
    static CPagePoint* create(const std::string& selectedImage, const std::string& normalImage,
                              int count, int selectedIndex);

    void setShowIndex(int index);
    // Spreads the dots with `gap` points between neighbours.
    void updatePosition(float gap);
    const std::vector<tf::Sprite*>& getPoints() const { return m_points; }

  protected:
    CPagePoint() = default;

  private:
    bool initPoints(const std::string& selectedImage, const std::string& normalImage, int count,
                    int selectedIndex);
    void placePoints(float step);

    uint16_t m_count = 0;
    std::string m_selectedImage;
    std::string m_normalImage;
    std::vector<tf::Sprite*> m_points;
};
