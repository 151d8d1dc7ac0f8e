#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/resources/Value.h"

// The one place that knows the songs: the song list with every song's note dictionary, the
// current song and the switches that silence notes and effects. Made once, on first use,
// through CSingleton<CMusicManager>; it reads the song list then, and each song's note
// dictionary when that song is first wanted. Main thread only.
class CMusicManager {
  public:
    static constexpr unsigned kNoSong = static_cast<unsigned>(-1);
    // A player's own songs live in this folder of the data folder, beside the store: a song list
    // in the shipped list's format (its file names plain names in the folder), one note
    // dictionary per song, and under "music/" the note files the shipped resources lack, found
    // through the search paths after the shipped ones. They follow the shipped songs.
    static constexpr const char* kImportedFolder = "songs/";
    static constexpr const char* kImportedList = "musicList.xml";

    CMusicManager();
    // Stops decoding notes over frames: the scheduler must not call a manager that is gone.
    ~CMusicManager();
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;

    // Plays the note at the current position of the current song through the host's note
    // player and, when `advance`, moves on; at the end of the song the same song starts over
    // ("musicSuiji") or a random one follows. Nothing happens while play is disabled. Returns 0.
    int doPlayMusic(bool advance);
    // The effect `name`, or the lost-game sound when it is empty; only while play is enabled.
    void doPlayError(const std::string& name);
    // Only while play is enabled.
    void playEffect(const std::string& name);

    // A random song becomes current and random play is switched on; position back to 1.
    void doRandomMusic();
    // Makes the song current (position back to 1).
    void setCurPlayFileName(const std::string& id);
    // Sets the current index and makes the song at that index current when there is one.
    void setCurPlayFileName(unsigned index);
    const std::string& getCurPlayFileName() const { return m_curPlayFileName; }
    void setCurPlayIndex(unsigned position) { m_curPlayIndex = position; }
    unsigned getCurPlayIndex() const { return m_curPlayIndex; }
    // The current song starts over from its first played note.
    void restoreIndex() { m_curPlayIndex = 1; }
    // A random position from 1 to the number of notes of the current song.
    void doRandomPlayIndex();
    unsigned getCurPlayFilenameIndex() const { return m_curPlayFilenameIndex; }

    void setIsRandomPlayMusic(bool random);
    bool getIsRandomPlayMusic() const { return m_isRandomPlay; }
    // Also sets the effects volume: full when enabled, silent when not.
    void setIsEnablePlayMusic(bool enable);
    bool getIsEnablePlayMusic() const { return m_isEnablePlay; }

    // Song ids in song-list order.
    const std::vector<std::string>& getAllMusicInfos() const { return m_musicIds; }
    // Empty for an unknown id.
    std::string getDisplayNameByKey(const std::string& id) const;
    // The note keys of a song in playing order; empty for an unknown id.
    const std::vector<std::string>& getMusicKeys(const std::string& id) const;
    // A song the player imported (not shipped).
    bool isImportedSong(const std::string& id) const;
    // Reads the player's songs again after one was imported or removed. The current song stays
    // current while it is listed; a removed current song gives way to a random one.
    void reloadImportedSongs();

    // Starts decoding, one sound a frame, what the manager holds back when it is made: the
    // effects in the order listed, then the first song's notes in playing order. Called once
    // the first screen that takes taps has been shown, so the frames before it decode nothing.
    // A song chosen before then starts the decoding itself.
    void startPreloading();

    // Lets the audio engine drop the sounds no screen plays any more: every decoded effect but
    // those the menus and every game play (the click, the lost-game, the record sound) and the
    // current song's notes, which the next tap plays; nothing that is playing is cut.
    void releaseUnusedSounds();

    // Step keys ("12", "12_3") in playing order: numerically by step, sub-steps after their
    // step. Text that is not a number counts as 0.
    static std::vector<std::string> praseKeys(const tf::ValueMap& dictionary);

  private:
    struct Song {
        std::string file;  // its note dictionary
        std::string name;  // in the player's language
        bool imported = false;
        bool loaded = false;
        tf::ValueMap dictionary;
        std::vector<std::string> keys;
        // The note file of each key, in the order of the key list; empty where a step is
        // silent.
        std::vector<std::string> notes;
    };

    void loadMusicList();
    // The songs of one list; `folder` (absolute) holds an imported list's files, "" means the
    // shipped list, whose file names go through the search paths.
    void _readList(const std::string& list, const std::string& folder);
    // The song with that id, its note dictionary read now if it was not yet; nullptr for an
    // unknown id.
    const Song* _song(const std::string& id) const;
    // Position 1 and a random song current; random play on.
    void pickRandomSong();
    // Decodes the song's notes now, so that no tap waits for a file or a decoder.
    void preloadNotes(const std::string& id);
    // For a song that follows another in the middle of a game: one note per frame, in playing
    // order, so the board does not stall while a whole song decodes. Without a Director, at
    // once.
    void preloadNotesOverFrames(const std::string& id);
    // The song's notes as the ones still to decode, in place of any of another song.
    void _queueNotes(const Song& song);
    void _preloadNextNote(float dt);
    // One of m_effectsToPreload, then of m_notesToPreload, a frame from now on, while there are
    // any.
    void _schedulePreloading();
    // The song the game starts with: a random one, or the stored choice.
    void _chooseFirstSong();

    // Songs are read as they are first wanted, also through const accessors.
    mutable std::map<std::string, Song> m_songs;
    std::vector<std::string> m_musicIds;
    std::string m_curPlayFileName;
    unsigned m_curPlayIndex = 1;
    unsigned m_curPlayFilenameIndex = kNoSong;
    bool m_isRandomPlay = true;
    bool m_isEnablePlay = true;
    std::string m_notePlayerClass;
    // Effects and notes still to decode, the next one last; effects come first.
    std::vector<std::string> m_effectsToPreload;
    std::vector<std::string> m_notesToPreload;
};
