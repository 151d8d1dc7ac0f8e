/*
 * Builds a platform by stretching the middle 18 by 18 points of a 20 by 20 image, which leaves a
 * one-point border unstretched.
 */
#include "game/climbing/PlatformSp.h"

PlatformSp* PlatformSp::create(const tf::Size& size, const tf::Color4B& colour) {
    return tf::createWith(new PlatformSp(), [&](PlatformSp* platform) {
        return platform->initWithSizeAndColor(size, colour);
    });
}

bool PlatformSp::initWithSizeAndColor(const tf::Size& size, const tf::Color4B& colour) {
    if (!initWithFile("lunhui_hero.png", tf::Rect(0.f, 0.f, 20.f, 20.f),
                      tf::Rect(1.f, 1.f, 18.f, 18.f)))
        return false;
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    setColor4B(colour);
    return true;
}

void PlatformSp::setColor4B(const tf::Color4B& colour) {
    // The whole value is kept for getColor4B, since the sprite is given colour and opacity
    // separately.
    m_colour = colour;
    setColor({colour.r, colour.g, colour.b});
    setOpacity(colour.a);
}
