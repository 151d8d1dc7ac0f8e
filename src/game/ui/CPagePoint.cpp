/*
 * Builds a row of dots as child sprites and shows the current page by swapping their pictures.
 * Creation picks each dot's picture and spaces the row by the first dot's width; setShowIndex
 * later changes pictures only, and updatePosition changes places only.
 */
#include "game/ui/CPagePoint.h"

#include "engine/scene/Sprite.h"
#include "game/ui/Tools.h"

using namespace tf;

CPagePoint* CPagePoint::create(const std::string& selectedImage, const std::string& normalImage,
                               int count, int selectedIndex) {
    return tf::createWith(new CPagePoint(), [&](CPagePoint* points) {
        return points->initPoints(selectedImage, normalImage, count, selectedIndex);
    });
}

bool CPagePoint::initPoints(const std::string& selectedImage, const std::string& normalImage,
                            int count, int selectedIndex) {
    if (!init() || count < 0) return false;
    m_count = static_cast<uint16_t>(count);
    m_selectedImage = selectedImage;
    m_normalImage = normalImage;
    for (int i = 0; i < m_count; ++i) {
        // Passing false keeps the dots out of the texture book in Tools.cpp, so they push no other
        // picture out.
        Sprite* point = zok_CreateSprite(i == selectedIndex ? selectedImage : normalImage, false);
        addChild(point);
        m_points.push_back(point);
    }
    if (!m_points.empty()) placePoints(m_points.front()->getContentSize().width);
    return true;
}

void CPagePoint::placePoints(float step) {
    // Half the row's length is cut to whole points: 3 dots with a step of 15 give 45 / 2 = 22, so
    // the dots stand at -22, -7 and 8.
    const int half = static_cast<int>(step * m_count) / 2;
    for (size_t i = 0; i < m_points.size(); ++i) {
        m_points[i]->setPosition(step * static_cast<float>(i) - static_cast<float>(half), 0.f);
    }
}

// An index outside the row, such as -1, leaves every dot with the normal picture.
void CPagePoint::setShowIndex(int index) {
    for (size_t i = 0; i < m_points.size(); ++i) {
        const std::string& image = static_cast<int>(i) == index ? m_selectedImage : m_normalImage;
        m_points[i]->setSpriteFrame(zok_GetSpriteFrame(image));
    }
}

void CPagePoint::updatePosition(float gap) {
    // The step is worked out afresh from the dot's width, so repeated calls do not add up their
    // gaps.
    if (!m_points.empty()) placePoints(m_points.front()->getContentSize().width + gap);
}
