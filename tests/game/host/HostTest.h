/*
 * Gives tests a fixture in which each registered host method notes its call in a list and returns
 * a simple answer. SetUp fills the registry before the Director runs its first frame; the code
 * under test then calls through the registry, and the test reads `calls` or uses countCalls. Tests
 * steer two of the answers through `adReady` and `photoSaved`, and move game time with advance.
 * The registry, the callbacks and the Director are reached through static access and outlast a
 * test, so TearDown resets them for the next one.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/host/CJavaHelper.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullAdsHandler.h"
#include "game/host/HostRegistry.h"

// A headless Director with a running scene, and a stand-in host whose function-library
// methods record each call as "method signature args...". isFullAdFinished answers `adReady`
// and copyToPhoto `photoSaved`.
class HostTest : public ::testing::Test {
  protected:
    // Seconds per frame, so 20 frames make one second. The Director steps by this value and
    // advance divides by it, so both must use the same one.
    static constexpr float kFrame = 0.05f;

    void SetUp() override {
        HostRegistry::getInstance()->clear();
        const char* methods[][2] = {
            {"setBannerIsTop", "(Z)V"},
            {"setBannerVisible", "(Z)V"},
            {"doRequestFullAd", "()V"},
            {"isFullAdFinished", "()Z"},
            {"doShowFullAd", "(Z)V"},
            {"doRate", "()V"},
            {"doEventByName", "(Ljava/lang/String;)V"},
            {"vibrate", "(I)V"},
            {"doShake", "(I)V"},
            {"doSendEmail", "()V"},
            {"openWebUrl", "(Ljava/lang/String;)V"},
            {"doOpenStoreUrl", "(Ljava/lang/String;)V"},
            {"copyToPhoto", "(Ljava/lang/String;Ljava/lang/String;)Z"},
        };
        for (const auto& m : methods) record(CJavaHelper::kFunctionLibrary, m[0], m[1]);
        record(CJavaHelper::kSoundNotePlayer, "playSound", "(Ljava/lang/String;)V");

        tf::Director* director = tf::Director::getInstance();
        director->setFixedDeltaTime(kFrame);
        scene = tf::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }

    void TearDown() override {
        // Callbacks a test has set and the recorders in the registry may point into this fixture,
        // so they are dropped before it is destroyed.
        FullAdsHandler::getInstance()->cleanFullCallbacks();
        CPlatformDelegate::setFullAdClosedCallback(nullptr);
        CPlatformDelegate::setBannerShowCallback(nullptr);
        HostRegistry::getInstance()->clear();
        tf::Director::destroyInstance();
    }

    // Runs whole frames until `seconds` have passed.
    static void advance(float seconds) {
        // Rounds to the nearest frame because a float quotient can fall just short of a whole
        // number: 0.15 s is 3 frames even if the division gives 2.9999.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) tf::Director::getInstance()->mainLoop();
    }

    // Calls that are `call` or begin with it and a space ("doShake" counts "doShake (I)V 100").
    size_t countCalls(const std::string& call) const {
        size_t n = 0;
        // The added space makes the match end at a whole word: "doShake (I)V 10" does not count
        // "doShake (I)V 100".
        for (const std::string& c : calls) n += c == call || c.rfind(call + " ", 0) == 0;
        return n;
    }

    tf::Scene* scene = nullptr;
    std::vector<std::string> calls;
    bool adReady = false;
    bool photoSaved = true;

  private:
    void record(const std::string& className, const std::string& method,
                const std::string& signature) {
        HostRegistry::getInstance()->add(className, method, signature,
                                         [this, method, signature](const HostArgs& args) {
                                             std::string call = method + " " + signature;
                                             // get_if gives null unless the argument holds that
                                             // type, so one argument adds at most one text:
                                             // vibrate with 50 becomes "vibrate (I)V 50".
                                             for (const HostValue& arg : args) {
                                                 call += " ";
                                                 if (auto* b = std::get_if<bool>(&arg))
                                                     call += *b ? "true" : "false";
                                                 if (auto* i = std::get_if<int>(&arg))
                                                     call += std::to_string(*i);
                                                 if (auto* s = std::get_if<std::string>(&arg))
                                                     call += *s;
                                             }
                                             calls.push_back(call);
                                             // The flags are read at the moment of the call, so a
                                             // test may change an answer midway. The other methods
                                             // return false, including those with a void
                                             // signature.
                                             if (method == "isFullAdFinished")
                                                 return HostValue(adReady);
                                             if (method == "copyToPhoto")
                                                 return HostValue(photoSaved);
                                             return HostValue(false);
                                         });
    }
};
