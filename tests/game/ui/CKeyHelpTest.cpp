/*
 * Checks when the key help appears over a tile game, and that closing it once keeps it away from
 * games shown later. The deciding input is the view's hasKeyboard(), so withKeyboard() hands a
 * view that answers true to an Application the test owns, and does so before a game is shown.
 * helpIn() then looks the panel up by name in the game's tree, and close() dismisses it through a
 * real tap.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Application.h"
#include "engine/platform/HeadlessView.h"
#include "game/modes/CClassicNormal.h"
#include "game/modes/ModeTestFixture.h"
#include "game/themed/CCeRuGameMode.h"
#include "game/ui/CKeyHelp.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"

namespace {

// The headless frame, on a machine with a keyboard.
class KeyboardView : public tf::View {
  public:
    KeyboardView() : m_frame(tf::HeadlessView::create(480, 800)) {}
    tf::Renderer* getRenderer() const override { return m_frame->getRenderer(); }
    tf::Size getFrameSize() const override { return m_frame->getFrameSize(); }
    void pollEvents() override {}
    void waitForNextFrame() override {}
    bool hasKeyboard() const override { return true; }

  private:
    std::unique_ptr<tf::HeadlessView> m_frame;
};

// Exists just to hold the keyboard view; it launches nothing and its loop is never run.
class Desktop : public tf::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class CKeyHelpTest : public ModeTest {
  protected:
    void withKeyboard() { m_app.setView(std::make_unique<KeyboardView>()); }
    void TearDown() override {
        // The mode fixture goes first, while the keyboard view still exists; the view is destroyed
        // last.
        ModeTest::TearDown();
        m_app.destroyView();
    }
    static CKeyHelp* helpIn(tf::Node* game) {
        return dynamic_cast<CKeyHelp*>(seekNodeByName(game, CKeyHelp::kName));
    }
    // Taps the first button among the help's direct children. The middle of its normal picture is
    // converted to window coordinates, so the tap lands wherever the panel is placed. It returns
    // straight after the tap because closing may change the child list being walked.
    static void close(CKeyHelp* help) {
        for (tf::Node* child : help->getChildren()) {
            if (auto* button = dynamic_cast<zokUIButton*>(child)) {
                const tf::Size size = button->getNormalNode()->getContentSize();
                const tf::Vec2 at = button->getNormalNode()->convertToWorldSpace(
                    {size.width * 0.5f, size.height * 0.5f});
                tap(at.x, at.y);
                frames(1);
                return;
            }
        }
        ADD_FAILURE() << "the help has no close button";
    }

  private:
    Desktop m_app;
};

TEST_F(CKeyHelpTest, ATouchScreenOrAHeadlessRunShowsNoKeyHelp) {
    auto* game = showFromTable<CClassicNormal>(CClassicNormal::kMode, 0);
    ASSERT_TRUE(game);
    EXPECT_FALSE(helpIn(game));
}

TEST_F(CKeyHelpTest, EveryTileGameShowsItUntilItIsClosedOnceForAll) {
    withKeyboard();
    auto* first = showFromTable<CClassicNormal>(CClassicNormal::kMode, 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(helpIn(first));
    auto* second = show(CCeRuGameMode::create());
    CKeyHelp* help = helpIn(second);
    ASSERT_TRUE(help) << "not closed yet: the sideways board shows it too";
    close(help);
    EXPECT_FALSE(helpIn(second));
    // The closed mark is kept under one key for both modes, so closing the help on the sideways
    // board also holds it back on the classic one.
    EXPECT_TRUE(CKeyHelp::isClosed("tiles"));
    EXPECT_FALSE(helpIn(show(CClassicNormal::create())));
}

}  // namespace
