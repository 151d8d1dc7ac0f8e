/*
 * Makes the frames that sprites draw and answers which texture each one uses. A frame made from a
 * texture keeps its own reference to it, while a sheet's frame passes the question on to its
 * SheetPicture. The factories all end in the full createWithTexture, which autoreleases the frame,
 * so a caller that keeps one must hold a reference.
 */
#include "engine/resources/SpriteFrame.h"

#include "engine/resources/TextureCache.h"

namespace tf {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Counts as untrimmed: no offset, and an original size equal to the rectangle's.
    return createWithTexture(texture, rect, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect,
                                            const Vec2& offset, const Size& originalSize) {
    SpriteFrame* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithSheet(SheetPicture* sheet, const Rect& rect, const Vec2& offset,
                                          const Size& originalSize) {
    // m_texture stays null here, which is why both getters look at m_sheet first.
    SpriteFrame* frame = createWithTexture(nullptr, rect, offset, originalSize);
    frame->m_sheet = sheet;
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Texture2D* SpriteFrame::getTexture() const {
    return m_sheet ? m_sheet->getTexture() : m_texture.get();
}

Texture2D* SpriteFrame::getLoadedTexture() const {
    return m_sheet ? m_sheet->getLoadedTexture() : m_texture.get();
}

}  // namespace tf
