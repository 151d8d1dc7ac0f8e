/*
 * Fills a layer's rectangle with one colour. The alpha of the given colour becomes the node's
 * opacity, so fades and cascading from a parent work on it, and draw() uses the displayed values
 * that result.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace tf {

LayerColor* LayerColor::create(const Color4B& color) {
    const Size visible = Director::getInstance()->getVisibleSize();
    return create(color, visible.width, visible.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith(new LayerColor(), [&](LayerColor* layer) {
        return layer->initWithColor(color, width, height);
    });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Has to follow Layer::init(), which sets the content size to the visible area.
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_displayedOpacity == 0) return;
    const Color4B color{m_displayedColor, m_displayedOpacity};
    const float w = m_contentSize.width, h = m_contentSize.height;
    // Corners run bottom-left, bottom-right, top-left, top-right; the second texture coordinate is
    // 1 at the bottom and 0 at the top.
    const Vertex corners[4] = {
        {transform.apply(Vec2{0.f, 0.f}), color, {0.f, 1.f}},
        {transform.apply(Vec2{w, 0.f}), color, {1.f, 1.f}},
        {transform.apply(Vec2{0.f, h}), color, {0.f, 0.f}},
        {transform.apply(Vec2{w, h}), color, {1.f, 0.f}},
    };
    renderer.drawQuad(nullptr, corners);
}

}  // namespace tf
