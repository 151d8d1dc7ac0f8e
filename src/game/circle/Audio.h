#pragma once

#include <string>

// The circle game's switch for music and sound, kept in the store under "music" and "sound",
// and the calls that obey it. Also plays the moon shooting mode's song.
class Audio {
  public:
    static Audio* getInstance();
    static void purgeInstance();

    bool getMusicCanPlay() const { return m_musicCanPlay; }
    bool getSoundCanPlay() const { return m_soundCanPlay; }
    // Off pauses the background music; on resumes it when it had been started.
    void setMusicCanPlay(bool can);
    void setSoundCanPlay(bool can);
    void playMusic(const std::string& name, bool loop);
    void playEffect(const std::string& name, bool loop);
    void pauseBackgroundMusic();
    // Ends the background music; it is not resumed until played again.
    void stopBackgroundMusic();
    void resumeBackgroundMusic();
    void stopAllEffects();

  private:
    Audio();

    bool m_musicCanPlay = true;
    bool m_soundCanPlay = true;
    bool m_musicStarted = false;
};
