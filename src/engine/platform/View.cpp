/*
 * Fits the design area into a new frame size and passes the resulting scale and origin to the
 * renderer.
 */
#include "engine/platform/View.h"

#include "engine/core/Director.h"
#include "engine/platform/Letterbox.h"
#include "engine/render/Renderer.h"

namespace tf {

void View::applyFrameSize(const Size& pixels) {
    if (pixels.width <= 0.f || pixels.height <= 0.f) return;  // minimised windows report 0
    Director* director = Director::getInstance();
    // Just the first valid size reaches the Director; later sizes letterbox the design size chosen
    // then.
    if (!m_designChosen) director->setFrameSize(pixels);
    m_designChosen = true;
    Renderer* renderer = getRenderer();
    if (!renderer) return;
    const Rect area = Letterbox::fit(pixels, director->getVisibleSize()).getArea();
    renderer->setDesignSize(director->getVisibleSize());
    renderer->resizeOutput(static_cast<int>(area.size.width), static_cast<int>(area.size.height));
    renderer->setOutputOrigin(static_cast<int>(area.origin.x), static_cast<int>(area.origin.y));
}

}  // namespace tf
