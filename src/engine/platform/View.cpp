#include "engine/platform/View.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace tf {

void View::applyFrameSize(const Size& pixels) {
    if (pixels.width <= 0.f || pixels.height <= 0.f) return;  // minimised windows report 0
    Director* director = Director::getInstance();
    director->setFrameSize(pixels);
    if (Renderer* renderer = getRenderer()) {
        renderer->resizeOutput(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        renderer->setDesignSize(director->getVisibleSize());
    }
}

}  // namespace tf
