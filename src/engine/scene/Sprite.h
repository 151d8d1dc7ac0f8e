#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace tf {

// A textured rectangle: a whole picture, part of one, or a sheet frame. Its content size is the
// frame's original size; the colour tints the picture and the opacity fades it (the displayed
// values, so cascading parents count). A sprite without a texture draws its texture rectangle,
// if it has one, as a plain rectangle of its colour; an empty sprite draws nothing.
class Sprite : public Node {
  public:
    // An empty sprite: no texture, no size.
    static Sprite* create();
    // nullptr (one log line) when the picture does not load; likewise for every creator.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Shows this texture; a sprite that had no rectangle yet takes the whole picture.
    virtual void setTexture(Texture2D* texture);
    // The picture through the texture cache; a missing one leaves the sprite as it was.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return m_texture.get(); }
    // Part of the texture to show, in pixels from its top-left corner; sets the content size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }

    // Shows the frame (texture, rectangle, size); nullptr is ignored.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // A sheet frame by name; an unknown name is logged and ignored.
    void setSpriteFrame(const std::string& frameName);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame shown now; a sprite made from a file or a texture gets one made for it (an
    // empty sprite's has no texture).
    SpriteFrame* getSpriteFrame();
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedY() const { return m_flippedY; }

    void setBlendMode(BlendMode blend) { m_blend = blend; }
    BlendMode getBlendMode() const { return m_blend; }
    // Grey look: the sprite draws a grey copy of its texture (luminance 0.299 R + 0.587 G +
    // 0.114 B, alpha kept), made once per texture and kept with it. Tint and opacity still apply.
    void setGreyscale(bool grey) { m_greyscale = grey; }
    bool isGreyscale() const { return m_greyscale; }

    // The sheet frame name it shows, else the picture file.
    std::string getDumpImage() const override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    Sprite() = default;
    // Texture, rectangle, trim offset and original size in one go.
    void showFrame(Texture2D* texture, const Rect& rect, const Vec2& offset,
                   const Size& originalSize);

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    Vec2 m_offset;
    Size m_originalSize;
    RefPtr<SpriteFrame> m_spriteFrame;
    std::string m_frameName;
    bool m_flippedX = false;
    bool m_flippedY = false;
    bool m_greyscale = false;
    BlendMode m_blend = BlendMode::Normal;
};

}  // namespace tf
