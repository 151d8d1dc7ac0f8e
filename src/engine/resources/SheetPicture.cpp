#include "engine/resources/SheetPicture.h"

#include "engine/resources/TextureCache.h"

namespace tf {

SheetPicture* SheetPicture::create(const std::string& path) {
    SheetPicture* picture = new SheetPicture();
    picture->m_path = path;
    picture->autorelease();
    return picture;
}

Texture2D* SheetPicture::getTexture() {
    if (!m_texture && !m_failed) {
        m_texture = TextureCache::getInstance()->addImage(m_path);
        m_failed = !m_texture;
    }
    return m_texture.get();
}

}  // namespace tf
