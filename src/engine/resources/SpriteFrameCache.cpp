/*
 * Reads sprite sheets into a table of frames by name and serves lookups from it.
 * addSpriteFramesWithFile finds the sheet, settles its picture's size, then checks each entry
 * against that size and stores a frame that reaches its texture through one shared SheetPicture.
 * Two tables have to agree: m_frames holds the frames, and m_sheets remembers which names each
 * sheet brought and that it was read. m_reportedMissing keeps a failed lookup from being logged
 * again until a frame of that name is added.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PictureHeader.h"
#include "engine/resources/SheetPicture.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/Value.h"

namespace tf {

namespace {

SpriteFrameCache* s_instance = nullptr;

// The numbers of a sheet string such as "{{2,4},{30,20}}", in order; false unless there are
// exactly `count` of them and nothing else but braces, commas and blanks.
bool parseNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        // Braces, commas and blanks are skipped wherever they stand, so "{{2,4},{30,20}}" and "2 4
        // 30 20" give the same four numbers.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // Fails on text that is no number and on one number too many. By then `out` may be partly
        // filled, so callers must not use it after a false.
        if (end == p || found == count) return false;
        out[found++] = v;
        p = end;
    }
    return found == count;
}

const Value& valueAt(const ValueMap& map, const std::string& key) {
    // A static null Value lets a missing key return a reference that stays valid, so lookups can
    // be chained without a check at each step.
    static const Value none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

std::string folderOf(const std::string& path) {
    // Keeps the slash, so a file name can be appended directly: "ui/a.plist" gives "ui/", and
    // "a.plist" gives an empty string.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) s_instance = new SpriteFrameCache();
    return s_instance;
}

bool SpriteFrameCache::hasInstance() {
    return s_instance != nullptr;
}

void SpriteFrameCache::destroyInstance() {
    // Frames that sprites still hold outlive the cache, since only its own references go.
    delete s_instance;
    s_instance = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("sprite sheet \"%s\" not found", plist.c_str());
        return false;
    }
    // Sheets are known by full path, so different spellings that resolve to the same file count as
    // one sheet.
    if (m_sheets.count(fullPath)) return true;

    ValueMap sheet = files->getValueMapFromFile(plist);
    const ValueMap& frames = valueAt(sheet, "frames").asValueMap();
    if (frames.empty()) {
        log("sprite sheet \"%s\" has no frames", plist.c_str());
        return false;
    }
    std::string textureName =
        valueAt(valueAt(sheet, "metadata").asValueMap(), "textureFileName").asString();
    // Without metadata the picture is the sheet's namesake.
    std::string texturePath = textureName.empty()
                                  ? plist.substr(0, plist.find_last_of('.')) + ".png"
                                  : folderOf(plist) + textureName;
    // A PNG that is not in the cache yet is only checked and measured here; it is decoded when
    // one of its frames is first drawn. Other pictures load now. Either way the frames reach
    // the texture through the sheet's picture, so that it can be let go once nothing shows it,
    // also when a game's preparation had decoded it before its sheet was read.
    RefPtr<Texture2D> texture = TextureCache::getInstance()->getTextureForKey(texturePath);
    Size pictureSize;
    if (!texture) {
        std::optional<Size> pngSize = PictureHeader::pngSize(files->getDataFromFile(texturePath));
        if (pngSize) {
            pictureSize = *pngSize;
        } else {
            texture = TextureCache::getInstance()->addImage(texturePath);
            if (!texture) {
                log("sprite sheet \"%s\": picture \"%s\" does not load", plist.c_str(),
                    texturePath.c_str());
                return false;
            }
        }
    }
    if (texture) pictureSize = texture->getContentSize();
    // All frames of the sheet share this one object, so one decode serves them all and one release
    // frees the texture for all.
    RefPtr<SheetPicture> picture(SheetPicture::create(texturePath, texture.get()));

    // Creating this entry marks the sheet as read, even if every frame below is skipped. The
    // failures above return before it, so a later call tries the sheet again.
    std::vector<std::string>& names = m_sheets[fullPath];
    for (const auto& [name, entryValue] : frames) {
        const ValueMap& entry = entryValue.asValueMap();
        if (valueAt(entry, "rotated").asBool()) {
            log("sprite sheet \"%s\": frame \"%s\" is rotated, which is not supported",
                plist.c_str(), name.c_str());
            continue;
        }
        float r[4], offset[2] = {0.f, 0.f}, source[2];
        // The numbers are looked at only after all four were parsed. The rectangle may touch the
        // picture's edge but not cross it: in a picture 64 wide, x 34 with width 30 ends at 64 and
        // passes, while x 40 ends at 70 and is skipped.
        if (!parseNumbers(valueAt(entry, "frame").asString(), r, 4) || r[2] < 0.f || r[3] < 0.f ||
            r[0] < 0.f || r[1] < 0.f || r[0] + r[2] > pictureSize.width ||
            r[1] + r[3] > pictureSize.height) {
            log("sprite sheet \"%s\": frame \"%s\" has no valid rectangle", plist.c_str(),
                name.c_str());
            continue;
        }
        const Value& offsetValue = valueAt(entry, "offset");
        if (!offsetValue.isNull() && !parseNumbers(offsetValue.asString(), offset, 2)) {
            // A text with one number, such as "{3}", has already set offset[0] to 3 before parsing
            // fails, so both are put back to zero.
            offset[0] = offset[1] = 0.f;
        }
        // Without a usable source size the frame counts as untrimmed and takes its rectangle's
        // size.
        if (!parseNumbers(valueAt(entry, "sourceSize").asString(), source, 2)) {
            source[0] = r[2];
            source[1] = r[3];
        }
        const Rect rect(r[0], r[1], r[2], r[3]);
        const Vec2 shift(offset[0], offset[1]);
        const Size original(source[0], source[1]);
        SpriteFrame* frame = SpriteFrame::createWithSheet(picture.get(), rect, shift, original);
        frame->setName(name);
        // A name that is already taken now leads to the new frame; a sprite that holds the old one
        // keeps it.
        m_frames[name] = frame;
        m_reportedMissing.erase(name);
        names.push_back(name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    return !fullPath.empty() && m_sheets.count(fullPath) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A frame added under a second name keeps its first one, so getName can differ from the key it
    // is found by.
    if (frame->getName().empty()) frame->setName(name);
    m_frames[name] = frame;
    m_reportedMissing.erase(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* frame = findSpriteFrame(name);
    // insert reports true only when the name was not in the set yet, which limits the log to the
    // first miss.
    if (!frame && m_reportedMissing.insert(name).second) {
        log("sprite frame \"%s\" not found", name.c_str());
    }
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

std::string SpriteFrameCache::pictureDrawnFor(const std::string& name) const {
    const SpriteFrame* frame = findSpriteFrame(name);
    // A frame that was added without a sheet has no sheet path to give, so it falls back to `name`
    // just like an absent frame.
    const SheetPicture* sheet = frame ? frame->getSheet() : nullptr;
    return sheet ? sheet->getPath() : name;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // A plist that cannot be found gives an empty path, which is never a key in m_sheets, so the
    // call does nothing.
    auto sheet = m_sheets.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (sheet == m_sheets.end()) return;
    for (const std::string& name : sheet->second) m_frames.erase(name);
    m_sheets.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_sheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 is the cache's own reference. erase returns the next entry, so the iterator
        // moves on by itself only when the frame stays.
        if (it->second->getReferenceCount() == 1) {
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFramesOf(const Renderer* renderer) {
    auto ofRenderer = [renderer](const SpriteFrame* frame) {
        // Asks only for a texture that is already loaded, because getTexture would decode pictures
        // just to throw them away. A frame whose sheet picture is not loaded belongs to no
        // renderer yet and stays.
        Texture2D* texture = frame->getLoadedTexture();
        return texture && texture->getRenderer() == renderer;
    };
    // Sheets go before frames, because this test looks the names up in m_frames. Forgetting the
    // sheet lets addSpriteFramesWithFile read it again later; otherwise it would return true
    // without bringing the frames back.
    for (auto sheet = m_sheets.begin(); sheet != m_sheets.end();) {
        auto& names = sheet->second;
        bool gone = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            SpriteFrame* frame = findSpriteFrame(name);
            return frame && ofRenderer(frame);
        });
        sheet = gone ? m_sheets.erase(sheet) : std::next(sheet);
    }
    std::erase_if(m_frames, [&](const auto& entry) { return ofRenderer(entry.second.get()); });
}

}  // namespace tf
