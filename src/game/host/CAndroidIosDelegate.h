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
    // Starts making a player's own song file a song of the game; the host reports the end
    // through onSongImported. False when the host has no song import.
    bool importSong(const std::string& path);
    // Removes a song the player imported; false when there was none or it could not be removed.
    bool removeSong(const std::string& id);

    static constexpr const char* kImportSong = "importSong";
    static constexpr const char* kRemoveSong = "removeSong";
    static constexpr const char* kStringToBool = "(Ljava/lang/String;)Z";

  private:
    friend class CSingleton<CAndroidIosDelegate>;
    CAndroidIosDelegate() = default;
};
