/*
 * Checks both directions of the bridge between the game and its host. Outgoing calls pass through
 * CJavaHelper to methods registered by class, name and signature, and HostTest records them in
 * calls as one string each. Incoming reports may come from another thread; they set their flags at
 * once but run callbacks later, on the thread that drives the frames. Tests therefore join the
 * reporting thread first and then advance simulated time.
 */
#include <functional>
#include <thread>

#include "HostTest.h"
#include "engine/core/RefPtr.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/storage/UserDefault.h"
#include "game/host/CPlatformDelegate.h"
#include "support/TempFolder.h"

namespace {

using CPlatformDelegateTest = HostTest;

TEST_F(CPlatformDelegateTest, EveryOperationReachesItsHostMethod) {
    // The expected string is the host method's name, its JNI signature and its arguments,
    // separated by spaces. In a signature such as (Z)V, Z is a boolean argument and V means that
    // nothing is returned.
    struct Case {
        std::function<void()> call;
        std::string expected;
    };
    // Several host names differ from the game's: setBannerIsAtTop reaches setBannerIsTop,
    // onVibrate reaches vibrate, and doShowInterstitialAd reaches doShowFullAd with true. The last
    // argument of doCopyPictureToPhoto is not passed on.
    const Case cases[] = {
        {[] { CPlatformDelegate::setBannerIsAtTop(false); }, "setBannerIsTop (Z)V false"},
        {[] { CPlatformDelegate::setBannerVisible(true); }, "setBannerVisible (Z)V true"},
        {[] { CPlatformDelegate::doRequestFullAd(); }, "doRequestFullAd ()V"},
        {[] { CPlatformDelegate::isFullAdFinished(); }, "isFullAdFinished ()Z"},
        {[] { CPlatformDelegate::doShowInterstitialAd(); }, "doShowFullAd (Z)V true"},
        {[] { CPlatformDelegate::doRate(); }, "doRate ()V"},
        {[] { CPlatformDelegate::doEventByName("H-2048"); },
         "doEventByName (Ljava/lang/String;)V H-2048"},
        {[] { CPlatformDelegate::onVibrate(500); }, "vibrate (I)V 500"},
        {[] { CPlatformDelegate::doSendEmail(); }, "doSendEmail ()V"},
        {[] { CPlatformDelegate::openWebUrl("https://a.b/c d"); },
         "openWebUrl (Ljava/lang/String;)V https://a.b/c d"},
        {[] { CPlatformDelegate::doOpenStoreUrl("app.id"); },
         "doOpenStoreUrl (Ljava/lang/String;)V app.id"},
        {[] { CPlatformDelegate::doCopyPictureToPhoto("/tmp/p.png", "shot.png", true); },
         "copyToPhoto (Ljava/lang/String;Ljava/lang/String;)Z /tmp/p.png shot.png"},
        {[] {
             // The sound call names another host class, kSoundNotePlayer, and goes through the
             // helper directly. The recorded string does not include the class.
             CSingleton<CJavaHelper>::getInstance()->callStaticVoidString(
                 CJavaHelper::kSoundNotePlayer, "playSound", "music/c4.mp3");
         },
         "playSound (Ljava/lang/String;)V music/c4.mp3"},
    };
    for (const Case& c : cases) {
        // Clearing before each call and comparing the whole list also proves that one operation
        // makes exactly one host call.
        calls.clear();
        c.call();
        EXPECT_EQ(calls, std::vector<std::string>{c.expected});
    }
}

TEST_F(CPlatformDelegateTest, AnswersComeBackAndMissingMethodsYieldDefaults) {
    adReady = true;
    photoSaved = true;
    EXPECT_TRUE(CPlatformDelegate::isFullAdFinished());
    EXPECT_TRUE(CPlatformDelegate::doCopyPictureToPhoto("a", "b", false));
    photoSaved = false;
    EXPECT_FALSE(CPlatformDelegate::doCopyPictureToPhoto("a", "b", false));

    HostRegistry* registry = HostRegistry::getInstance();
    CJavaHelper* java = CSingleton<CJavaHelper>::getInstance();
    const std::string lib = CJavaHelper::kFunctionLibrary;
    // Registered with another signature: not the method the game asks for.
    registry->add(lib, "isFullAdFinished", "()I", [](const HostArgs&) { return HostValue(1); });
    // Answers with the wrong type.
    registry->add(lib, "copyToPhoto", "(Ljava/lang/String;Ljava/lang/String;)Z",
                  [](const HostArgs&) { return HostValue(std::string("yes")); });
    EXPECT_FALSE(CPlatformDelegate::isFullAdFinished());
    EXPECT_FALSE(CPlatformDelegate::doCopyPictureToPhoto("a", "b", false));

    registry->clear();
    calls.clear();
    // With nothing registered, the return type in the signature picks the default: false for Z, 0
    // for I, an empty string for a String, and false for V. An event without a receiver simply
    // returns.
    EXPECT_FALSE(CPlatformDelegate::isFullAdFinished());
    CPlatformDelegate::doEventByName("nobody hears this");
    EXPECT_EQ(java->callStatic(lib, "getCount", "()I", {}), HostValue(0));
    EXPECT_EQ(java->callStatic(lib, "getName", "(I)Ljava/lang/String;", {3}),
              HostValue(std::string()));
    EXPECT_EQ(java->callStatic("SoundNotePlayer", "playSound", "(Ljava/lang/String;)V",
                               {std::string("x")}),
              HostValue(false));
    EXPECT_TRUE(calls.empty());
}

TEST_F(CPlatformDelegateTest, ShakesOnlyWhenTheStoredSwitchIsOn) {
    tftest::TempFolder folder;
    const std::string savedWritable = tf::FileUtils::getInstance()->getWritablePath();
    // Destroying the store before changing the folder makes the next access open a new one there,
    // where EnableShake has never been set. That is why the first doShake must stay silent.
    tf::UserDefault::destroyInstance();
    tf::FileUtils::getInstance()->setWritablePath(folder.path());

    CPlatformDelegate::doShake(100);
    EXPECT_EQ(countCalls("doShake"), 0u);
    tf::UserDefault::getInstance()->setBoolForKey("EnableShake", true);
    CPlatformDelegate::doShake(100);
    EXPECT_EQ(calls, std::vector<std::string>{"doShake (I)V 100"});

    // The store in the temporary folder is closed before the path goes back, so later tests open
    // theirs in the saved folder.
    tf::UserDefault::destroyInstance();
    tf::FileUtils::getInstance()->setWritablePath(savedWritable);
}

TEST_F(CPlatformDelegateTest, AdClosedReportRunsTheCallbackOnceOnTheMainThreadLater) {
    int runs = 0;
    std::thread::id ranOn;
    CPlatformDelegate::setFullAdClosedCallback([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    });
    CPlatformDelegate::doShowInterstitialAd();
    // Showing an ad clears the flag of a close by the ad's button, so it tells only about the
    // latest ad.
    EXPECT_FALSE(CPlatformDelegate::getIsClickCloseFinish());

    std::thread host([] { CPlatformDelegate::onInterstitialClosed(); });
    // After the join the report has certainly been made, so a count of 0 proves that the callback
    // did not run on the host's thread.
    host.join();
    EXPECT_EQ(runs, 0);
    advance(0.2f);
    EXPECT_EQ(runs, 0);
    // The checks at 0.2 s and 0.35 s enclose the delay between the report and its callback.
    advance(0.15f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // One-shot: a second report finds nothing to run.
    CPlatformDelegate::onInterstitialClosed();
    advance(0.5f);
    EXPECT_EQ(runs, 1);

    // A close by the ad's own button does the same and keeps a flag of it.
    CPlatformDelegate::setFullAdClosedCallback([&] { ++runs; });
    CPlatformDelegate::onFullAdClickClose();
    // The flag is already set before any frame runs, while the callback still waits for its delay.
    EXPECT_TRUE(CPlatformDelegate::getIsClickCloseFinish());
    advance(0.35f);
    EXPECT_EQ(runs, 2);
    CPlatformDelegate::doShowInterstitialAd();
    EXPECT_FALSE(CPlatformDelegate::getIsClickCloseFinish());
}

TEST_F(CPlatformDelegateTest, BannerShownPostsThenKeepsTheLastRequestThenRunsTheAction) {
    // The node is in no scene, so this reference is what keeps it alive while it observes.
    tf::RefPtr<tf::Node> observer = tf::Node::create();
    std::vector<std::string> heard;
    auto* center = tf::NotificationCenter::getInstance();
    for (const char* name : {"BannerShow", "BannerShow2"}) {
        center->addObserver(
            observer, [&heard, name](tf::Ref*) { heard.push_back(name); }, name);
    }
    // Set once before the loop, this callback runs in both cases: unlike the one for a closed ad,
    // it stays after use.
    CPlatformDelegate::setBannerShowCallback([&] { heard.push_back("action"); });

    struct Case {
        bool lastRequest;
        std::vector<std::string> hostCallsAfterShow;
    };
    const Case cases[] = {
        {true, {}},
        {false, {"setBannerVisible (Z)V false"}},
    };
    for (const Case& c : cases) {
        CPlatformDelegate::setBannerVisible(c.lastRequest);
        // setBannerVisible itself reaches the host, so its call is cleared to leave only those
        // caused by the banner's appearance.
        calls.clear();
        heard.clear();
        std::thread host([] { CPlatformDelegate::onBannerShow(); });
        host.join();
        // The flag changes with the report itself, while the notifications and the action wait
        // between 0.4 and 0.6 s.
        EXPECT_TRUE(CPlatformDelegate::getIsBannerShow());
        advance(0.4f);
        EXPECT_TRUE(heard.empty());
        advance(0.2f);
        EXPECT_EQ(heard, (std::vector<std::string>{"BannerShow", "BannerShow2", "action"}));
        EXPECT_EQ(calls, c.hostCallsAfterShow) << "last request " << c.lastRequest;
    }
    // The observers hold a reference to the local list heard and must be gone before it is.
    center->removeAllObservers(observer);
}

}  // namespace
