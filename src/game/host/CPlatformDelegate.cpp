/*
 * Passes the game's requests to the host and brings the host's reports back to the main thread.
 * Banner and ad reports store an atomic flag at once, then queue a function for the main thread,
 * which adds a scheduler delay before _onBannerShow or _onFullAdClosed runs. The stored callbacks
 * and m_bannerHideRequested are not atomic, so they belong to the main thread.
 */
#include "game/host/CPlatformDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "game/host/CAndroidIosDelegate.h"

namespace {

CAndroidIosDelegate* host() {
    return CSingleton<CAndroidIosDelegate>::getInstance();
}

// The host's reports wait this long on the main thread before the game reacts, so that the
// host's own view has settled.
constexpr float kBannerShowDelay = 0.5f;
constexpr float kAdClosedDelay = 0.25f;

}  // namespace

CPlatformDelegate* CPlatformDelegate::instance() {
    // Allocated once and not deleted, so a host report arriving late in shutdown still finds it.
    static CPlatformDelegate* delegate = new CPlatformDelegate();
    return delegate;
}

void CPlatformDelegate::setBannerIsAtTop(bool top) {
    host()->setBannerIsTop(top);
}

void CPlatformDelegate::setBannerVisible(bool visible) {
    // Remembered for _onBannerShow: if a hide is requested while a banner is still on its way, the
    // report that follows leads to a second hide.
    instance()->m_bannerHideRequested = !visible;
    host()->setBannerVisible(visible);
}

void CPlatformDelegate::doRequestFullAd() {
    host()->doRequestFullAd();
}

bool CPlatformDelegate::isFullAdFinished() {
    return host()->isFullAdFinished();
}

void CPlatformDelegate::doShowInterstitialAd() {
    // Cleared before the ad starts, so that the answer of an earlier ad is not taken for this
    // one's.
    instance()->m_isClickCloseFinish = false;
    host()->doShowFullAd(true);
}

void CPlatformDelegate::doRate() {
    host()->doRate();
}

void CPlatformDelegate::doEventByName(const std::string& name) {
    host()->doEventByName(name);
}

void CPlatformDelegate::onVibrate(int milliseconds) {
    host()->vibrate(milliseconds);
}

void CPlatformDelegate::doShake(int milliseconds) {
    if (tf::UserDefault::getInstance()->getBoolForKey("EnableShake", false)) {
        host()->doShake(milliseconds);
    }
}

void CPlatformDelegate::doSendEmail() {
    host()->doSendEmail();
}

void CPlatformDelegate::openWebUrl(const std::string& url) {
    host()->openWebUrl(url);
}

void CPlatformDelegate::doOpenStoreUrl(const std::string& id) {
    host()->doOpenStoreUrl(id);
}

bool CPlatformDelegate::doCopyPictureToPhoto(const std::string& path, const std::string& name,
                                             bool) {
    return host()->copyToPhoto(path, name);
}

void CPlatformDelegate::importSong(const std::string& path,
                                   std::function<void(const std::string&)> done) {
    CPlatformDelegate* self = instance();
    // A stored callback doubles as the busy mark. The refusal is queued rather than called
    // directly, and leaves the running import's callback alone.
    if (self->m_songImportedCallback) {
        tf::Director::getInstance()->performFunctionInMainThread(
            [done] { done("a song is being imported already"); });
        return;
    }
    // Stored before the host is asked, so that a report finds it. A refusal by the host takes the
    // same way as a report, which also clears the busy mark.
    self->m_songImportedCallback = std::move(done);
    if (!host()->importSong(path)) onSongImported("songs cannot be imported here");
}

void CPlatformDelegate::onSongImported(const std::string& error) {
    // error is copied into the lambda, as the reference may be gone by the time the main thread
    // runs it.
    tf::Director::getInstance()->performFunctionInMainThread([error] {
        std::function<void(const std::string&)> done;
        // Emptied before the call, so that done may start the next import; a second report finds
        // nothing to run.
        std::swap(done, instance()->m_songImportedCallback);
        if (done) done(error);
    });
}

bool CPlatformDelegate::removeSong(const std::string& id) {
    return host()->removeSong(id);
}

void CPlatformDelegate::setFullAdClosedCallback(std::function<void()> callback) {
    instance()->m_fullAdClosedCallback = std::move(callback);
}

void CPlatformDelegate::setBannerShowCallback(std::function<void()> callback) {
    instance()->m_bannerShowCallback = std::move(callback);
}

void CPlatformDelegate::onBannerShow() {
    instance()->m_isBannerShow = true;
    // The scheduler is reached from the queued function, not from the reporting thread.
    tf::Director::getInstance()->performFunctionInMainThread([] {
        CPlatformDelegate* self = instance();
        tf::Director::getInstance()->getScheduler()->scheduleOnce(
            [self](float) { self->_onBannerShow(); }, self, kBannerShowDelay, "onBannerShow");
    });
}

void CPlatformDelegate::onInterstitialClosed() {
    handOverAdClosed(false);
}

void CPlatformDelegate::onFullAdClickClose() {
    handOverAdClosed(true);
}

void CPlatformDelegate::handOverAdClosed(bool clickClose) {
    instance()->m_isClickCloseFinish = clickClose;
    tf::Director::getInstance()->performFunctionInMainThread([] {
        CPlatformDelegate* self = instance();
        tf::Director::getInstance()->getScheduler()->scheduleOnce(
            [self](float) { self->_onFullAdClosed(); }, self, kAdClosedDelay, "onFullAdClosed");
    });
}

bool CPlatformDelegate::getIsBannerShow() {
    // Set by the first banner report; hiding a banner does not clear it.
    return instance()->m_isBannerShow;
}

bool CPlatformDelegate::getIsClickCloseFinish() {
    return instance()->m_isClickCloseFinish;
}

void CPlatformDelegate::_onBannerShow() {
    tf::NotificationCenter::getInstance()->postNotification("BannerShow");
    tf::NotificationCenter::getInstance()->postNotification("BannerShow2");
    // The posts go out first, and the callback below runs even if the banner is hidden again here.
    if (m_bannerHideRequested) host()->setBannerVisible(false);
    if (m_bannerShowCallback) {
        // A copy: the callback may set another one.
        std::function<void()> callback = m_bannerShowCallback;
        callback();
    }
}

void CPlatformDelegate::_onFullAdClosed() {
    // One-shot: cleared before it runs, so that a callback registering the next one keeps it.
    std::function<void()> callback = std::move(m_fullAdClosedCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_fullAdClosedCallback = nullptr;
    if (callback) callback();
}
