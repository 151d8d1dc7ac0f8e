/*
 * Plays music and effects through the shared audio engine, behind two on/off settings. The
 * settings are read from the user store once, when the instance is first made, and written back on
 * each change. Starting music or effects and resuming music check them first, while pausing and
 * stopping go straight to the engine.
 */
#include "game/circle/Audio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/storage/UserDefault.h"

namespace {

Audio* g_instance = nullptr;

tf::AudioEngine* engine() {
    return tf::AudioEngine::getInstance();
}

}  // namespace

Audio* Audio::getInstance() {
    if (!g_instance) g_instance = new Audio();
    return g_instance;
}

void Audio::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

Audio::Audio() {
    auto* store = tf::UserDefault::getInstance();
    m_musicCanPlay = store->getBoolForKey("music", true);
    m_soundCanPlay = store->getBoolForKey("sound", true);
}

void Audio::setMusicCanPlay(bool can) {
    m_musicCanPlay = can;
    tf::UserDefault::getInstance()->setBoolForKey("music", can);
    // m_musicStarted survives a pause and is cleared by stopBackgroundMusic, so switching music
    // back on picks up a paused song but leaves a stopped one silent.
    if (!can)
        engine()->pauseBackgroundMusic();
    else if (m_musicStarted)
        engine()->resumeBackgroundMusic();
}

void Audio::setSoundCanPlay(bool can) {
    m_soundCanPlay = can;
    tf::UserDefault::getInstance()->setBoolForKey("sound", can);
}

void Audio::playMusic(const std::string& name, bool loop) {
    if (!m_musicCanPlay) return;
    m_musicStarted = true;
    engine()->stopBackgroundMusic();
    engine()->playBackgroundMusic(name, loop);
}

void Audio::playEffect(const std::string& name, bool loop) {
    if (m_soundCanPlay) engine()->playEffect(name, loop);
}

void Audio::pauseBackgroundMusic() {
    engine()->pauseBackgroundMusic();
}

void Audio::stopBackgroundMusic() {
    m_musicStarted = false;
    engine()->stopBackgroundMusic();
}

void Audio::resumeBackgroundMusic() {
    if (m_musicCanPlay) engine()->resumeBackgroundMusic();
}

void Audio::stopAllEffects() {
    engine()->stopAllEffects();
}
