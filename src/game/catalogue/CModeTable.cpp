/*
 * Holds the rows of all modes and turns a mode number into a running scene. The constructor lets
 * each family add its rows, then installs the table as replay dispatcher. A tap goes through
 * startWhenReady: prepare frees old textures and loads the new pictures, then start makes the
 * scene through createScene and queues its push. The stored sub-mode is written before the scene
 * is built, and the push comes last, behind a final check that it is still wanted.
 */
#include "game/catalogue/CModeTable.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PicturePreload.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/CGameKeys.h"
#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CPausePanel.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/results/CGameFinishedScene.h"
#include "game/ui/CKeyHelp.h"

CModeTable::CModeTable() {
    for (const CModeFamilies::AddRows addRows : CModeFamilies::kFamilies) addRows(*this);
    CReplayDispatcher::install(this);
}

int CModeTable::Row::subModeNamed(const std::string& name) const {
    for (int i = 0; i < subModeCount(); ++i) {
        if (subModes[i].name == name) return i;
    }
    return -1;
}

// Falls back to the row's class when the index is out of range or the sub-mode names none. The
// result refers into the row, so it must not outlive it.
const std::string& CModeTable::Row::sceneOf(int sub) const {
    if (sub >= 0 && sub < subModeCount() && !subModes[sub].scene.empty()) {
        return subModes[sub].scene;
    }
    return scene;
}

void CModeTable::add(Row row) {
    const int mode = row.mode;
    // A row already there is overwritten in place: a pointer got from find stays valid but shows
    // the new contents. After remove such a pointer dangles.
    m_rows[mode] = std::move(row);
}

void CModeTable::remove(int mode) {
    m_rows.erase(mode);
}

const CModeTable::Row* CModeTable::find(int mode) const {
    const auto it = m_rows.find(mode);
    return it == m_rows.end() ? nullptr : &it->second;
}

int CModeTable::modeCount() const {
    // One more than the highest mode number, not the number of rows, as the map is sorted and may
    // have gaps: rows 0, 3 and 15 give 16.
    return m_rows.empty() ? 0 : m_rows.rbegin()->first + 1;
}

std::string CModeTable::resultTitle(int mode) const {
    const Row* row = find(mode);
    return row ? row->resultTitle : std::string();
}

CReplayDispatcher::SubModeLook CModeTable::subModeLook(int mode, const std::string& text) const {
    const Row* row = find(mode);
    // An unknown mode and an unknown name both end as -1 and give the default look.
    const int index = row ? row->subModeNamed(text) : -1;
    if (index < 0) return {};
    return {index, row->subModes[index].resultImage};
}

std::vector<int> CModeTable::hotModes() const {
    std::vector<int> hot;
    for (const auto& [mode, row] : m_rows) {
        if (row.hot) hot.push_back(mode);
    }
    return hot;
}

// The values follow the order of the list: from firstValue 0, two entries store 0 and 1 under the
// same key. Reordering the list changes what a stored value means.
std::vector<CModeTable::SubMode> CModeTable::storedSubModes(
    const std::string& storedKey, int firstValue,
    std::initializer_list<std::pair<std::string, std::string>> namesAndImages) {
    std::vector<SubMode> subModes;
    int value = firstValue;
    for (const auto& [name, image] : namesAndImages) {
        subModes.push_back(
            {.name = name, .resultImage = image, .storedKey = storedKey, .storedValue = value++});
    }
    return subModes;
}

std::vector<std::string> CModeTable::tileBoardPictures(std::initializer_list<const char*> more) {
    std::vector<std::string> pictures{"blocks.png", "platform.png", "num_blue.png"};
    pictures.insert(pictures.end(), more.begin(), more.end());
    return pictures;
}

int CModeTable::chooseSubMode(const Row& row, int sub) {
    const int count = row.subModeCount();
    if (count <= 0) return 0;
    if (sub >= 0 && sub < count) return sub;
    // Both ends are included, so with two sub-modes a request of -1 gives 0 or 1.
    return tf::Random::random(0, count - 1);
}

std::string CModeTable::eventName(const Row& row, int popMenuNumber) {
    const char separator = row.prefix == EventPrefix::Underscore ? '_' : '-';
    if (popMenuNumber == 1) return std::string("F") + separator + row.event;
    if (popMenuNumber == 2) return std::string("H") + separator + row.event;
    return row.event;
}

namespace {

// The game's keys, and their help card over it until the player closes that for good.
void showKeys(tf::Scene* game, int mode, int sub, CKeyTouches::Kind keys) {
    // The callback keeps the game as a plain pointer because it lives in a child of that game; a
    // counted reference would let the scene keep itself alive.
    CGameKeys::attach(game, keys, [game, mode, sub] { CPausePanel::open(game, mode, sub); });
    const char* kind = keys == CKeyTouches::Kind::Hold    ? "tap"
                       : keys == CKeyTouches::Kind::Swipe ? "swipe"
                       : keys == CKeyTouches::Kind::Sides ? "sides"
                                                          : nullptr;
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    // A game that takes no keys still gets the node for Escape, but no help card.
    if (kind) CKeyHelp::showIn(game, kind, {win.width * 0.5f, win.height - 160.f});
}

}  // namespace

std::vector<std::string> CModeTable::picturesOf(const Row& row) {
    std::vector<std::string> pictures = row.pictures;
    // The result screen that ends the game shows its pictures too, the mode's title and
    // sub-mode pictures among them (those that are files of their own).
    for (const std::string& picture : CGameFinishedScene::pictures()) pictures.push_back(picture);
    std::vector<std::string> looks{row.resultTitle};
    for (const SubMode& subMode : row.subModes) looks.push_back(subMode.resultImage);
    tf::FileUtils* files = tf::FileUtils::getInstance();
    const tf::SpriteFrameCache* frames = tf::SpriteFrameCache::getInstance();
    for (const std::string& look : looks) {
        // Drawn from a sheet's frame where there is one, as the result screen makes them.
        const std::string picture = look.empty() ? look : frames->pictureDrawnFor(look);
        // A look may be empty, have no file of its own or be listed already; such a look is
        // skipped, so it adds no second decode.
        if (!picture.empty() && files->isFileExist(picture) &&
            std::find(pictures.begin(), pictures.end(), picture) == pictures.end())
            pictures.push_back(picture);
    }
    return pictures;
}

void CModeTable::prepare(int mode, std::function<void()> ready) {
    // Each call takes a number, and a later one makes it stale: after two quick taps the first
    // callback holds 1 while m_preparing is 2, so it does nothing.
    const unsigned call = ++m_preparing;
    const Row* row = find(mode);
    const std::vector<std::string> pictures = row ? picturesOf(*row) : std::vector<std::string>{};
    // What no screen shows any more (a splash's picture, the last game's sheets) goes before
    // the next game's pictures are decoded, so the two are never held at once; those the next
    // game shows stay and are not decoded again.
    std::vector<const char*> keep;
    // These pointers look into the strings of pictures, which must stay unchanged until
    // removeUnusedTextures returns.
    for (const std::string& picture : pictures) keep.push_back(picture.c_str());
    tf::TextureCache::getInstance()->removeUnusedTextures(keep);
    tf::PicturePreload::load(pictures, [this, call, ready = std::move(ready)] {
        if (call == m_preparing && ready) ready();
    });
}

tf::Scene* CModeTable::createScene(int mode, int sub) {
    const Row* row = find(mode);
    if (!row || !row->isBuilt()) {
        tf::log("mode %d is not built yet; nothing starts", mode);
        return nullptr;
    }
    const int chosen = chooseSubMode(*row, sub);
    // A mode without sub-modes gets 0 here with a count of 0, so the test also keeps the index off
    // an empty list.
    if (chosen < row->subModeCount()) {
        const SubMode& subMode = row->subModes[chosen];
        // Written before the starter runs, because a game may read its sub-mode from the store
        // while it is being built. The value stays there even if the scene then fails.
        if (!subMode.storedKey.empty()) {
            tf::UserDefault::getInstance()->setIntegerForKey(subMode.storedKey,
                                                             subMode.storedValue);
        }
    }
    tf::Scene* scene = row->start(chosen);
    if (!scene) {
        tf::log("mode %d: its scene could not be made", mode);
        return nullptr;
    }
    // Passes on the sub-mode actually chosen, so the pause panel knows the one drawn at random
    // rather than the -1 that was asked for.
    showKeys(scene, mode, chosen, row->keys);
    return scene;
}

tf::Scene* CModeTable::start(int mode, int sub, std::function<bool()> beforePush) {
    tf::Scene* scene = createScene(mode, sub);
    if (!scene) return nullptr;
    // The scene is auto-released and nothing else holds it until the push, so the queued function
    // has to keep a reference.
    tf::RefPtr<tf::Scene> made(scene);
    tf::Director::getInstance()->performFunctionInMainThread(
        [this, made, mode, beforePush = std::move(beforePush)] {
            // Asked at the moment of the push, as the screen may have changed since the call. A
            // refusal drops the scene and sends no event.
            if (beforePush && !beforePush()) return;
            // Looked up again by number, since the row may have been removed while the function
            // waited. The scene is pushed even then, only without an event.
            const Row* row = find(mode);
            tf::Director::getInstance()->pushScene(made.get());
            if (!row) return;
            if (row->plainEventFirst) CPlatformDelegate::doEventByName(row->event);
            CPlatformDelegate::doEventByName(
                eventName(*row, GameData::getInstance()->getPopMenuNumber()));
        });
    return scene;
}

void CModeTable::startWhenReady(int mode, int sub) {
    // Holding the asking scene keeps its address from being reused by a new scene, so comparing
    // pointers below cannot mistake one for the other.
    tf::RefPtr<tf::Scene> asker(tf::Director::getInstance()->getRunningScene());
    const auto askerStays = [asker] {
        return tf::Director::getInstance()->getRunningScene() == asker.get();
    };
    prepare(mode, [this, askerStays, mode, sub] {
        // Checked twice: here, before a scene is built for a screen that has gone, and again
        // inside start just before the push, which happens later.
        if (askerStays()) start(mode, sub, askerStays);
    });
}
