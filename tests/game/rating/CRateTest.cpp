/*
 * Checks the prompt that asks the player to rate the game: the count of starts, the button that
 * blinks, and the dialog it opens. What decides whether to prompt is spread over static members of
 * CRateButton, the saved store and GameData, so SetUp resets them together. Calls to the host go
 * through handlers that write them to hostCalls, where a test can compare both their kind and
 * their order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/host/CJavaHelper.h"
#include "game/host/HostRegistry.h"
#include "game/rating/CRateButton.h"
#include "game/rating/CRateDialog.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokUISpriteEx.h"

using namespace tf;

namespace {

// The rate prompt on a fresh store, with the host's rate and event calls recorded.
class CRateTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameData::getInstance()->initData();
        // These are static and survive from one test to the next, so a fresh store alone would not
        // reset them.
        CRateButton::m_isCallRate = false;
        CRateButton::m_appRunTimes = 0;
        HostRegistry* host = HostRegistry::getInstance();
        host->clear();
        // The handlers capture the fixture, so they must be gone from the registry before it is
        // destroyed; TearDown clears it for that reason.
        host->add(CJavaHelper::kFunctionLibrary, "doRate", "()V", [this](const HostArgs&) {
            hostCalls.push_back("doRate");
            return HostValue(false);
        });
        host->add(CJavaHelper::kFunctionLibrary, "doEventByName", "(Ljava/lang/String;)V",
                  [this](const HostArgs& args) {
                      // std::get throws if the argument is not a string, so a wrongly typed call
                      // can't pass as a recorded event.
                      hostCalls.push_back("event " + std::get<std::string>(args.at(0)));
                      return HostValue(false);
                  });
    }
    void TearDown() override {
        HostRegistry::getInstance()->clear();
        CRateButton::m_isCallRate = false;
        UiTest::TearDown();
    }

    static UserDefault* store() { return UserDefault::getInstance(); }
    static GameData* data() { return GameData::getInstance(); }
    // Taps the middle of a node, in window points.
    static void tapOn(Node* node) {
        // The point is given in the node's own coordinates, which start at its lower left corner,
        // so half the size is the middle wherever the anchor lies.
        const Vec2 centre = node->convertToWorldSpace(
            Vec2(node->getContentSize().width / 2.f, node->getContentSize().height / 2.f));
        tap(centre.x, centre.y);
    }
    // The dialog's rate button and not-now button, in that order, once it has opened.
    static std::vector<zokUISpriteEx*> buttonsOf(CRateDialog* dialog) {
        std::vector<zokUISpriteEx*> buttons;
        // The order is that of the background's children. The rating test confirms that index 0 is
        // the rate button before other tests rely on index 1.
        for (Node* child : dialog->getBackground()->getChildren()) {
            if (auto* b = dynamic_cast<zokUISpriteEx*>(child)) buttons.push_back(b);
        }
        return buttons;
    }
    // Shown without a parent, the dialog ends up in the fixture's scene. The ten frames let it
    // finish opening, so that its buttons are in place for a tap.
    CRateDialog* openDialog() {
        CRateDialog* dialog = CRateDialog::create();
        dialog->show(nullptr);
        frames(10);
        return dialog;
    }

    std::vector<std::string> hostCalls;
};

TEST_F(CRateTest, RunsAreCountedUpToFiveAndThenLeftAlone) {
    // The count stops at 5, which is also the number of starts from which the button may blink.
    const int expected[] = {1, 2, 3, 4, 5, 5, 5};
    for (int run = 0; run < 7; ++run) {
        CRateButton::onAppRun();
        EXPECT_EQ(CRateButton::m_appRunTimes, expected[run]) << "start " << run + 1;
        UserDefault::destroyInstance();  // as across a restart
    }
    EXPECT_EQ(store()->getIntegerForKey(CRateButton::kRunTimesKey), 5);
}

TEST_F(CRateTest, ButtonsBlinkFromTheFifthStartUntilThePlayerRated) {
    // The second row meets all the conditions for blinking, and the others each break one of them:
    // too few starts, the dialog already opened in this run, or the prompt switched off in the
    // store.
    struct Case {
        const char* what;
        int runs;
        bool calledRate;
        bool noShowAgain;
        bool blinks;
    } cases[] = {
        {"fourth start", 4, false, false, false},
        {"fifth start", 5, false, false, true},
        {"opened from a button this run", 5, true, false, false},
        {"already rated", 5, false, true, false},
    };
    for (const Case& c : cases) {
        // All three inputs are set for each row, so nothing carries over from the row before.
        CRateButton::m_appRunTimes = c.runs;
        CRateButton::m_isCallRate = c.calledRate;
        store()->setBoolForKey(CRateButton::kNoShowAgainKey, c.noShowAgain);
        CRateButton* button = CRateButton::create("bkn_pic_3.png", "bkn_pic_1.png");
        ASSERT_NE(button, nullptr);
        // The blinking picture exists only while the button blinks, so a null pointer stands for a
        // button at rest.
        EXPECT_EQ(button->getBtnAniImg() != nullptr, c.blinks) << c.what;
        if (c.blinks) {
            EXPECT_GT(button->getBtnAniImg()->getNumberOfRunningActions(), 0u);
        }
    }
}

TEST_F(CRateTest, TappingTheButtonOpensTheDialogAndStopsTheBlinking) {
    CRateButton::m_appRunTimes = 5;
    CRateButton* button = CRateButton::create("bkn_pic_3.png", "bkn_pic_1.png");
    button->setPosition(100, 100);
    scene->addChild(button);
    // Read before the tap, because building the dialog already moves the number.
    const int prompt = data()->getYuanyiNum();
    ASSERT_NE(button->getBtnAniImg(), nullptr);
    tapOn(button->getRateBtn());
    EXPECT_EQ(button->getBtnAniImg(), nullptr);
    EXPECT_TRUE(CRateButton::m_isCallRate);
    CRateDialog* dialog = nullptr;
    for (Node* child : scene->getChildren()) {
        if (auto* d = dynamic_cast<CRateDialog*>(child)) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 500);
    EXPECT_EQ(data()->getYuanyiNum(), prompt + 20) << "every dialog built moves the prompt";
    // The test runs no frames of its own after the tap, so the dialog is caught before it has
    // reached full size.
    EXPECT_LT(dialog->getBackground()->getScale(), 1.f) << "opens with the bounce";
}

TEST_F(CRateTest, ButtonInAHiddenLayerIgnoresTaps) {
    CRateButton::m_appRunTimes = 5;
    Layer* layer = Layer::create();
    CRateButton* button = CRateButton::create("bkn_pic_3.png", "bkn_pic_1.png");
    button->setPosition(100, 100);
    layer->addChild(button);
    scene->addChild(layer);
    // Only the layer is hidden; the button itself still counts as visible. It therefore has to
    // take its ancestors into account before it accepts a tap.
    layer->setVisible(false);
    tapOn(button->getRateBtn());
    EXPECT_FALSE(CRateButton::m_isCallRate);
    // The one child is the layer, so no dialog was added.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(CRateTest, RatingStopsThePromptsAndOpensTheRatingPage) {
    ASSERT_TRUE(data()->getYuanYi());
    CRateDialog* dialog = openDialog();
    // The dialog leaves the scene when it closes. This reference keeps it alive so that its parent
    // can be read afterwards.
    RefPtr<CRateDialog> keep(dialog);
    ASSERT_EQ(buttonsOf(dialog).size(), 2u);
    EXPECT_EQ(buttonsOf(dialog)[0], dialog->getRateButton());

    // Taps beside the buttons leave it open.
    tap(10, 10);
    tap(240, 790);
    frames(10);
    EXPECT_EQ(dialog->getParent(), scene);

    tapOn(dialog->getRateButton());
    frames(2);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(data()->getYuanYi());
    EXPECT_TRUE(store()->getBoolForKey(CRateButton::kNoShowAgainKey));
    EXPECT_TRUE(CRateButton::m_isCallRate);
    // Comparing the whole list also proves the order and that nothing else was sent to the host.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"doRate", "event rating-last"}));
}

TEST_F(CRateTest, NotNowOnlyClosesAndTheNextPromptComesTwentyGamesLater) {
    const int prompt = data()->getYuanyiNum();
    CRateDialog* dialog = openDialog();
    RefPtr<CRateDialog> keep(dialog);
    EXPECT_EQ(data()->getYuanyiNum(), prompt + 20);
    zokUISpriteEx* notNow = buttonsOf(dialog)[1];
    // The button is fully transparent, yet it must still take the tap below.
    EXPECT_EQ(notNow->getOpacity(), 0);
    tapOn(notNow);
    frames(2);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(data()->getYuanYi());
    EXPECT_FALSE(store()->getBoolForKey(CRateButton::kNoShowAgainKey));
    EXPECT_TRUE(hostCalls.empty());
    // The number moved by 20 once, when the dialog was built; closing it adds nothing.
    EXPECT_EQ(data()->getYuanyiNum(), prompt + 20);
}

TEST_F(CRateTest, DialogLooksLikeAPanelOnADimmedScreen) {
    // A white ground makes the dimming measurable: the corner starts at 255 and has to fall below
    // 90.
    scene->addChild(LayerColor::create(Color4B::WHITE));
    openDialog();
    const Color4B corner = pixelAt(5, 5, "rate_dialog.png");
    EXPECT_LT(corner.r, 90) << "both dimming layers cover the screen";
    // The middle is covered by the panel and so must differ from the dimmed corner.
    EXPECT_NE(pixelAt(240, 400), corner);
}

}  // namespace
