/*
 * Stacks two buttons in one place and shows the one that matches the stored music setting. A touch
 * on either flips the setting and calls refresh, so the picture always follows Audio and no state
 * is kept here.
 */
#include "game/circle/MusicSwitch.h"

#include "game/circle/Audio.h"
#include "game/ui/MySprite.h"

MusicSwitch* MusicSwitch::create() {
    return tf::createWith(new MusicSwitch(), [](MusicSwitch* node) { return node->init(); });
}

bool MusicSwitch::init() {
    if (!tf::Node::init()) return false;
    auto toggle = [this](MySprite*) { music_callBack(); };
    m_onButton = MySprite::create("#shouye_sy_2.png", toggle);
    m_offButton = MySprite::create("#shouye_sy_1.png", toggle);
    // Both buttons are required because refresh uses them unchecked.
    if (!m_onButton || !m_offButton) return false;
    m_onButton->setName("musicOn");
    m_offButton->setName("musicOff");
    m_onButton->setSwallTouchs(true);
    m_offButton->setSwallTouchs(true);
    addChild(m_onButton);
    addChild(m_offButton);
    refresh();
    return true;
}

void MusicSwitch::refresh() {
    const bool on = Audio::getInstance()->getMusicCanPlay();
    m_onButton->setVisible(on);
    m_offButton->setVisible(!on);
}

void MusicSwitch::music_callBack() {
    Audio* audio = Audio::getInstance();
    const bool on = audio->getMusicCanPlay();
    audio->setMusicCanPlay(!on);
    // Sound takes the new music value instead of flipping its own, so the two end up equal even if
    // they differed: music on with sound off becomes both off.
    audio->setSoundCanPlay(!on);
    refresh();
}
