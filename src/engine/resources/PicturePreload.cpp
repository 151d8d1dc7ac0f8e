#include "engine/resources/PicturePreload.h"

#include <memory>
#include <utility>

#include "engine/core/RefPtr.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

namespace tf {

namespace {

// One preload under way: the pictures that arrived and how many are still missing.
struct Arrivals {
    std::vector<RefPtr<Texture2D>> held;
    size_t missing = 0;
    std::function<void()> ready;
};

}  // namespace

void PicturePreload::load(const std::vector<std::string>& paths, std::function<void()> ready) {
    TextureCache* cache = TextureCache::getInstance();
    auto arrivals = std::make_shared<Arrivals>();
    std::vector<std::string> absent;
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& path : paths) {
        // A missing picture is left to the screen that shows it, which logs it once.
        if (files->fullPathForFilename(path).empty()) continue;
        if (Texture2D* texture = cache->getTextureForKey(path)) {
            arrivals->held.emplace_back(texture);
        } else {
            absent.push_back(path);
        }
    }
    if (absent.empty()) {
        if (ready) ready();
        return;
    }
    arrivals->missing = absent.size();
    arrivals->ready = std::move(ready);
    for (const std::string& path : absent) {
        cache->addImageAsync(path, [arrivals](Texture2D* texture) {
            if (texture) arrivals->held.emplace_back(texture);
            if (--arrivals->missing > 0) return;
            std::function<void()> done = std::move(arrivals->ready);
            if (done) done();
            arrivals->held.clear();
        });
    }
}

}  // namespace tf
