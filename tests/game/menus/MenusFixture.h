/*
 * Gives menu tests a known starting state and turns calls to the host into lines of text they can
 * compare. SetUp() registers handlers that append to one list, and notes() picks the played files
 * back out of it. The handlers hold a pointer to the fixture, so TearDown() empties the registry
 * before the fixture object goes away.
 */
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/host/CJavaHelper.h"
#include "game/host/FullAdsHandler.h"
#include "game/host/HostRegistry.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokUIButton.h"

// The UI fixture with the game data loaded from its fresh store, the sheet of worded pictures
// loaded, sound on, and a stand-in host that records the calls the menus make: "doRate",
// "doSendEmail", "openWebUrl <address>" and "note <file>" for every note played.
class MenusTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameData::getInstance()->initData();
        tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("platform.plist");
        tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("blocks.plist");
        HostRegistry* host = HostRegistry::getInstance();
        // Handlers left from earlier are dropped before new ones are added.
        host->clear();
        for (const char* method : {"doRate", "doSendEmail", "setBannerVisible", "doEventByName",
                                   "openWebUrl", "isFullAdFinished", "doRequestFullAd"}) {
            // A std::string makes the comparisons below compare text and not pointers, and it
            // gives the handler something to copy.
            const std::string name = method;
            // JNI notation puts the arguments in brackets and the result after them: (Z)V takes a
            // boolean and returns nothing, while ()Z takes nothing and returns a boolean.
            const char* signature = name == "openWebUrl" || name == "doEventByName"
                                        ? "(Ljava/lang/String;)V"
                                    : name == "setBannerVisible" ? "(Z)V"
                                    : name == "isFullAdFinished" ? "()Z"
                                                                 : "()V";
            host->add(CJavaHelper::kFunctionLibrary, name, signature,
                      [this, name](const HostArgs& args) {
                          if (name == "openWebUrl") {
                              calls.push_back(name + " " + std::get<std::string>(args.at(0)));
                          } else if (name == "doRate" || name == "doSendEmail") {
                              // The banner, event and advert methods fall through unrecorded, so
                              // tests can compare the full list without allowing for them.
                              calls.push_back(name);
                          }
                          // For isFullAdFinished this is a real answer: no advert has finished.
                          return HostValue(false);
                      });
        }
        host->add(CJavaHelper::kSoundNotePlayer, "playSound", "(Ljava/lang/String;)V",
                  [this](const HostArgs& args) {
                      calls.push_back("note " + std::get<std::string>(args.at(0)));
                      return HostValue(false);
                  });
        // Both settings live outside the fixture object, so they are set again for each test and a
        // test that turned sound off does not affect the next.
        music()->setIsEnablePlayMusic(true);
        zokUIButton::setTouchMusic("music/Elise015.mp3");
    }
    void TearDown() override {
        FullAdsHandler::getInstance()->cleanFullCallbacks();
        HostRegistry::getInstance()->clear();
        UiTest::TearDown();
    }

    static CMusicManager* music() { return CSingleton<CMusicManager>::getInstance(); }
    static tf::UserDefault* store() { return tf::UserDefault::getInstance(); }
    static void back() { dispatcher()->handleKeyReleased(tf::EventKeyboard::KeyCode::KEY_BACK); }
    // Taps the middle of a node, in window points.
    static void tapOn(const tf::Node* node) {
        const tf::Size size = node->getContentSize();
        const tf::Vec2 at = node->convertToWorldSpace({size.width / 2.f, size.height / 2.f});
        tap(at.x, at.y);
    }
    std::vector<std::string> notes() const {
        std::vector<std::string> played;
        for (const std::string& call : calls) {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test. The prefix has five characters, and "note a.mp3" yields "a.mp3".
            if (call.rfind("note ", 0) == 0) played.push_back(call.substr(5));
        }
        return played;
    }

    // Kept in order of arrival. GoogleTest builds a new fixture object for each test, so the list
    // starts empty.
    std::vector<std::string> calls;
};
