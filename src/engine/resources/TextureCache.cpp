#include "engine/resources/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace tf {

namespace {

TextureCache* s_instance = nullptr;

// Reads the whole file through FileUtils (so encoded pictures are decoded) and decodes it.
SDL_Surface* loadSurface(const std::string& fullPath) {
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) {
        SDL_SetError("the file cannot be read");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

using SurfaceHandle = std::shared_ptr<SDL_Surface>;

SurfaceHandle holdSurface(SDL_Surface* surface) {
    return SurfaceHandle(surface, [](SDL_Surface* s) {
        if (s) SDL_FreeSurface(s);
    });
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!s_instance) s_instance = new TextureCache();
    return s_instance;
}

bool TextureCache::hasInstance() {
    return s_instance != nullptr;
}

void TextureCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

TextureCache::TextureCache()
    : m_loader(std::make_shared<Loader>()), m_alive(std::make_shared<bool>(true)) {
    // Loading the codecs here, on the main thread, keeps the loader thread from racing to do it.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

TextureCache::~TextureCache() {
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_loader->mutex);
            m_loader->quit = true;
        }
        m_loader->wake.notify_all();
        m_thread.join();
    }
    *m_alive = false;
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::insert(const std::string& key, Texture2D* texture) {
    if (texture) m_textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (key.empty()) {
        log("texture cache: picture \"%s\" not found", path.c_str());
        return nullptr;
    }
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second.get();
    SDL_Surface* surface = loadSurface(key);
    if (!surface) {
        log("texture cache: \"%s\" is not a readable picture: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    return insert(key, Texture2D::createTakingSurface(surface, path));
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    Director* director = Director::getInstance();
    std::string key = keyFor(path);
    if (key.empty()) {
        log("texture cache: picture \"%s\" not found", path.c_str());
        director->promiseMainThreadStep().fulfil([callback] {
            if (callback) callback(nullptr);
        });
        return;
    }
    auto cached = m_textures.find(key);
    if (cached != m_textures.end()) {
        RefPtr<Texture2D> texture = cached->second;
        director->promiseMainThreadStep().fulfil([callback, texture] {
            if (callback) callback(texture.get());
        });
        return;
    }
    auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        pending->second.callbacks.push_back(std::move(callback));
        return;
    }
    m_pending[key] = Pending{path, {std::move(callback)}};
    {
        std::lock_guard<std::mutex> lock(m_loader->mutex);
        m_loader->requests.push_back({key, director->promiseMainThreadStep()});
    }
    m_loader->wake.notify_one();
    if (!m_thread.joinable()) m_thread = std::thread(loaderMain, this, m_loader, m_alive);
}

void TextureCache::loaderMain(TextureCache* self, std::shared_ptr<Loader> loader,
                              const std::shared_ptr<bool>& alive) {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(loader->mutex);
            loader->wake.wait(lock, [&] { return loader->quit || !loader->requests.empty(); });
            if (loader->quit) return;
            request = std::move(loader->requests.front());
            loader->requests.pop_front();
        }
        SurfaceHandle surface = holdSurface(loadSurface(request.key));
        std::string error = surface ? std::string() : std::string(IMG_GetError());
        std::string key = request.key;
        request.answer.fulfil([self, alive, key, surface, error] {
            // *alive is only read and written on the main thread.
            if (*alive) self->finishAsync(key, surface.get(), error);
        });
    }
}

void TextureCache::finishAsync(const std::string& key, SDL_Surface* surface,
                               const std::string& error) {
    auto pending = m_pending.find(key);
    if (pending == m_pending.end()) return;
    Pending done = std::move(pending->second);
    m_pending.erase(pending);

    RefPtr<Texture2D> texture;
    auto cached = m_textures.find(key);
    if (cached != m_textures.end()) {
        // A synchronous load got there first.
        texture = cached->second;
    } else if (surface) {
        // The loader's handle still holds the surface: the texture gets a copy.
        texture = insert(key, Texture2D::createWithSurface(surface, done.name));
    } else {
        log("texture cache: \"%s\" is not a readable picture: %s", done.name.c_str(),
            error.c_str());
    }
    for (Callback& callback : done.callbacks) {
        if (callback) callback(texture.get());
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(keyFor(key));
    if (it == m_textures.end()) it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (m_textures.erase(keyFor(key)) == 0) m_textures.erase(key);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}

void TextureCache::removeTexturesOf(const Renderer* renderer) {
    std::erase_if(m_textures, [renderer](const auto& entry) {
        return entry.second->getRenderer() == renderer;
    });
}

}  // namespace tf
