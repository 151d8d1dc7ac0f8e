/*
 * Holds the game back with a touch-blocking dialog, then runs a continuation after an ad has
 * closed or a short pause has passed. showFull and onPopScene store the continuation and set up
 * what ends the wait; afterCallAdsCanceld and onPopSceneCallback unblock the screen, clear what is
 * pending and then run it. A new showFull replaces the continuation of one still waiting.
 */
#include "game/host/FullAdsHandler.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullTouchDialog.h"

namespace {

constexpr float kPause = 0.1f;
constexpr int kDialogOrder = 10000;
const char* const kDialogName = "dialog_banLayer";
const char* const kAdsCanceledKey = "FullAdsHandler.afterCallAdsCanceld";
const char* const kPopSceneKey = "FullAdsHandler.onPopSceneCallback";

tf::Scheduler* scheduler() {
    return tf::Director::getInstance()->getScheduler();
}

}  // namespace

FullAdsHandler* FullAdsHandler::getInstance() {
    static FullAdsHandler* handler = new FullAdsHandler();
    return handler;
}

void FullAdsHandler::showFull(std::function<void()> continuation, bool skipAd) {
    if (FullTouchDialog* dialog = addBlockingDialog()) {
        // Ends the wait should the ad's closing not be reported. Without a dialog there is no such
        // limit, but the wait goes ahead.
        dialog->setTimeoutCallback([this](FullTouchDialog*) { afterCallAdsCanceld(); });
    }
    m_fullCancelCallback = std::move(continuation);
    if (skipAd || !CPlatformDelegate::isFullAdFinished()) {
        // Without an ad the continuation still waits 0.1 s, so it does not run inside showFull.
        scheduler()->scheduleOnce([this](float) { afterCallAdsCanceld(); }, this, kPause,
                                  kAdsCanceledKey);
    } else {
        showAvailableFull();
    }
}

void FullAdsHandler::showAvailableFull() {
    // Registered before the ad is asked for, so a quick report finds it.
    CPlatformDelegate::setFullAdClosedCallback([this] { afterCallAdsCanceld(); });
    CPlatformDelegate::doShowInterstitialAd();
}

void FullAdsHandler::afterCallAdsCanceld() {
    // Must come before the continuation: that may change the running scene, and the dialog is
    // looked up in the running scene.
    removeBlockingDialog();
    // Taken out before it runs: the continuation may well start the next wait.
    std::function<void()> continuation = std::move(m_fullCancelCallback);
    cleanFullCallbacks();
    if (continuation) continuation();
}

void FullAdsHandler::onPopScene(std::function<void()> continuation) {
    if (FullTouchDialog* dialog = addBlockingDialog()) {
        // Should the pause be dropped (cleanFullCallbacks), the screen still comes free.
        dialog->setTimeoutCallback([](FullTouchDialog* self) { self->removeFromParent(); });
    }
    m_popSceneCallback = std::move(continuation);
    scheduler()->scheduleOnce([this](float) { onPopSceneCallback(); }, this, kPause, kPopSceneKey);
}

void FullAdsHandler::onPopSceneCallback() {
    removeBlockingDialog();
    std::function<void()> continuation = std::move(m_popSceneCallback);
    cleanFullCallbacks();
    if (continuation) continuation();
}

// Drops both kinds of wait, so finishing one also discards a pending continuation of the other.
// The two routines that end a wait move their own continuation out first, or it would be lost
// here.
void FullAdsHandler::cleanFullCallbacks() {
    // A host report that comes after the wait has ended finds nothing to run.
    CPlatformDelegate::setFullAdClosedCallback(nullptr);
    m_fullCancelCallback = nullptr;
    m_popSceneCallback = nullptr;
    scheduler()->unschedule(kAdsCanceledKey, this);
    scheduler()->unschedule(kPopSceneKey, this);
}

void FullAdsHandler::setFullCancelCallback(std::function<void()> callback) {
    m_fullCancelCallback = std::move(callback);
}

void FullAdsHandler::setOnPopSceneCallback(std::function<void()> callback) {
    m_popSceneCallback = std::move(callback);
}

FullTouchDialog* FullAdsHandler::addBlockingDialog() {
    tf::Scene* scene = tf::Director::getInstance()->getRunningScene();
    if (!scene) {
        tf::log("ads: no running scene to block touches on");
        return nullptr;
    }
    FullTouchDialog* dialog = FullTouchDialog::create();
    if (!dialog) return nullptr;
    // The name is how removeBlockingDialog finds it again, so no pointer to the dialog is kept.
    scene->addChild(dialog, kDialogOrder, kDialogName);
    return dialog;
}

void FullAdsHandler::removeBlockingDialog() {
    tf::Scene* scene = tf::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // A wait that replaced another one leaves two dialogs; the screen must not stay blocked.
    while (scene->getChildByName(kDialogName)) scene->removeChildByName(kDialogName);
}
