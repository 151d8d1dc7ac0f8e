#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SheetPicture.h"

namespace tf {

// A rectangle of a texture that a sprite shows: a sheet entry or a whole picture. The rectangle
// is in texture pixels with the origin at the picture's top-left corner. The original size is
// the picture's size before the sheet trimmed it; the offset moves the trimmed rectangle from
// the centre of that original box (y up). A frame with no texture is the frame of an empty
// sprite.
class SpriteFrame : public Ref {
  public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                          const Size& originalSize);
    // A frame of a sheet whose picture is decoded when a frame of it is first drawn.
    static SpriteFrame* createWithSheet(SheetPicture* sheet, const Rect& rect, const Vec2& offset,
                                        const Size& originalSize);
    // The picture through the texture cache; nullptr (logged by the cache) when it does not load.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    // Loads a sheet's picture on first use; nullptr when that picture does not load.
    Texture2D* getTexture() const;
    // The texture if there is one already, without loading a sheet's picture.
    Texture2D* getLoadedTexture() const;
    // The sheet picture of a sheet's frame; null for a frame of a picture of its own.
    SheetPicture* getSheet() const { return m_sheet.get(); }
    const Rect& getRect() const { return m_rect; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    // The sheet name the frame cache knows it by; empty for frames made in code.
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

  private:
    SpriteFrame() = default;

    // A frame of a sheet asks its sheet's picture every time and holds no texture itself, so
    // that the picture can be let go while the frame stays.
    RefPtr<Texture2D> m_texture;
    RefPtr<SheetPicture> m_sheet;
    Rect m_rect;
    Vec2 m_offset;
    Size m_originalSize;
    std::string m_name;
};

}  // namespace tf
