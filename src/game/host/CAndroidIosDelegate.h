#pragma once

#include <string>

#include "game/shell/CSingleton.h"

// The host application's methods as the game calls them: each one is a static method of the
// host's function library, reached through CJavaHelper.
class CAndroidIosDelegate {
  public:
    void setBannerIsTop(bool top);
    void setBannerVisible(bool visible);
    void doRequestFullAd();
    bool isFullAdFinished();
    void doShowFullAd(bool show);
    void doRate();
    void doEventByName(const std::string& name);
    void vibrate(int milliseconds);
    void doShake(int milliseconds);
    void doSendEmail();
    void openWebUrl(const std::string& url);
    void doOpenStoreUrl(const std::string& id);
    bool copyToPhoto(const std::string& path, const std::string& name);

  private:
    friend class CSingleton<CAndroidIosDelegate>;
    CAndroidIosDelegate() = default;
};
