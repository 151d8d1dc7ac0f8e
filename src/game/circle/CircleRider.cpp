/*
 * Gives a rim rider its image and turns it for either side.
 */
#include "game/circle/CircleRider.h"

#include "game/ui/Tools.h"

namespace {

constexpr float kOutsideAnchorY = 0.9f;

}  // namespace

bool CircleRider::initRider(const std::string& frameName) {
    if (!initWithSpriteFrame(zok_GetSpriteFrame(frameName))) return false;
    setAnchorPoint({0.5f, 0.f});
    return true;
}

void CircleRider::setIsRunInCircle(bool inside) {
    m_isRunInCircle = inside;
    setFlippedY(!inside);
    // Outside, a tenth of the height stays beyond the anchor.
    setAnchorPoint({0.5f, inside ? 0.f : kOutsideAnchorY});
}
