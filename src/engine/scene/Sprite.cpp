/*
 * Shows a rectangle of a texture as one quad. The file, texture and frame initialisers all lead to
 * showFrame(), which sets texture, rectangle, trim offset and original size together and makes the
 * original size the content size. It also drops the held frame and its name, so setSpriteFrame()
 * stores them again afterwards, and getSpriteFrame() builds a frame when none is held. Flips and
 * greyscale are only flags until draw() applies them.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace tf {

Sprite* Sprite::create() {
    return createWith(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture || !init()) return false;
    showFrame(texture, rect, Vec2::ZERO, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!initWithSpriteFrame(frame)) return false;
    // Set last, because setSpriteFrame() has just stored the frame's own name; the name asked for
    // wins.
    m_frameName = name;
    return true;
}

void Sprite::showFrame(Texture2D* texture, const Rect& rect, const Vec2& offset,
                       const Size& originalSize) {
    m_texture = texture;
    m_rect = rect;
    m_offset = offset;
    m_originalSize = originalSize;
    // The held frame describes the previous picture, and getSpriteFrame() would go on returning
    // it. Dropping it may free it, which is why setSpriteFrame() keeps a reference across this
    // call.
    m_spriteFrame = nullptr;
    m_frameName.clear();
    setContentSize(originalSize);
}

void Sprite::setTexture(Texture2D* texture) {
    // Setting the same texture again changes nothing, so a sheet frame keeps its rectangle, trim
    // and name.
    if (texture == m_texture.get()) return;
    Rect rect = m_rect;
    // An existing rectangle carries over to the new texture: a sprite showing 32 x 32 pixels at
    // (64, 0) shows that same area of the new picture. The trim offset is dropped, and the content
    // size becomes the rectangle's size.
    if (texture && rect.size.isZero()) rect = Rect(Vec2::ZERO, texture->getContentSize());
    showFrame(texture, rect, Vec2::ZERO, rect.size);
}

void Sprite::setTexture(const std::string& filename) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) {
    // The rectangle counts as untrimmed from here on, so the offset and padding of an earlier
    // sheet frame are lost.
    showFrame(m_texture.get(), rect, Vec2::ZERO, rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Hold it first: the frame may be the one this sprite holds already.
    RefPtr<SpriteFrame> keep(frame);
    showFrame(frame->getTexture(), frame->getRect(), frame->getOffset(), frame->getOriginalSize());
    // Has to come after showFrame(), which clears both the frame and the name.
    m_spriteFrame = frame;
    m_frameName = frame->getName();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return;
    setSpriteFrame(frame);
    m_frameName = frameName;
}

SpriteFrame* Sprite::getSpriteFrame() {
    // The frame is built from the current state and kept, so repeated calls return the same object
    // until showFrame() next runs. The sprite holds the reference behind the returned pointer.
    if (!m_spriteFrame) {
        m_spriteFrame =
            SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_offset, m_originalSize);
        m_spriteFrame->setName(m_frameName);
    }
    return m_spriteFrame.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares what is shown, not the frame object: two frames over the same area of one texture
    // both match, whatever their offsets or original sizes.
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect;
}

std::string Sprite::getDumpImage() const {
    if (!m_frameName.empty()) return m_frameName;
    return m_texture ? m_texture->getPath() : std::string();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_rect.size.width <= 0.f || m_rect.size.height <= 0.f) return;

    // The (trimmed) rectangle sits in the original box, centred and moved by the offset.
    float offsetX = m_flippedX ? -m_offset.x : m_offset.x;
    float offsetY = m_flippedY ? -m_offset.y : m_offset.y;
    // A 60 x 40 rectangle in a 100 x 80 original with offset (5, 0) spans x = 25..85. Flipped in
    // x, the offset turns to -5 and the span becomes 15..75, its mirror image in the box.
    float x0 = (m_originalSize.width - m_rect.size.width) * 0.5f + offsetX;
    float y0 = (m_originalSize.height - m_rect.size.height) * 0.5f + offsetY;
    float x1 = x0 + m_rect.size.width;
    float y1 = y0 + m_rect.size.height;

    Texture2D* texture = m_texture.get();
    float u0 = 0.f, u1 = 0.f, v0 = 0.f, v1 = 0.f;
    if (texture) {
        float w = static_cast<float>(texture->getPixelsWide());
        float h = static_cast<float>(texture->getPixelsHigh());
        u0 = m_rect.getMinX() / w;
        u1 = m_rect.getMaxX() / w;
        // Texture rows run downwards: the top of the picture is v0.
        v0 = m_rect.getMinY() / h;
        v1 = m_rect.getMaxY() / h;
        // Swapping the texture edges mirrors the picture while the corner positions stay as
        // computed.
        if (m_flippedX) std::swap(u0, u1);
        if (m_flippedY) std::swap(v0, v1);
        // Only the local pointer changes, so getTexture() and isFrameDisplayed() still see the
        // coloured texture. The coordinates worked out from that texture's size are used for the
        // grey copy too.
        if (m_greyscale) texture = texture->getGreyscaleTexture();
    }

    const Color3B& c = getDisplayedColor();
    const Color4B color(c, getDisplayedOpacity());
    // Order is bottom-left, bottom-right, top-left, top-right. Node y runs up and texture rows run
    // down, so the lower corners take v1.
    const Vertex corners[4] = {
        {transform.apply(Vec2{x0, y0}), color, {u0, v1}},
        {transform.apply(Vec2{x1, y0}), color, {u1, v1}},
        {transform.apply(Vec2{x0, y1}), color, {u0, v0}},
        {transform.apply(Vec2{x1, y1}), color, {u1, v0}},
    };
    renderer.drawQuad(texture, corners, m_blend);
}

}  // namespace tf
