#pragma once

#include <functional>

#include "engine/core/Ref.h"

class FullTouchDialog;

// Runs what follows a finished game (or a result-screen button) behind a touch-blocking
// dialog: after a full-screen ad when the host has one ready, else after a short pause.
// Each continuation runs at most once. Main thread only.
class FullAdsHandler : public tf::Ref {
  public:
    // Created on first use and never destroyed.
    static FullAdsHandler* getInstance();

    // Shows an ad if the host has one ready (and `skipAd` is false), then runs the
    // continuation; without an ad the continuation runs 0.1 s later.
    void showFull(std::function<void()> continuation, bool skipAd);
    // A 0.1 s touch-blocking pause, then the continuation.
    void onPopScene(std::function<void()> continuation);
    void showAvailableFull();
    // Ends the ad wait: the dialog goes, the held continuation runs, all is cleared.
    void afterCallAdsCanceld();
    // Drops both continuations and both pending pauses.
    void cleanFullCallbacks();

    const std::function<void()>& getFullCancelCallback() const { return m_fullCancelCallback; }
    void setFullCancelCallback(std::function<void()> callback);
    const std::function<void()>& getOnPopSceneCallback() const { return m_popSceneCallback; }
    void setOnPopSceneCallback(std::function<void()> callback);

  private:
    FullAdsHandler() = default;

    void onPopSceneCallback();
    // Puts a fresh blocking dialog over the running scene; nullptr when there is no scene.
    static FullTouchDialog* addBlockingDialog();
    static void removeBlockingDialog();

    std::function<void()> m_fullCancelCallback;
    std::function<void()> m_popSceneCallback;
};
