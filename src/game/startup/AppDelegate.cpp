/*
 * Brings the game up in dependency order, from picture decoding and window through search path and
 * shared singletons to the splash scene, and gives up with false when there is no window or no
 * scene. Going to the background stops the frames and the music; coming back restarts the frames
 * and leaves the music to whoever listens for "resumeMusic".
 */
#include "game/startup/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/catalogue/CModeTable.h"
#include "game/host/CPlatformDelegate.h"
#include "game/rating/CRateButton.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/startup/DataDecode.h"
#include "game/startup/Loading.h"

namespace {

// The build's key: the resource generator encodes the pictures it marks with the same one.
constexpr int kCryptoKey = TILEFALL_CRYPTO_KEY;
constexpr float kDesignWidth = 480.f;
const tf::Size kDesktopFrame{384.f, 680.4f};

}  // namespace

AppDelegate::AppDelegate() {
    tf::Random::seed(getTimeSeed());
}

bool AppDelegate::applicationDidFinishLaunching() {
    tf::FileUtils* files = tf::FileUtils::getInstance();
    // Set before any scene exists, so the first picture of the splash already passes through the
    // decoder.
    files->setDataDecodeFun(zok_DataDecodeFun);
    files->setEnableDataCrypto("png", kCryptoKey);
    files->setEnableDataCrypto("jpg", kCryptoKey);

    tf::Random::seed(getTimeSeed());

    if (!hasView() && !createWindow("My Game", kDesktopFrame)) return false;
    tf::Director* director = tf::Director::getInstance();
    director->setDesignResolutionWidth(kDesignWidth);

    CPlatformDelegate::setBannerIsAtTop(false);

    // Has to precede the singletons below: the music manager reads its song list when made,
    // through the search paths.
    files->addSearchPath(getCurrentLanguage() == tf::LanguageType::SPANISH ? "spanish" : "english");

    CRateButton::onAppRun();
    CSingleton<CMusicManager>::getInstance();
    // Made before any screen, so the result screen finds its modes however a game was started.
    CSingleton<CModeTable>::getInstance();

    tf::Scene* loading = Loading::createScene();
    if (!loading) return false;
    director->runWithScene(loading);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    tf::Director::getInstance()->stopAnimation();
    tf::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    tf::Director::getInstance()->startAnimation();
    // A player who has switched play off must not get music back by returning to the game.
    if (CSingleton<CMusicManager>::getInstance()->getIsEnablePlayMusic())
        tf::NotificationCenter::getInstance()->postNotification("resumeMusic");
}
