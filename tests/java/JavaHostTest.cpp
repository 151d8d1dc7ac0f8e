/*
 * Tests the bridge between the game and a Java host in both directions, using a Java VM inside the
 * test process. Outgoing calls pass through CPlatformDelegate or CJavaHelper into Java, which
 * records them for takeCalls to return and clear. Reports from Java threads are queued and take
 * effect on the main thread as the Director's loop runs, so tests call advance before expecting
 * them. Further tests cover hosts with missing or throwing methods, threads unknown to the VM, and
 * the release of references. A Java exception must not stay pending after a call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "JavaTestVm.h"
#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/host/CJavaHelper.h"
#include "game/host/CPlatformDelegate.h"
#include "java/JavaHost.h"
#include "support/TempFolder.h"

namespace {

using tftest::JavaTestVm;

// A headless Director with a running scene and a fresh store, and the game loaded by the test
// process's Java VM.
class JavaHostTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.05f;

    void SetUp() override {
        JavaTestVm::loadGame();
        JavaTestVm::takeCalls();
        // The old path is saved before it is replaced. The store is destroyed first so that the
        // next getInstance opens in the temporary folder instead of keeping values already loaded.
        m_savedWritable = tf::FileUtils::getInstance()->getWritablePath();
        tf::UserDefault::destroyInstance();
        tf::FileUtils::getInstance()->setWritablePath(m_store.path());
        tf::Director::getInstance()->setFixedDeltaTime(kFrame);
        tf::Director::getInstance()->runWithScene(tf::Scene::create());
        // One pass makes the new scene the running one before a test begins.
        tf::Director::getInstance()->mainLoop();
    }
    void TearDown() override {
        EXPECT_EQ(JavaTestVm::takeJniWarnings(), "");
        // The callbacks capture local variables of the test body, which are gone by now, so they
        // must not be left to fire later.
        CPlatformDelegate::setFullAdClosedCallback(nullptr);
        CPlatformDelegate::setBannerShowCallback(nullptr);
        tf::Director::destroyInstance();
        // The store goes before the path is put back, so it cannot carry the test's values into
        // the real folder.
        tf::UserDefault::destroyInstance();
        tf::FileUtils::getInstance()->setWritablePath(m_savedWritable);
    }

    static void advance(float seconds) {
        // The quotient is rounded because neither 0.05 nor most of the times are exact as floats;
        // cutting off the fraction could drop a frame when 0.15 / 0.05 comes out just below 3.
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i)
            tf::Director::getInstance()->mainLoop();
    }
    // JNI permits very few calls while an exception is pending, so one left behind would break the
    // next operation.
    static bool exceptionPending() { return JavaTestVm::env()->ExceptionCheck(); }

  private:
    tftest::TempFolder m_store;
    std::string m_savedWritable;
};

TEST_F(JavaHostTest, EveryOperationReachesJavaWithItsArgumentsAndBringsBackTheAnswer) {
    tf::UserDefault::getInstance()->setBoolForKey("EnableShake", true);
    tftest::TempFolder pictures;
    const std::string shot = pictures.write("shot.png", "picture bytes");
    // One row is one operation. The answer stays empty for operations that return nothing, which
    // lets both kinds share a table.
    struct Case {
        std::function<std::optional<bool>()> call;
        // A number in parentheses after a text is its length in characters as Java counted them.
        // The event name gives 18, with the piano sign as one; counting 16-bit units would give
        // 19, and UTF-8 bytes more still.
        std::string recorded;
        std::optional<bool> answer;
    };
    // Wraps an operation without a result so that it yields an empty optional.
    const auto none = [](const std::function<void()>& call) {
        return [call] { return call(), std::optional<bool>(); };
    };
    // The order of the rows matters: the ad rows build on the state left by the rows before them.
    const Case cases[] = {
        {none([] { CPlatformDelegate::setBannerIsAtTop(true); }), "setBannerIsTop true", {}},
        {none([] { CPlatformDelegate::setBannerVisible(false); }), "setBannerVisible false", {}},
        // No ad until one is asked for; ready once loaded, gone once shown.
        {CPlatformDelegate::isFullAdFinished, "isFullAdFinished", false},
        {none(CPlatformDelegate::doRequestFullAd), "doRequestFullAd", {}},
        {CPlatformDelegate::isFullAdFinished, "isFullAdFinished", true},
        {none(CPlatformDelegate::doShowInterstitialAd), "doShowFullAd true", {}},
        {CPlatformDelegate::isFullAdFinished, "isFullAdFinished", false},
        {none(CPlatformDelegate::doRate), "doRate", {}},
        // Letters beyond ASCII, and one beyond the 16-bit range that Java holds as two halves.
        {none([] { CPlatformDelegate::doEventByName("Canción ñandú 中文 🎹"); }),
         "doEventByName \"Canción ñandú 中文 🎹\"(18)",
         {}},
        {none([] { CPlatformDelegate::onVibrate(250); }), "vibrate 250", {}},
        {none([] { CPlatformDelegate::doShake(40); }), "doShake 40", {}},
        {none(CPlatformDelegate::doSendEmail), "doSendEmail", {}},
        {none([] { CPlatformDelegate::openWebUrl("https://example.org/ü?q=a b"); }),
         "openWebUrl \"https://example.org/ü?q=a b\"(27)",
         {}},
        {none([] { CPlatformDelegate::doOpenStoreUrl("cn.velmarin.tiles"); }),
         "doOpenStoreUrl \"cn.velmarin.tiles\"(17)",
         {}},
        {[&] { return CPlatformDelegate::doCopyPictureToPhoto(shot, "shot.png", true); },
         "copyToPhoto \"" + shot + "\"(" + std::to_string(shot.size()) + ") \"shot.png\"(8)", true},
        {[&] { return CPlatformDelegate::doCopyPictureToPhoto(shot + ".gone", "x.png", false); },
         "copyToPhoto \"" + shot + ".gone\"(" + std::to_string(shot.size() + 5) + ") \"x.png\"(5)",
         false},
        {none([] {
             // Goes straight through the helper, to a second Java class that the delegate calls
             // above do not use.
             CSingleton<CJavaHelper>::getInstance()->callStaticVoidString(
                 CJavaHelper::kSoundNotePlayer, "playSound", "music/C4.mp3");
         }),
         "playSound \"music/C4.mp3\"",
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.answer) << c.recorded;
        EXPECT_FALSE(exceptionPending()) << c.recorded;
        // Reading the record also clears it, so an extra or missing call shows up in the very row
        // that caused it.
        EXPECT_EQ(JavaTestVm::takeCalls(), c.recorded);
    }
    // The answers are checked against the disk too: the copied picture exists, and the missing
    // source left nothing behind.
    EXPECT_TRUE(std::filesystem::exists(JavaTestVm::photoFolder() + "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(JavaTestVm::photoFolder() + "x.png"));
}

TEST_F(JavaHostTest, AHostWithoutSomeMethodsOrWhoseMethodsThrowIsSkippedAndLoggedOnce) {
    JNIEnv* env = JavaTestVm::env();
    ASSERT_TRUE(env);
    jclass library = env->FindClass(CJavaHelper::kFunctionLibrary);
    ASSERT_TRUE(library);
    // Asks Java for a class loader over a second set of host classes, which have the same names
    // but lack some methods or throw in others.
    jmethodID loaderOf =
        env->GetStaticMethodID(library, "loaderOf", "(Ljava/lang/String;)Ljava/lang/ClassLoader;");
    ASSERT_TRUE(loaderOf);
    jstring path = env->NewStringUTF(TILEFALL_JAVA_PARTIAL_HOST);
    jobject loader = env->CallStaticObjectMethod(library, loaderOf, path);
    ASSERT_FALSE(exceptionPending());
    ASSERT_TRUE(loader);
    CJavaHelper* java = CSingleton<CJavaHelper>::getInstance();
    tf::java::JavaHost partial(JavaTestVm::vm(), loader);
    // The helper now points at an object on this stack frame, so it has to be detached before the
    // test returns.
    java->setBackend(&partial);
    // The local references go while the partial host is still to be used, so JavaHost must not
    // depend on them staying valid.
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(library);

    ::testing::internal::CaptureStderr();
    // Two rounds are needed to tell a message logged once from one logged on each call.
    for (int round = 0; round < 2; ++round) {
        // Declared with an int, not a boolean: not the method the game calls.
        CPlatformDelegate::setBannerIsAtTop(true);
        // A method that throws brings back no answer, and the delegate turns that into false.
        EXPECT_FALSE(CPlatformDelegate::isFullAdFinished());
        CPlatformDelegate::doRate();
        EXPECT_FALSE(CPlatformDelegate::doCopyPictureToPhoto("a.png", "b.png", false));
        java->callStaticVoidString(CJavaHelper::kSoundNotePlayer, "playSound", "music/C4.mp3");
        // A working call after the failing ones shows that the host stays usable.
        CPlatformDelegate::doEventByName("still heard");
        EXPECT_FALSE(exceptionPending());
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Counts how often a text occurs in the log.
    const auto lines = [&log](const std::string& part) {
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
        return n;
    };
    // A failed lookup is remembered: two calls to the same missing method leave a single line.
    for (const char* missing :
         {"cn/velmarin/toolkit/FunctionLibrary.setBannerIsTop (Z)V",
          "cn/velmarin/toolkit/FunctionLibrary.copyToPhoto (Ljava/lang/String;Ljava/lang/String;)Z",
          "SoundNotePlayer.playSound (Ljava/lang/String;)V"}) {
        EXPECT_EQ(lines(std::string("no such host method: ") + missing), 1u) << missing << "\n"
                                                                             << log;
    }
    // A method that exists but throws is called again in the next round, so its exception appears
    // twice.
    EXPECT_EQ(lines("doRate ()V threw java.lang.IllegalStateException: no store on this device"),
              2u)
        << log;
    EXPECT_EQ(lines("isFullAdFinished ()Z threw java.lang.UnsupportedOperationException: no ads"),
              2u)
        << log;
    // The partial host's classes keep their own record, so it is read through the same backend. It
    // holds one event per round and nothing from the calls that failed.
    EXPECT_EQ(std::get<std::string>(java->callStatic(CJavaHelper::kFunctionLibrary, "takeCalls",
                                                     "()Ljava/lang/String;", {})),
              "doEventByName still heard\ndoEventByName still heard");
    java->setBackend(nullptr);
}

TEST_F(JavaHostTest, ReportsFromAJavaThreadRunOnTheMainThreadAtTheirDelaysOnce) {
    tf::RefPtr<tf::Node> observer = tf::Node::create();
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    // Notes the thread along with the event, so that the end of the test can check where the
    // callbacks ran.
    auto hear = [&](const std::string& what) {
        heard.push_back(what);
        threads.push_back(std::this_thread::get_id());
    };
    tf::NotificationCenter::getInstance()->addObserver(
        observer, [&](tf::Ref*) { hear("BannerShow"); }, "BannerShow");
    CPlatformDelegate::setBannerShowCallback([&] { hear("banner"); });
    CPlatformDelegate::setFullAdClosedCallback([&] { hear("ad closed"); });
    // Makes "show" the last request, which the final check relies on; the call it records is then
    // thrown away.
    CPlatformDelegate::setBannerVisible(true);
    JavaTestVm::takeCalls();

    JavaTestVm::callLibrary("reportFromThread", "()V");
    EXPECT_FALSE(exceptionPending());
    // The banner state changes as soon as the report is in, while the callbacks wait for their
    // delays.
    EXPECT_TRUE(CPlatformDelegate::getIsBannerShow());
    EXPECT_TRUE(heard.empty());
    // The checks bracket the delays: the closed ad is heard after 0.2 and by 0.3 seconds, the
    // banner after 0.45 and by 0.55. The notification comes before the callback.
    advance(0.2f);
    EXPECT_TRUE(heard.empty());
    advance(0.1f);
    EXPECT_EQ(heard, std::vector<std::string>{"ad closed"});
    advance(0.15f);
    EXPECT_EQ(heard.size(), 1u);
    advance(0.1f);
    EXPECT_EQ(heard, (std::vector<std::string>{"ad closed", "BannerShow", "banner"}));
    // Two more seconds without a fourth entry show that the reports do not repeat.
    advance(2.f);
    EXPECT_EQ(heard.size(), 3u);
    for (std::thread::id ranOn : threads) EXPECT_EQ(ranOn, std::this_thread::get_id());
    // The last request was to show it: the game leaves the banner be.
    EXPECT_EQ(JavaTestVm::takeCalls(), "");
    // The notification centre is shared and its lambda refers to local variables, so the observer
    // must be removed before they go out of scope.
    tf::NotificationCenter::getInstance()->removeAllObservers(observer);
}

TEST_F(JavaHostTest, ASongImportEndsOnTheMainThreadWithTheHostsWords) {
    std::vector<std::string> ended;
    std::vector<std::thread::id> threads;
    // Receives the host's words about how the import ended; both imports use it, so the list also
    // shows their order.
    const auto done = [&](const std::string& error) {
        ended.push_back(error);
        threads.push_back(std::this_thread::get_id());
    };
    CPlatformDelegate::importSong("tune.mid", done);
    EXPECT_FALSE(exceptionPending());
    EXPECT_TRUE(ended.empty()) << "reported on a thread of the host's, heard on the next frame";
    // A single frame is enough, as this report has no delay of its own.
    advance(kFrame);
    CPlatformDelegate::importSong("lied für dich.txt", done);
    advance(kFrame);
    EXPECT_EQ(ended, (std::vector<std::string>{"", "no MIDI file: lied für dich.txt"}));
    for (std::thread::id ranOn : threads) EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(JavaTestVm::takeCalls(),
              "importSong \"tune.mid\"(8)\nimportSong \"lied für dich.txt\"(17)");
}

TEST_F(JavaHostTest, AThreadTheVmNeverSawIsAttachedForItsCallsAndLeavesWhenItEnds) {
    // The newline makes the search match the end of a name, so a longer name that begins the same
    // way does not count.
    const std::string thread = std::string(tf::java::JavaHost::kThreadName) + "\n";
    const auto threadNames = [] {
        return std::get<std::string>(
            JavaTestVm::callLibrary("threadNames", "()Ljava/lang/String;"));
    };
    EXPECT_EQ(threadNames().find(thread), std::string::npos);
    std::string namesDuring;
    std::thread game([&] {
        CPlatformDelegate::doEventByName("from the game's thread");
        // Read on the new thread itself, right after its call, while it is still attached to the
        // VM.
        namesDuring = threadNames();
    });
    // Joining makes namesDuring readable here and guarantees that the thread has ended, and with
    // it its attachment, before the names are read again.
    game.join();
    EXPECT_NE(namesDuring.find(thread), std::string::npos) << namesDuring;
    EXPECT_EQ(threadNames().find(thread), std::string::npos);
    EXPECT_EQ(JavaTestVm::takeCalls(), "doEventByName \"from the game's thread\"(22)");
}

// Every string a call makes, and the answer it brings back, is let go of with the call: the VM's
// small heap would not hold them otherwise.
TEST_F(JavaHostTest, ManyCallsWithLargeTextsKeepNoReferences) {
    // 384 calls with 131072 characters each come to 48 MiB even at one byte per character, not
    // counting the recorded lines that come back.
    const std::string name(128 * 1024, 'n');
    const std::string recorded =
        "doEventByName \"" + name + "\"(" + std::to_string(name.size()) + ")";
    for (int i = 0; i < 384; ++i) {
        CPlatformDelegate::doEventByName(name);
        // Compared whole but not printed: an eighth of a megabyte each.
        ASSERT_TRUE(JavaTestVm::takeCalls() == recorded) << "call " << i;
    }
    EXPECT_FALSE(exceptionPending());
}

}  // namespace
