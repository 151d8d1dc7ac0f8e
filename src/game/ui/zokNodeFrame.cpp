/*
 * Assembles a fixed-size node whose stretched background sits at z-order -10 and whose optional
 * overlay sits at 100, so children added with an order between the two are drawn in the middle.
 */
#include "game/ui/zokNodeFrame.h"

#include "engine/scene/Scale9Sprite.h"
#include "game/ui/Tools.h"

using namespace tf;

zokNodeFrame* zokNodeFrame::create(const Size& size, const std::string& backgroundImage,
                                   const std::string& overlayImage) {
    return tf::createWith(new zokNodeFrame(), [&](zokNodeFrame* frame) {
        return frame->initFrame(size, backgroundImage, overlayImage);
    });
}

bool zokNodeFrame::initFrame(const Size& size, const std::string& backgroundImage,
                             const std::string& overlayImage) {
    if (!init()) return false;
    setContentSize(size);
    const Vec2 centre(size.width / 2.f, size.height / 2.f);
    m_background = zok_CreateScale9Sprite(backgroundImage, size);
    // A picture that does not load is no failure: the node keeps its size, and getBackground()
    // returns null, so callers must check it.
    if (m_background) {
        m_background->setPosition(centre);
        addChild(m_background, -10);
    }
    if (!overlayImage.empty()) {
        m_overlay = zok_CreateScale9Sprite(overlayImage, size);
        if (m_overlay) {
            m_overlay->setPosition(centre);
            addChild(m_overlay, 100);
        }
    }
    return true;
}
