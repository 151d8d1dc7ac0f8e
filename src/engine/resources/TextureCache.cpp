#include "engine/resources/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PictureHeader.h"
#include "engine/resources/SheetPicture.h"

namespace tf {

namespace {

TextureCache* s_instance = nullptr;

#ifdef __GLIBC__
// Blocks from this size up get pages of their own: every picture but the smallest.
constexpr int kOwnPagesFrom = 128 * 1024;
#endif

std::string extensionOf(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Reads the whole file through FileUtils (so encoded pictures are decoded) and decodes it,
// after its header has been checked: a picture with a side above `maxSide` (too big for a
// texture, and gigabytes to decode before that shows) is refused, one whose bytes are another
// format than its name says or that is cut short is logged.
SDL_Surface* loadSurface(const std::string& fullPath, int maxSide) {
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) {
        SDL_SetError("the file cannot be read");
        return nullptr;
    }
    const PictureHeader::Format format = PictureHeader::format(bytes);
    if (std::optional<Size> size = PictureHeader::claimedSize(bytes);
        size && (size->width > float(maxSide) || size->height > float(maxSide))) {
        SDL_SetError("its header claims %.0f x %.0f pixels, more than a texture holds (%d)",
                     size->width, size->height, maxSide);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    // One that does not decode is logged by the caller.
    if (!surface) return nullptr;
    const std::string extension = extensionOf(fullPath);
    const bool namedPng = extension == "png";
    const bool namedJpeg = extension == "jpg" || extension == "jpeg";
    if ((namedPng && format != PictureHeader::Format::Png) ||
        (namedJpeg && format != PictureHeader::Format::Jpeg)) {
        log("texture cache: \"%s\" is not the %s picture its name says: read as what it is",
            fullPath.c_str(), namedPng ? "PNG" : "JPEG");
    } else if (format == PictureHeader::Format::Jpeg && !PictureHeader::jpegComplete(bytes)) {
        log("texture cache: \"%s\" is cut short: what is missing shows grey", fullPath.c_str());
    }
    return surface;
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
#ifdef __GLIBC__
    // A freed picture goes back to the system at once only when it had pages of its own; the
    // allocator would otherwise raise that size to the largest block freed so far, and after
    // the first sheet let go every later picture would sit among the heap's blocks and keep
    // their pages.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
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

int TextureCache::maxPictureSide() {
    // Without a renderer yet, the limit of the renderers we run on.
    constexpr int kCommonLimit = 16384;
    if (!Director::hasInstance()) return kCommonLimit;
    const Renderer* renderer = Director::getInstance()->getRenderer();
    return renderer ? renderer->getMaxTextureSide() : kCommonLimit;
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
    if (m_broken.count(key)) return nullptr;
    SDL_Surface* surface = loadSurface(key, maxPictureSide());
    if (!surface) {
        log("texture cache: \"%s\" is not a readable picture: %s", path.c_str(), IMG_GetError());
        m_broken.insert(key);
        return nullptr;
    }
    return insert(key, Texture2D::createTakingSurface(surface, path));
}

Texture2D* TextureCache::addPlainImage(const std::string& key, const Color4B& colour, int width,
                                       int height) {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second.get();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("texture cache: no plain picture \"%s\": %s", key.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    return insert(key, Texture2D::createTakingSurface(surface, key));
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
    if (m_broken.count(key)) {
        director->promiseMainThreadStep().fulfil([callback] {
            if (callback) callback(nullptr);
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
        m_loader->requests.push_back({key, maxPictureSide(), director->promiseMainThreadStep()});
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
        SDL_Surface* surface = loadSurface(request.key, request.maxSide);
        std::string error = surface ? std::string() : std::string(IMG_GetError());
        // The conversion and the look at every pixel happen here, off the main thread.
        std::shared_ptr<Texture2D::Prepared> prepared =
            surface ? Texture2D::prepare(surface) : nullptr;
        std::string key = request.key;
        request.answer.fulfil([self, alive, key, prepared, error] {
            // *alive is only read and written on the main thread.
            if (*alive) self->finishAsync(key, prepared.get(), error);
        });
    }
}

void TextureCache::finishAsync(const std::string& key, Texture2D::Prepared* picture,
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
    } else if (picture) {
        texture = insert(key, Texture2D::createPrepared(*picture, done.name));
    } else {
        log("texture cache: \"%s\" is not a readable picture: %s", done.name.c_str(),
            error.c_str());
        m_broken.insert(key);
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
    m_broken.erase(keyFor(key));
    if (m_textures.erase(keyFor(key)) == 0) m_textures.erase(key);
}

void TextureCache::removeUnusedTextures(std::span<const char* const> keep) {
    SheetPicture::releaseUnusedTextures();
    std::unordered_set<std::string> kept;
    for (const char* name : keep) kept.insert(keyFor(name));
    std::erase_if(m_textures, [&kept](const auto& entry) {
        return entry.second->getReferenceCount() == 1 && !kept.count(entry.first);
    });
#ifdef __GLIBC__
    // A decoded picture sits among the heap's other blocks, so the allocator keeps its pages
    // once it is freed; handing them back is what makes the release show in the game's memory.
    malloc_trim(0);
#endif
}

bool TextureCache::holds(const Texture2D* texture) const {
    return std::any_of(m_textures.begin(), m_textures.end(),
                       [texture](const auto& entry) { return entry.second.get() == texture; });
}

std::vector<std::string> TextureCache::getTexturePaths() const {
    std::vector<std::string> paths;
    for (const auto& [key, texture] : m_textures) paths.push_back(texture->getPath());
    return paths;
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_broken.clear();
}

void TextureCache::removeTexturesOf(const Renderer* renderer) {
    std::erase_if(m_textures, [renderer](const auto& entry) {
        return entry.second->getRenderer() == renderer;
    });
}

}  // namespace tf
