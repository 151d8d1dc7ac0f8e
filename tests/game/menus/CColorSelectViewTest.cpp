/*
 * Opens the colour selection screen and checks which swatch is marked, what the preview shows and
 * what is stored for the tile games. The screen has an upper and a lower strip, and a choice is
 * one number made of the strip's tag and the swatch's place in it. Tapping a swatch changes
 * GameData, CGameDataMgr and the preview together, so the tests compare all three. These objects
 * outlive the screen, which is how a later visit finds the earlier choice.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/data/CGameDataMgr.h"
#include "game/menus/CColorSelectView.h"
#include "game/menus/MenusFixture.h"
#include "game/tiles/CColorMoveView.h"
#include "game/ui/zokUITableView.h"

namespace {

class CColorSelectViewTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        // A fixed seed makes the random colours the same on each run.
        tf::Random::seed(3);
        CSingleton<CGameBlockColorConfig>::getInstance()->load();
        // The tests tap places up to 3 and read the colour tables at the same places, so shorter
        // tables would break them. A failure here skips the test body.
        ASSERT_GT(upper().size(), 4u);
        ASSERT_GT(lower().size(), 4u);
        // The data manager is shared between tests, so the block settings a previous choice may
        // have changed are put back.
        dataMgr()->setWhiteBlockImage("whiteBlock.png");
        dataMgr()->setBlackBlockImage("main_black.png");
        dataMgr()->setIsChangeBlockColor(false);
    }

    CColorSelectView* open() {
        CColorSelectView* view = CColorSelectView::create();
        director()->pushScene(view);
        // Lets the pushed screen become the running one and lay out its strips before they are
        // tapped.
        frames(2);
        return view;
    }
    static const std::vector<tf::Color3B>& upper() {
        return CSingleton<CGameBlockColorConfig>::getInstance()->getTopColors();
    }
    static const std::vector<tf::Color3B>& lower() {
        return CSingleton<CGameBlockColorConfig>::getInstance()->getBottomColors();
    }
    static CGameDataMgr* dataMgr() { return CSingleton<CGameDataMgr>::getInstance(); }
    static tf::TableView* strip(CColorSelectView* view, int tag) {
        return view->getList(tag)->getTableView();
    }
    // Selection indexes (tag * 1000 + i) whose marker shows, among the swatches in sight.
    static std::set<int> marked(CColorSelectView* view) {
        std::set<int> found;
        for (int tag : {CColorSelectView::kUpperList, CColorSelectView::kLowerList}) {
            // Cells out of sight are not looked at, so a marker that has scrolled away does not
            // appear in the result. The index is the one the cell stands for at this moment.
            for (tf::TableViewCell* cell : strip(view, tag)->getVisibleCells()) {
                if (cell->getChildByName("sel")->isVisible())
                    found.insert(tag * 1000 + cell->getIdx());
            }
        }
        return found;
    }
    // A tuple can be ordered, as the set of seen colours needs, and compares all three parts at
    // once.
    static std::tuple<int, int, int> rgb(const tf::Color3B& c) { return {c.r, c.g, c.b}; }
};

TEST_F(CColorSelectViewTest, FirstVisitMarksClassicAndPreviewsTheFirstTopColour) {
    // The precondition for a first visit: -1 stands for no choice made yet.
    ASSERT_EQ(GameData::getInstance()->getSelColorIndex(), -1);
    CColorSelectView* view = open();
    EXPECT_EQ(marked(view), std::set<int>{CColorSelectView::kClassicIndex});
    EXPECT_EQ(rgb(view->getPreview()->getCurrentColor()), rgb(upper()[0]));
    EXPECT_FALSE(GameData::getInstance()->getColorSuiji());
    EXPECT_FALSE(dataMgr()->getIsChangeBlockColor());
    EXPECT_EQ(dataMgr()->getBlackBlockImage(), "main_black.png");
    EXPECT_TRUE(view->getPreview()->isGameRunning());
}

TEST_F(CColorSelectViewTest, ChosenSwatchIsStoredAtOnceAndSurvivesARestart) {
    CColorSelectView* view = open();
    tapOn(strip(view, CColorSelectView::kLowerList)->cellAtIndex(3));
    // The lower strip has tag 2, so its swatch 3 is 2 * 1000 + 3 = 2003.
    EXPECT_EQ(GameData::getInstance()->getSelColorIndex(), 2003);
    EXPECT_EQ(marked(view), std::set<int>{2003});
    EXPECT_EQ(rgb(view->getPreview()->getCurrentColor()), rgb(lower()[3]));
    EXPECT_TRUE(dataMgr()->getIsChangeBlockColor());
    // With a chosen colour the black block uses the white picture; the classic choice at the end
    // of this test brings its own picture back.
    EXPECT_EQ(dataMgr()->getBlackBlockImage(), "whiteBlock.png");
    EXPECT_FALSE(GameData::getInstance()->getColorSuiji());

    // What a tile game made after a restart reads.
    director()->popScene();
    frames(1);
    // Dropping the store's instance and loading GameData again means the values below come from
    // what was saved and not from memory.
    tf::UserDefault::destroyInstance();
    GameData::getInstance()->initData();
    EXPECT_EQ(GameData::getInstance()->getSelColorIndex(), 2003);
    EXPECT_EQ(rgb(getConfigColor()), rgb(lower()[3]));
    EXPECT_TRUE(store()->getBoolForKey("m_IsChangeBlockColor", false));

    view = open();
    EXPECT_EQ(marked(view), std::set<int>{2003}) << "the stored choice is marked on return";

    tapOn(strip(view, CColorSelectView::kUpperList)->cellAtIndex(0));
    EXPECT_EQ(GameData::getInstance()->getSelColorIndex(), CColorSelectView::kClassicIndex);
    EXPECT_FALSE(dataMgr()->getIsChangeBlockColor());
    EXPECT_EQ(dataMgr()->getBlackBlockImage(), "main_black.png");
}

TEST_F(CColorSelectViewTest, RandomSwatchCyclesThePreviewUntilAnotherIsChosen) {
    CColorSelectView* view = open();
    // The first swatch of the lower strip stands for random, while the first of the upper strip
    // stands for classic.
    tapOn(strip(view, CColorSelectView::kLowerList)->cellAtIndex(0));
    EXPECT_EQ(marked(view), std::set<int>{CColorSelectView::kRandomIndex});
    EXPECT_TRUE(GameData::getInstance()->getColorSuiji());

    std::set<std::tuple<int, int, int>> seen;
    for (int tick = 0; tick < 8; ++tick) {
        // 15 frames of 0.05 s make one colour change, so the loop covers eight changes in six
        // seconds.
        frames(15);  // 0.75 s
        seen.insert(rgb(view->getPreview()->getCurrentColor()));
        EXPECT_TRUE(GameData::getInstance()->getColorSuiji());
    }
    // Asks for four different colours in eight changes, which leaves room for repeats.
    EXPECT_GT(seen.size(), 3u) << "a new colour every 0.75 s";

    tapOn(strip(view, CColorSelectView::kUpperList)->cellAtIndex(2));
    EXPECT_FALSE(GameData::getInstance()->getColorSuiji());
    // Three more seconds, four times the interval, would show a colour timer that is still
    // running.
    for (int tick = 0; tick < 4; ++tick) {
        frames(15);
        EXPECT_EQ(rgb(view->getPreview()->getCurrentColor()), rgb(upper()[2]));
    }
}

TEST_F(CColorSelectViewTest, StripsReturnToTheirScrollPositions) {
    CColorSelectView* view = open();
    const tf::Vec2 lowerAt =
        strip(view, CColorSelectView::kLowerList)->getMinContainerOffset() * 0.5f;
    strip(view, CColorSelectView::kLowerList)->setContentOffset(lowerAt);
    // 16 frames are 0.8 s, just over the 0.75 s between refreshes.
    frames(16);  // one refresh keeps the offset and stores it
    EXPECT_EQ(strip(view, CColorSelectView::kLowerList)->getContentOffset(), lowerAt);
    view->_onReturnBtn(nullptr);
    // Gives the return to the previous scene time to finish. After that the old pointer is
    // compared but no longer followed.
    frames(10);
    ASSERT_NE(director()->getRunningScene(), view);

    view = open();
    EXPECT_EQ(strip(view, CColorSelectView::kLowerList)->getContentOffset(), lowerAt);
    // The upper strip was never scrolled, so it opens at its maximum offset; the two strips keep
    // their positions apart.
    EXPECT_EQ(strip(view, CColorSelectView::kUpperList)->getContentOffset(),
              strip(view, CColorSelectView::kUpperList)->getMaxContainerOffset());
}

}  // namespace
