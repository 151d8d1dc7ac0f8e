#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace tf {

// A nine-slice picture: the cap insets cut the frame into a 3 x 3 grid; the corners keep their
// size, the edges stretch along one axis and the centre along both to fill the preferred
// (content) size. When the size is smaller than the two caps together the caps shrink alike.
//
// Cap insets are the centre rectangle, in pixels of the frame with the origin at its top-left
// corner; Rect::ZERO means the middle third each way.
class Scale9Sprite : public Node {
  public:
    // An empty nine-slice sprite: draws nothing until it gets a frame.
    static Scale9Sprite* create();
    // nullptr (one log line) when the picture or frame does not load.
    static Scale9Sprite* create(const std::string& filename);
    // `rect` is the part of the picture to slice, in picture pixels from its top-left corner.
    static Scale9Sprite* create(const std::string& filename, const Rect& rect,
                                const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame,
                                               const Rect& capInsets = Rect::ZERO);

    bool init() override;
    virtual bool initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets);
    // Takes the frame's size as its preferred size.
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    // Shows another frame; the preferred size and cap insets stay.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // The frame's own size.
    Size getOriginalSize() const;

    std::string getDumpImage() const override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    Scale9Sprite() = default;

  private:
    RefPtr<SpriteFrame> m_frame;
    Rect m_capInsets;
    std::string m_imageName;
};

}  // namespace tf
