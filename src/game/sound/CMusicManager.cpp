/*
 * Reads the song lists, keeps the current song and the position in it, and plays at most one note
 * per doPlayMusic() call. loadMusicList() fills m_songs by id and m_musicIds in list order;
 * _song() reads a song's own file at first use and turns it into an ordered list of note files.
 * Sounds are decoded ahead either at once, by preloadNotes(), or from two queues that a scheduler
 * timer empties. The constructor fills the queues, but the timer starts with startPreloading() or
 * preloadNotesOverFrames(). At a song's end doPlayMusic() starts it over or draws another.
 */
#include "game/sound/CMusicManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/XmlDocument.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/host/CJavaHelper.h"
#include "game/shell/CSingleton.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"

namespace {

constexpr const char* kMusicList = "config/musicList.xml";
constexpr const char* kRandomPlayKey = "RandomPlay";
constexpr const char* kEnablePlayKey = "EnablePlay";
// This exact spelling is the key in the player's store; changing it would lose the saved choice.
constexpr const char* kLastIndexKey = "laseSelIndex";
constexpr const char* kButtonClick = "music/Elise015.mp3";
constexpr const char* kLostGame = "music/error_piano1.mp3";
// The lost-game sound follows a wrong tap at once, so it is decoded ahead like the others.
constexpr const char* kPreloadedEffects[] = {"music/Elise015.mp3", "music/error_piano.mp3",
                                             "music/newBest.mp3", kLostGame};
constexpr const char* kPlaySound = "playSound";
// Together with `this` it names the decoding timer, so the schedule and unschedule calls must use
// the same pair.
constexpr const char* kPreloadKey = "CMusicManager::preloadNotes";

// The leading decimal number of the text; anything else counts as 0.
int stepNumber(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // A long can be wider than an int, so a huge number is held at the int limits instead of
    // wrapping.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Padding makes text order equal number order: 7 gives "007", which sorts before "010". This holds
// for 0 to 999, the range praseKeys() can split again.
std::string threeDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03d", value);
    return buffer;
}

// The file the note player plays for a dictionary value; empty for a silent step. A note is a
// plain name in the music folder: one that would reach another folder is refused.
std::string noteFile(const tf::Value* value, const std::string& songFile) {
    if (!value) return {};
    std::string note = value->asString();
    if (note.empty()) return {};
    if (note.find_first_of("/\\") != std::string::npos || note.find("..") != std::string::npos) {
        tf::log("%s: note name \"%s\" is not a plain name: that step is silent", songFile.c_str(),
                tf::printableText(note).c_str());
        return {};
    }
    // A "0" is not a silent step: it becomes music/empty.mp3 and is sent to the player like other
    // notes, while an empty result is skipped.
    if (note == "0") note = "empty";
    return "music/" + note + ".mp3";
}

}  // namespace

CMusicManager::CMusicManager() : m_notePlayerClass(CJavaHelper::kSoundNotePlayer) {
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    tf::UserDefault* store = tf::UserDefault::getInstance();
    m_isRandomPlay = store->getBoolForKey(kRandomPlayKey, true);
    m_isEnablePlay = store->getBoolForKey(kEnablePlayKey, true);
    audio->setEffectsVolume(m_isEnablePlay ? 1.f : 0.f);
    zokUIButton::setTouchMusic(kButtonClick);

    // The list must be read before a song is chosen, because the choice is an index into
    // m_musicIds.
    loadMusicList();
    _chooseFirstSong();
    // Decoded over frames once startPreloading() says the first screen is up, so start-up does
    // not wait for them: the effects first, as a button's click may come early, then the first
    // song's notes.
    if (!tf::Director::hasInstance()) {
        // Without a director there are no frames to spread the work over, so everything is decoded
        // here.
        for (const char* effect : kPreloadedEffects) audio->preloadEffect(effect);
        preloadNotes(m_curPlayFileName);
        return;
    }
    // Filled back to front, since _preloadNextNote() takes from the end: the first effect of the
    // table is still decoded first.
    m_effectsToPreload.assign(std::rbegin(kPreloadedEffects), std::rend(kPreloadedEffects));
    if (const Song* song = _song(m_curPlayFileName)) _queueNotes(*song);
}

void CMusicManager::startPreloading() {
    _schedulePreloading();
}

CMusicManager::~CMusicManager() {
    // The timer's callback holds `this`, so it must not outlive the manager.
    if (tf::Director::hasInstance())
        tf::Director::getInstance()->getScheduler()->unschedule(kPreloadKey, this);
}

void CMusicManager::_chooseFirstSong() {
    if (m_isRandomPlay) {
        pickRandomSong();
        return;
    }
    // A song begins at entry 1 of its sorted notes, not at 0, here and wherever this code starts
    // one over.
    m_curPlayIndex = 1;
    const int count = static_cast<int>(m_musicIds.size());
    if (count == 0) return;
    tf::UserDefault* store = tf::UserDefault::getInstance();
    int index =
        store->getIntegerForKey(kLastIndexKey, static_cast<int>(tf::Random::lrand48() % count));
    // With 10 songs, a stored 12 or -1 is refused and a number from 0 to 9 is drawn.
    if (index < 0 || index >= count) {
        // A stored choice that names no song (damaged, or the list got shorter): any song
        // is better than silence.
        tf::log("%s %d names no song; choosing another", kLastIndexKey, index);
        index = static_cast<int>(tf::Random::lrand48() % count);
    }
    // Written back even when it was just drawn, so the next start without random play finds the
    // same song.
    store->setIntegerForKey(kLastIndexKey, index);
    m_curPlayFilenameIndex = static_cast<unsigned>(index);
    m_curPlayFileName = m_musicIds[m_curPlayFilenameIndex];
}

void CMusicManager::loadMusicList() {
    // The shipped list goes first: _readList() keeps the first song of an id, so an imported one
    // cannot take its place.
    _readList(kMusicList, "");
    const std::string& data = tf::FileUtils::getInstance()->getWritablePath();
    if (data.empty()) return;
    const std::string folder = data + kImportedFolder;
    // Appended: a shipped file of the same name always wins.
    tf::FileUtils::getInstance()->addSearchPath(folder);
    if (tf::FileUtils::getInstance()->isFileExist(folder + kImportedList))
        _readList(folder + kImportedList, folder);
}

void CMusicManager::_readList(const std::string& list, const std::string& folder) {
    // `folder` does two jobs: it is put before each file name, and being non-empty it marks the
    // songs as imported.
    const bool imported = !folder.empty();
    tf::XmlDocument document;
    if (!document.loadFile(list)) {
        tf::log("no song list %s: %s", list.c_str(),
                imported ? "the player's songs are left out" : "the game plays no notes");
        return;
    }
    const tf::XmlElement* music = document.getElement("music");
    if (!music) {
        tf::log("%s has no music element: its songs are left out", list.c_str());
        return;
    }
    // The name is picked once, in the language of this moment, and stored with the song; songs
    // already read do not follow a later change.
    const bool chinese = isChinese();
    for (const tf::XmlElement& item : music->getChildren()) {
        if (item.getName() != "item") continue;
        const std::string* id = item.getAttribute("id");
        const std::string* filename = item.getAttribute("filename");
        if (!id || id->empty() || !filename) {
            tf::log("%s: a song without id or filename is skipped", list.c_str());
            continue;
        }
        // The player's list names files of its own folder only.
        if (imported && (filename->empty() || filename->find('/') != std::string::npos ||
                         filename->find("..") != std::string::npos)) {
            tf::log("%s: song %s names a file outside its folder; skipped", list.c_str(),
                    id->c_str());
            continue;
        }
        if (m_songs.count(*id)) {
            tf::log("%s: song %s is listed twice; the first one counts", list.c_str(), id->c_str());
            continue;
        }
        const std::string* name = item.getAttribute(chinese ? "chineseName" : "englishName");
        // Just the entry is made here; its dictionary, keys and notes stay empty until _song()
        // first needs them.
        m_songs[*id] =
            Song{folder + *filename, name ? *name : std::string(), imported, false, {}, {}, {}};
        // Added together with the m_songs entry: random draws and stored indexes go through this
        // list, so an id must be in both.
        m_musicIds.push_back(*id);
    }
    if (m_musicIds.empty()) tf::log("%s lists no songs: the game plays no notes", kMusicList);
}

bool CMusicManager::isImportedSong(const std::string& id) const {
    const auto found = m_songs.find(id);
    return found != m_songs.end() && found->second.imported;
}

// Drops the imported songs, reads their list again and then repairs the current choice, which may
// have moved or gone. Pointers and references into an erased song are invalid afterwards.
void CMusicManager::reloadImportedSongs() {
    std::vector<std::string> shipped;
    for (const std::string& id : m_musicIds) {
        if (m_songs[id].imported) {
            m_songs.erase(id);
        } else {
            shipped.push_back(id);
        }
    }
    m_musicIds = std::move(shipped);
    const std::string& data = tf::FileUtils::getInstance()->getWritablePath();
    const std::string folder = data + kImportedFolder;
    if (!data.empty() && tf::FileUtils::getInstance()->isFileExist(folder + kImportedList))
        _readList(folder + kImportedList, folder);

    const auto current = std::find(m_musicIds.begin(), m_musicIds.end(), m_curPlayFileName);
    if (current != m_musicIds.end()) {
        // The id is the same but its place may not be: with 20 shipped songs, an imported one at
        // 21 moves to 20 when the one before it is removed. The position in the song is kept; if
        // the song is now shorter, doPlayMusic() treats that as its end.
        m_curPlayFilenameIndex = static_cast<unsigned>(current - m_musicIds.begin());
        return;
    }
    if (m_curPlayFileName.empty()) return;
    tf::log("song %s is gone; a random one follows", m_curPlayFileName.c_str());
    // With this off, doPlayMusic() draws another song at the end instead of repeating the current
    // one.
    GameData::getInstance()->setMusicSuiji(false);
    doRandomMusic();
}

// Finds a song and, the first time, reads its file into the cache, although the method is const;
// an unknown id gives nullptr. The pointer leads into m_songs, so it must not be held across
// reloadImportedSongs().
const CMusicManager::Song* CMusicManager::_song(const std::string& id) const {
    const auto found = m_songs.find(id);
    if (found == m_songs.end()) return nullptr;
    Song& song = found->second;
    if (!song.loaded) {
        // Set before the reading, so a file that yields nothing is not read again at each call.
        song.loaded = true;
        song.dictionary = tf::FileUtils::getInstance()->getValueMapFromFile(song.file);
        song.keys = praseKeys(song.dictionary);
        song.notes.reserve(song.keys.size());
        for (const std::string& key : song.keys) {
            // The keys were rebuilt from numbers, so a dictionary key written "01_2" comes back as
            // "1_2" and is not found. Its step is then silent, which keeps notes and keys the same
            // length.
            const auto value = song.dictionary.find(key);
            song.notes.push_back(
                noteFile(value == song.dictionary.end() ? nullptr : &value->second, song.file));
        }
    }
    return &song;
}

// Puts the keys in playing order by number, as plain text order would place "10" before "2". Keys
// "10", "2_10" and "2" become "010", "002010" and "002", sort as "002", "002010", "010", and come
// back as "2", "2_10", "10".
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
        // More than three characters means there was a part after the underscore: "002010" splits
        // into 2 and 10.
        if (text.size() > 3) key += "_" + std::to_string(stepNumber(text.substr(3)));
        keys.push_back(std::move(key));
    }
    return keys;
}

// Decodes the whole song before returning, so the calling frame waits for it. Notes still queued
// for an earlier song are dropped first.
void CMusicManager::preloadNotes(const std::string& id) {
    m_notesToPreload.clear();
    // The timer also serves the effects, so it is stopped just when none of them are waiting.
    if (m_effectsToPreload.empty() && tf::Director::hasInstance())
        tf::Director::getInstance()->getScheduler()->unschedule(kPreloadKey, this);
    const Song* song = _song(id);
    if (!song) return;
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    // The audio engine keeps what it decoded, so notes shared with songs played before cost
    // nothing here.
    for (const std::string& note : song->notes) {
        if (!note.empty()) audio->preloadEffect(note);
    }
}

void CMusicManager::preloadNotesOverFrames(const std::string& id) {
    const Song* song = _song(id);
    // With no frames to spread over, all is decoded at once; for an unknown id preloadNotes()
    // merely clears the old queue.
    if (!tf::Director::hasInstance() || !song) {
        preloadNotes(id);
        return;
    }
    _queueNotes(*song);
    _schedulePreloading();
}

void CMusicManager::_queueNotes(const Song& song) {
    m_notesToPreload.clear();
    // Reversed for the same reason as the effects: the queue is emptied from its end, so the
    // opening notes are ready first.
    for (auto note = song.notes.rbegin(); note != song.notes.rend(); ++note) {
        if (!note->empty()) m_notesToPreload.push_back(*note);
    }
}

void CMusicManager::_schedulePreloading() {
    if ((m_effectsToPreload.empty() && m_notesToPreload.empty()) || !tf::Director::hasInstance())
        return;
    // An interval of 0 runs the callback once a frame.
    tf::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { _preloadNextNote(dt); }, this, 0.f, kPreloadKey);
}

void CMusicManager::_preloadNextNote(float) {
    // Notes already decoded cost nothing, so skip ahead to one that needs the decoder.
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    // Effects come before notes. If the effects waiting are A, already decoded, then B and C, this
    // frame drops A and decodes B, and C waits for the next one.
    for (std::vector<std::string>* queue : {&m_effectsToPreload, &m_notesToPreload}) {
        bool decoded = false;
        while (!queue->empty() && !decoded) {
            const std::string sound = std::move(queue->back());
            queue->pop_back();
            decoded = !audio->isEffectLoaded(sound);
            if (decoded) audio->preloadEffect(sound);
        }
        // Without this a note could be decoded in the same frame as an effect.
        if (decoded) break;
    }
    if (m_effectsToPreload.empty() && m_notesToPreload.empty())
        tf::Director::getInstance()->getScheduler()->unschedule(kPreloadKey, this);
}

// Plays the note at the current position and, with `advance`, moves on; without it the next call
// plays the same note again. While playing is switched off the position stays where it is.
int CMusicManager::doPlayMusic(bool advance) {
    if (!m_isEnablePlay) return 0;
    const Song* song = _song(m_curPlayFileName);
    if (!song) return 0;
    const std::vector<std::string>& notes = song->notes;
    if (m_curPlayIndex < notes.size()) {
        const std::string& note = notes[m_curPlayIndex];
        if (!note.empty()) {
            CSingleton<CJavaHelper>::getInstance()->callStaticVoidString(m_notePlayerClass,
                                                                         kPlaySound, note);
        }
        // A silent step moves the position too, so it takes up one call like a sounding note.
        if (advance) ++m_curPlayIndex;
    }
    // There is one note per dictionary entry, so both sizes agree. With 40 entries, index 39 is
    // the last played, and the step to 40 ends the song within the same call. A song with fewer
    // than two entries ends without playing.
    if (m_curPlayIndex >= song->dictionary.size()) {
        if (GameData::getInstance()->getMusicSuiji()) {
            m_curPlayIndex = 1;
        } else {
            pickRandomSong();
            // `song` and `notes` still refer to the finished song here; the new one is first
            // played by the next call.
            preloadNotesOverFrames(m_curPlayFileName);
        }
    }
    return 0;
}

void CMusicManager::doPlayError(const std::string& name) {
    playEffect(name.empty() ? kLostGame : name);
}

void CMusicManager::playEffect(const std::string& name) {
    if (!m_isEnablePlay) return;
    tf::AudioEngine::getInstance()->playEffect(name, false, 1.f, 0.f, 1.f);
}

void CMusicManager::releaseUnusedSounds() {
    std::vector<std::string> keep(std::begin(kPreloadedEffects), std::end(kPreloadedEffects));
    // The button sound can be set elsewhere, so the one in use is kept besides the default from
    // the table.
    keep.push_back(zokUIButton::getTouchMusic());
    if (const Song* song = _song(m_curPlayFileName))
        keep.insert(keep.end(), song->notes.begin(), song->notes.end());
    tf::AudioEngine::getInstance()->unloadUnusedSounds(keep);
}

void CMusicManager::doRandomPlayIndex() {
    const Song* song = _song(m_curPlayFileName);
    const int count = song ? static_cast<int>(song->dictionary.size()) : 0;
    // An unknown or empty song gives 1, the usual start.
    m_curPlayIndex = count > 0 ? static_cast<unsigned>(tf::Random::random(1, count)) : 1;
}

void CMusicManager::doRandomMusic() {
    pickRandomSong();
    // The catalogue draws a song as it opens: decoding all its notes there would stall that
    // frame, so they come one a frame (a note tapped before its turn is decoded when played).
    preloadNotesOverFrames(m_curPlayFileName);
}

// Chooses the song without decoding it; callers queue its notes themselves. It also turns random
// play on, so a fixed choice is given up for the next start as well.
void CMusicManager::pickRandomSong() {
    m_curPlayIndex = 1;
    // The check avoids a division by zero when there are no songs; the old index and id then stay.
    if (!m_musicIds.empty())
        m_curPlayFilenameIndex = static_cast<unsigned>(tf::Random::lrand48() % m_musicIds.size());
    // A song that ends in the middle of a game lands here; the store already says random
    // when the switch is on, and a write would stall that frame on the disk.
    if (!m_isRandomPlay) setIsRandomPlayMusic(true);
    if (m_curPlayFilenameIndex < m_musicIds.size())
        m_curPlayFileName = m_musicIds[m_curPlayFilenameIndex];
}

// Starts the song at its beginning and decodes its notes at once. m_curPlayFilenameIndex is left
// alone; the overload taking an index sets both.
void CMusicManager::setCurPlayFileName(const std::string& id) {
    m_curPlayFileName = id;
    m_curPlayIndex = 1;
    preloadNotes(id);
}

void CMusicManager::setCurPlayFileName(unsigned index) {
    m_curPlayFilenameIndex = index;
    // An index past the list is remembered, but the current song goes on unchanged.
    if (index < m_musicIds.size()) setCurPlayFileName(m_musicIds[index]);
}

void CMusicManager::setIsRandomPlayMusic(bool random) {
    m_isRandomPlay = random;
    // Written to the store at each call, which is why pickRandomSong() calls this just when the
    // value changes.
    tf::UserDefault::getInstance()->setBoolForKey(kRandomPlayKey, random);
}

void CMusicManager::setIsEnablePlayMusic(bool enable) {
    m_isEnablePlay = enable;
    // The flag stops doPlayMusic() and playEffect(); the volume also silences effects played
    // through the audio engine from elsewhere.
    tf::AudioEngine::getInstance()->setEffectsVolume(enable ? 1.f : 0.f);
    tf::UserDefault::getInstance()->setBoolForKey(kEnablePlayKey, enable);
}

std::string CMusicManager::getDisplayNameByKey(const std::string& id) const {
    // Looks in m_songs directly instead of through _song(), so showing a list of names reads no
    // song files.
    const auto found = m_songs.find(id);
    return found == m_songs.end() ? std::string() : found->second.name;
}

const std::vector<std::string>& CMusicManager::getMusicKeys(const std::string& id) const {
    static const std::vector<std::string> kNone;
    const Song* song = _song(id);
    // The first request for a song reads its file. The shared empty list gives an unknown id
    // something to refer to that outlives the call.
    return song ? song->keys : kNone;
}
