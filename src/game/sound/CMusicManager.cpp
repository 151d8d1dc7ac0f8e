#include "game/sound/CMusicManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/XmlDocument.h"
#include "engine/storage/UserDefault.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"

namespace {

constexpr const char* kMusicList = "config/musicList.xml";
constexpr const char* kRandomPlayKey = "RandomPlay";
constexpr const char* kEnablePlayKey = "EnablePlay";
constexpr const char* kLastIndexKey = "laseSelIndex";
constexpr const char* kButtonClick = "music/Elise015.mp3";
constexpr const char* kPreloadedEffects[] = {"music/Elise015.mp3", "music/error_piano.mp3",
                                             "music/newBest.mp3"};

// The leading decimal number of the text; anything else counts as 0.
int stepNumber(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

std::string threeDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03d", value);
    return buffer;
}

}  // namespace

CMusicManager::CMusicManager() {
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    for (const char* effect : kPreloadedEffects) audio->preloadEffect(effect);

    tf::UserDefault* store = tf::UserDefault::getInstance();
    m_isRandomPlay = store->getBoolForKey(kRandomPlayKey, true);
    m_isEnablePlay = store->getBoolForKey(kEnablePlayKey, true);
    audio->setEffectsVolume(m_isEnablePlay ? 1.f : 0.f);
    zokUIButton::setTouchMusic(kButtonClick);

    loadMusicList();

    if (m_isRandomPlay) {
        doRandomMusic();
        return;
    }
    m_curPlayIndex = 1;
    const int count = static_cast<int>(m_musicIds.size());
    if (count == 0) return;
    int index =
        store->getIntegerForKey(kLastIndexKey, static_cast<int>(tf::Random::lrand48() % count));
    if (index < 0 || index >= count) {
        // A stored choice that names no song (damaged, or the list got shorter): any song
        // is better than silence.
        tf::log("%s %d names no song; choosing another", kLastIndexKey, index);
        index = static_cast<int>(tf::Random::lrand48() % count);
    }
    store->setIntegerForKey(kLastIndexKey, index);
    setCurPlayFileName(static_cast<unsigned>(index));
}

void CMusicManager::loadMusicList() {
    tf::XmlDocument document;
    if (!document.loadFile(kMusicList)) {
        tf::log("no song list %s: the game plays no notes", kMusicList);
        return;
    }
    const tf::XmlElement* music = document.getElement("music");
    if (!music) {
        tf::log("%s has no music element: the game plays no notes", kMusicList);
        return;
    }
    const bool chinese = isChinese();
    for (const tf::XmlElement& item : music->getChildren()) {
        if (item.getName() != "item") continue;
        const std::string* id = item.getAttribute("id");
        const std::string* filename = item.getAttribute("filename");
        if (!id || id->empty() || !filename) {
            tf::log("%s: a song without id or filename is skipped", kMusicList);
            continue;
        }
        if (m_musicById.count(*id)) {
            tf::log("%s: song %s is listed twice; the first one counts", kMusicList, id->c_str());
            continue;
        }
        tf::ValueMap dictionary = tf::FileUtils::getInstance()->getValueMapFromFile(*filename);
        m_keysById[*id] = praseKeys(dictionary);
        m_musicById[*id] = std::move(dictionary);
        m_musicIds.push_back(*id);
        const std::string* name = item.getAttribute(chinese ? "chineseName" : "englishName");
        m_namesById[*id] = name ? *name : std::string();
    }
}

std::vector<std::string> CMusicManager::praseKeys(const tf::ValueMap& dictionary) {
    std::vector<std::string> sortable;
    sortable.reserve(dictionary.size());
    for (const auto& [key, value] : dictionary) {
        const size_t underscore = key.find('_');
        if (underscore == std::string::npos) {
            sortable.push_back(threeDigits(stepNumber(key)));
        } else {
            sortable.push_back(threeDigits(stepNumber(key.substr(0, underscore))) +
                               threeDigits(stepNumber(key.substr(underscore + 1))));
        }
    }
    std::sort(sortable.begin(), sortable.end());
    std::vector<std::string> keys;
    keys.reserve(sortable.size());
    for (const std::string& text : sortable) {
        std::string key = std::to_string(stepNumber(text.substr(0, 3)));
        if (text.size() > 3) key += "_" + std::to_string(stepNumber(text.substr(3)));
        keys.push_back(std::move(key));
    }
    return keys;
}

void CMusicManager::doRandomMusic() {
    m_curPlayIndex = 1;
    if (!m_musicIds.empty())
        m_curPlayFilenameIndex = static_cast<unsigned>(tf::Random::lrand48() % m_musicIds.size());
    setIsRandomPlayMusic(true);
    if (m_curPlayFilenameIndex < m_musicIds.size())
        setCurPlayFileName(m_musicIds[m_curPlayFilenameIndex]);
}

void CMusicManager::setCurPlayFileName(const std::string& id) {
    m_curPlayFileName = id;
    m_curPlayIndex = 1;
}

void CMusicManager::setCurPlayFileName(unsigned index) {
    m_curPlayFilenameIndex = index;
    if (index < m_musicIds.size()) setCurPlayFileName(m_musicIds[index]);
}

void CMusicManager::setIsRandomPlayMusic(bool random) {
    m_isRandomPlay = random;
    tf::UserDefault::getInstance()->setBoolForKey(kRandomPlayKey, random);
}

void CMusicManager::setIsEnablePlayMusic(bool enable) {
    m_isEnablePlay = enable;
    tf::AudioEngine::getInstance()->setEffectsVolume(enable ? 1.f : 0.f);
    tf::UserDefault::getInstance()->setBoolForKey(kEnablePlayKey, enable);
}

std::string CMusicManager::getDisplayNameByKey(const std::string& id) const {
    auto found = m_namesById.find(id);
    return found == m_namesById.end() ? std::string() : found->second;
}

const std::vector<std::string>& CMusicManager::getMusicKeys(const std::string& id) const {
    static const std::vector<std::string> kNone;
    auto found = m_keysById.find(id);
    return found == m_keysById.end() ? kNone : found->second;
}
