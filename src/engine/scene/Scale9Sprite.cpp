/*
 * Cuts a sprite frame into a 3 x 3 grid and draws it stretched to the node's content size. The
 * creators pass through make(), which returns an autoreleased sprite or nullptr, and the file and
 * frame-name initialisers both end in initWithSpriteFrame(), which runs init() and takes the
 * frame's size. Cap insets are stored as given and interpreted only in draw(), against the frame
 * and size of that moment, so changing any of the three needs no recalculation.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace tf {

namespace {

// Runs the initialiser on a new sprite and settles who owns it: on success the creation reference
// goes to autorelease(), so a caller that keeps the sprite must hold its own; on failure that
// reference is released here.
template <class Init>
Scale9Sprite* make(Scale9Sprite* sprite, Init&& init) {
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    sprite->release();
    return nullptr;
}

// Splits `length` into cap, middle, cap from the source lengths, shrinking the caps alike
// when they do not fit.
void splitSpan(float length, float firstCap, float lastCap, float out[4]) {
    // Caps of 30 and 10 in a length of 100 cut at 0, 30, 90, 100. In a length of 20 they are
    // halved to 15 and 5, cutting at 0, 15, 15, 20 with an empty middle.
    float caps = firstCap + lastCap;
    if (caps > length && caps > 0.f) {
        float f = length / caps;
        firstCap *= f;
        lastCap *= f;
    }
    out[0] = 0.f;
    out[1] = firstCap;
    // The maximum keeps the cuts in order when rounding after the shrink would put the second just
    // before the first.
    out[2] = std::max(firstCap, length - lastCap);
    out[3] = length;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return make(new Scale9Sprite(), [](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    return make(new Scale9Sprite(), [&](Scale9Sprite* s) {
        // The texture is fetched here for its size, which becomes the rectangle to slice; a failed
        // load stops before that size is read.
        Texture2D* texture = TextureCache::getInstance()->addImage(filename);
        return texture &&
               s->initWithFile(filename, Rect(Vec2::ZERO, texture->getContentSize()), Rect::ZERO);
    });
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect,
                                   const Rect& capInsets) {
    return make(new Scale9Sprite(),
                [&](Scale9Sprite* s) { return s->initWithFile(filename, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    return make(new Scale9Sprite(),
                [&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make(new Scale9Sprite(),
                [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& rect,
                                const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrame::create(filename, rect);
    if (!initWithSpriteFrame(frame, capInsets)) return false;
    // Must follow initWithSpriteFrame(), which stores the frame's own name through
    // setSpriteFrame().
    m_imageName = filename;
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    m_capInsets = capInsets;
    setContentSize(frame->getRect().size);
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!initWithSpriteFrame(frame, capInsets)) return false;
    m_imageName = name;
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_frame = frame;
    m_imageName = frame->getName();
}

Size Scale9Sprite::getOriginalSize() const {
    return m_frame ? m_frame->getRect().size : Size::ZERO;
}

std::string Scale9Sprite::getDumpImage() const {
    if (!m_imageName.empty()) return m_imageName;
    Texture2D* texture = m_frame ? m_frame->getTexture() : nullptr;
    return texture ? texture->getPath() : std::string();
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture2D* texture = m_frame ? m_frame->getTexture() : nullptr;
    if (!texture) return;
    const Rect& frameRect = m_frame->getRect();
    const float fw = frameRect.size.width, fh = frameRect.size.height;
    if (fw <= 0.f || fh <= 0.f) return;

    Rect insets = m_capInsets;
    // Insets that are zero in both origin and size select thirds: a 90 x 60 frame is cut at x = 30
    // and 60, y = 20 and 40. An empty rectangle with another origin is used as it stands.
    if (insets.size.isZero() && insets.origin == Vec2::ZERO) {
        insets = Rect(fw / 3.f, fh / 3.f, fw / 3.f, fh / 3.f);
    }
    // Source cut lines in frame pixels (x from the left, y from the top), clamped to the frame.
    float sx[4] = {0.f, std::clamp(insets.getMinX(), 0.f, fw), 0.f, fw};
    // The lower bound is the first cut, so the middle never gets a negative width. In a frame 90
    // wide, insets from 80 to 110 give cuts at 80 and 90.
    sx[2] = std::clamp(insets.getMaxX(), sx[1], fw);
    float sy[4] = {0.f, std::clamp(insets.getMinY(), 0.f, fh), 0.f, fh};
    sy[2] = std::clamp(insets.getMaxY(), sy[1], fh);

    // Destination cut lines in node space: x from the left, y from the bottom.
    const Size& size = getContentSize();
    float dx[4], dyUp[4];
    splitSpan(size.width, sx[1], fw - sx[2], dx);
    // Height is split from the bottom, so the caps swap places against the source order. A frame
    // 60 high cut at 10 and 40 has a bottom cap of 20 and a top cap of 10; at height 100 the lines
    // are 0, 20, 90, 100.
    splitSpan(size.height, fh - sy[2], sy[1], dyUp);

    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    Vertex vertices[16];
    for (int row = 0; row < 4; ++row) {
        // Row 0 is the bottom edge, which is the last source line.
        float v = (frameRect.getMinY() + sy[3 - row]) / th;
        for (int col = 0; col < 4; ++col) {
            float u = (frameRect.getMinX() + sx[col]) / tw;
            vertices[row * 4 + col] = {transform.apply(Vec2{dx[col], dyUp[row]}), color, {u, v}};
        }
    }
    // Nine cells of two triangles need 9 * 6 = 54 indices; neighbouring cells share the 16
    // vertices.
    int indices[54];
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The centre cell (row 1, col 1) has bl 5, br 6, tl 9, tr 10, giving triangles 5 6 9
            // and 9 6 10.
            int bl = row * 4 + col, br = bl + 1, tl = bl + 4, tr = tl + 1;
            for (int i : {bl, br, tl, tl, br, tr}) indices[n++] = i;
        }
    }
    renderer.drawTriangles(texture, vertices, 16, indices, n);
}

}  // namespace tf
