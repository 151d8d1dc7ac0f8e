/*
 * Sets up the UI settings from the files and window found at first use, and keeps the effects
 * switch in the user defaults.
 */
#include "game/ui/zokUiGlobalData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {
constexpr const char* kEnableMusicEffKey = "enableMusicEff";
constexpr const char* kTrueTypeFont = "fonts/jianti.ttf";
constexpr const char* kSystemFont = "DengXian";
}  // namespace

zokUiGlobalData* zokUiGlobalData::getInstance() {
    static zokUiGlobalData* instance = new zokUiGlobalData();
    return instance;
}

zokUiGlobalData::zokUiGlobalData() {
    m_labelFontName =
        tf::FileUtils::getInstance()->isFileExist(kTrueTypeFont) ? kTrueTypeFont : kSystemFont;
    // Reads the window once; later changes of its size do not reach these members.
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_designSize = win;
    m_windowSize = win;
    if (win.width > 0.f) {
        // The ratio is cut to whole percent first: 640 x 1136 gives 177 and an offset of 0, 768 x
        // 1024 gives 133 and 44 * 0.4 = 17.6.
        m_layoutOffset = (177 - static_cast<int>(win.height / win.width * 100.f)) * 0.4f;
    }
}

bool zokUiGlobalData::getEnableMusicEff() const {
    return tf::UserDefault::getInstance()->getBoolForKey(kEnableMusicEffKey, true);
}

void zokUiGlobalData::setEnableMusicEff(bool enable) {
    tf::UserDefault::getInstance()->setBoolForKey(kEnableMusicEffKey, enable);
    tf::AudioEngine::getInstance()->setEffectsVolume(enable ? 1.f : 0.f);
}
