#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MainThreadPromise.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace tf {

class Renderer;

// Pictures by file name, loaded once and shared. One process-wide instance; the Director's
// renderer makes the textures. Entries are keyed by the file's full path, so two names of one
// file share a texture; a texture's path is the name it was first asked for by.
//
// Asynchronous loads read the file (through FileUtils, decode hook included) and decode it on
// one loader thread; the texture is made and the callbacks run on the main thread, at the start
// of a later frame, never inside addImageAsync itself. With a fixed frame length that is always
// the frame after the request's (Director::promiseMainThreadStep), so a scripted run sees its
// pictures arrive at the same frame on a busy machine as on an idle one.
class TextureCache {
  public:
    using Callback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();
    static bool hasInstance();
    // Releases every texture and stops the loader thread; callbacks of loads still under way
    // are dropped. Call it before the Director goes away (its main-thread queue is the loader's
    // way back). The next getInstance() starts afresh.
    static void destroyInstance();

    // The texture of that picture, loaded now if needed; nullptr (one log line) when the file
    // is missing or is not a picture. The cache holds the texture. A picture that did not
    // decode is not read again (nor logged again) until it is removed by its key or all are.
    Texture2D* addImage(const std::string& path);
    // Loads in the background and then calls `callback` on the main thread with the texture, or
    // with nullptr (one log line) when the file is missing or is not a picture. Each request gets
    // its own call, also when several ask for one file at once or the picture is already here.
    void addImageAsync(const std::string& path, Callback callback);
    // A picture of one colour, `width` x `height` pixels, kept under `key` (a name no file has,
    // so it never hides a picture) and made on first use; nullptr (one log line) when it cannot
    // be made.
    Texture2D* addPlainImage(const std::string& key, const Color4B& colour, int width, int height);

    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures that nothing but the cache holds, after the pictures of sprite sheets
    // that no sprite shows have let theirs go (their frames decode them again when next
    // drawn); those of the pictures named in `keep` stay. The memory freed goes back to the
    // system.
    void removeUnusedTextures(std::span<const char* const> keep = {});
    // Whether `texture` is one the cache holds.
    bool holds(const Texture2D* texture) const;
    void removeAllTextures();
    // Drops the textures that `renderer` made (it is going away).
    void removeTexturesOf(const Renderer* renderer);
    size_t getTextureCount() const { return m_textures.size(); }
    // The paths of the textures held, each as it was first asked for.
    std::vector<std::string> getTexturePaths() const;

  private:
    struct Request {
        std::string key;
        int maxSide;
        // The main-thread step that finishes the load.
        MainThreadPromise answer;
    };
    // What the loader thread shares with the main thread.
    struct Loader {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Request> requests;
        bool quit = false;
    };

    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& path) const;
    // The longest picture side the Director's renderer takes as a texture.
    static int maxPictureSide();
    // Keeps `texture` (which may be null) under `key` and hands it back.
    Texture2D* insert(const std::string& key, Texture2D* texture);
    void finishAsync(const std::string& key, Texture2D::Prepared* picture,
                     const std::string& error);
    static void loaderMain(TextureCache* self, std::shared_ptr<Loader> loader,
                           const std::shared_ptr<bool>& alive);

    std::unordered_map<std::string, RefPtr<Texture2D>> m_textures;
    struct Pending {
        std::string name;
        std::vector<Callback> callbacks;
    };
    std::unordered_map<std::string, Pending> m_pending;
    // Keys of pictures that did not decode.
    std::unordered_set<std::string> m_broken;
    std::shared_ptr<Loader> m_loader;
    // Main-thread flag that steps posted by the loader check: false once this cache is gone.
    std::shared_ptr<bool> m_alive;
    std::thread m_thread;
};

}  // namespace tf
