#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace tf {

// The picture of a sprite sheet, shared by the sheet's frames and decoded through the texture
// cache only when one of them is first drawn: a sheet costs its property list until then. Its
// frames never hold the texture themselves, so once no sprite shows the sheet any more the
// picture can be let go and is decoded again when a frame of it is next drawn.
class SheetPicture : public Ref {
  public:
    // `path` as the sheet names it, resolved through FileUtils when the picture is needed;
    // `loaded`, when given, is its texture decoded already (say by a game's preparation).
    static SheetPicture* create(const std::string& path, Texture2D* loaded = nullptr);
    ~SheetPicture() override;

    // The texture, loaded now if needed; nullptr once a load has failed (the texture cache
    // logged it), without trying again.
    Texture2D* getTexture();
    // The texture if it is loaded already, without loading it.
    Texture2D* getLoadedTexture() const { return m_texture.get(); }
    // The picture's path as the sheet names it.
    const std::string& getPath() const { return m_path; }

    // Every sheet picture whose texture nothing but itself and the texture cache holds lets
    // it go (the cache drops it when it next drops its unused textures). Main thread only.
    static void releaseUnusedTextures();

  private:
    SheetPicture() = default;

    std::string m_path;
    RefPtr<Texture2D> m_texture;
    bool m_failed = false;
};

}  // namespace tf
