#pragma once

#include <atomic>
#include <functional>
#include <string>

// The game's only way to the host application (ads, rating, vibration, analytics, links).
// Outgoing calls come from the main thread; the host's two reports may arrive on any thread
// and only hand a timed step to the main thread.
class CPlatformDelegate {
  public:
    static void setBannerIsAtTop(bool top);
    // The last value asked for is kept: a banner the host shows after a request to hide it is
    // hidden again.
    static void setBannerVisible(bool visible);
    static void doRequestFullAd();
    // True when the host has a full-screen ad ready.
    static bool isFullAdFinished();
    static void doShowInterstitialAd();
    static void doRate();
    static void doEventByName(const std::string& name);
    static void onVibrate(int milliseconds);
    // Only while the stored "EnableShake" is on.
    static void doShake(int milliseconds);
    static void doSendEmail();
    static void openWebUrl(const std::string& url);
    static void doOpenStoreUrl(const std::string& id);
    // True when the picture was saved. The host takes the path and the name only; `flag` is
    // the caller's and is not passed on.
    static bool doCopyPictureToPhoto(const std::string& path, const std::string& name, bool flag);

    // Imports a song file of the player's (a MIDI file) into the song list while the game goes
    // on; `done` runs on the main thread when it ended, with an empty text when it worked,
    // else what went wrong in words for the player. One import runs at a time: another one
    // asked for meanwhile ends at once with a message.
    static void importSong(const std::string& path, std::function<void(const std::string&)> done);
    // Host report: the import ended; any thread.
    static void onSongImported(const std::string& error);
    // True when the player's song is gone from the song list.
    static bool removeSong(const std::string& id);
    // Run once on the main thread, 0.25 s after the host reports a full-screen ad closed.
    static void setFullAdClosedCallback(std::function<void()> callback);
    // Run on the main thread each time a banner was shown, after the "BannerShow" posts.
    static void setBannerShowCallback(std::function<void()> callback);

    // Host reports; any thread.
    static void onBannerShow();
    static void onInterstitialClosed();
    // As onInterstitialClosed, for an ad closed by its close button.
    static void onFullAdClickClose();

    static bool getIsBannerShow();
    static bool getIsClickCloseFinish();

  private:
    static CPlatformDelegate* instance();
    static void handOverAdClosed(bool clickClose);

    void _onBannerShow();
    void _onFullAdClosed();

    std::atomic<bool> m_isBannerShow{false};
    std::atomic<bool> m_isClickCloseFinish{false};
    bool m_bannerHideRequested = false;
    std::function<void()> m_fullAdClosedCallback;
    std::function<void()> m_bannerShowCallback;
    std::function<void(const std::string&)> m_songImportedCallback;
};
