/*
 * Loads a sheet's texture when it is asked for and lets it go when it is idle. getTexture fills
 * m_texture through the texture cache, and releaseUnusedTextures empties it again, after which the
 * next getTexture loads anew. Only a failed load is final for the object.
 */
#include "engine/resources/SheetPicture.h"

#include <unordered_set>

#include "engine/resources/TextureCache.h"

namespace tf {

namespace {

// Every sheet picture alive, so that their textures can be let go wherever their frames are
// held (the frame cache, animations, sprites).
std::unordered_set<SheetPicture*>& livePictures() {
    static std::unordered_set<SheetPicture*> pictures;
    return pictures;
}

}  // namespace

SheetPicture* SheetPicture::create(const std::string& path, Texture2D* loaded) {
    SheetPicture* picture = new SheetPicture();
    picture->m_path = path;
    picture->m_texture = loaded;
    livePictures().insert(picture);
    picture->autorelease();
    return picture;
}

SheetPicture::~SheetPicture() {
    // The set holds plain pointers and owns nothing; one left behind would send
    // releaseUnusedTextures to a destroyed picture.
    livePictures().erase(this);
}

Texture2D* SheetPicture::getTexture() {
    if (!m_texture && !m_failed) {
        m_texture = TextureCache::getInstance()->addImage(m_path);
        m_failed = !m_texture;
    }
    return m_texture.get();
}

void SheetPicture::releaseUnusedTextures() {
    TextureCache* cache = TextureCache::hasInstance() ? TextureCache::getInstance() : nullptr;
    for (SheetPicture* picture : livePictures()) {
        Texture2D* texture = picture->m_texture.get();
        if (!texture) continue;
        // One reference is the picture's own and one may be the cache's: a cached texture with a
        // count of 2 is let go, one with 3 is still in use.
        const unsigned holders = 1u + (cache && cache->holds(texture) ? 1u : 0u);
        if (texture->getReferenceCount() == holders) picture->m_texture = nullptr;
    }
}

}  // namespace tf
