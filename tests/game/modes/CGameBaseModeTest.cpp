#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/modes/CGameBaseMode.h"
#include "game/modes/ModeTestFixture.h"
#include "game/modes/XingXing.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"

namespace {

// The base with a running board, recording what reaches the mode's own operations.
class RecordingMode : public CGameBaseMode {
  public:
    static RecordingMode* create() {
        auto* mode = new RecordingMode();
        if (!mode->init()) {
            delete mode;
            return nullptr;
        }
        mode->autorelease();
        return mode;
    }
    void onBlockTouch(tf::Node* node) override { touched.push_back(node); }
    void doGoOoverScene(float) override { ++resultCalls; }

    std::vector<tf::Node*> touched;
    int resultCalls = 0;
};

class CGameBaseModeTest : public ModeTest {
  protected:
    RecordingMode* startMode() { return show(RecordingMode::create()); }
    // Runs frames until the board's bottom row has changed (a row left the window) or the
    // game is over.
    static void scrollUntilARowLeaves(RecordingMode* mode) {
        CColorMoveView* board = mode->getBoard();
        CColorRow* bottom = board->getAllRows().front();
        for (int i = 0; i < 400 && !mode->getIsGameOver(); ++i) {
            frames(1);
            if (board->getAllRows().front() != bottom) return;
        }
    }
};

TEST_F(CGameBaseModeTest, StartBuildsABoardAndPointsTheHintAtTheFirstTarget) {
    RecordingMode* mode = startMode();
    CColorMoveView* board = mode->getBoard();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->m_speed, 650.f);
    EXPECT_FALSE(board->isGameRunning());
    EXPECT_EQ(mode->getCurRowNumber(), 0);
    ASSERT_EQ(board->getAllRows().size(), 6u);
    EXPECT_EQ(board->getAllRows()[0]->m_rowNumber, -1);
    CColorRow* first = mode->getCurRow();
    ASSERT_EQ(first, board->getAllRows()[1]);

    // The hint sits over the first row's target, and the board covers the window.
    const tf::Vec2 target = tileCentre(first, first->getTargetPos());
    EXPECT_NEAR(mode->getStartHint()->getPositionX(), target.x, 60.f);
    EXPECT_FLOAT_EQ(mode->getStartHint()->getPositionY(), 300.f);
    EXPECT_FLOAT_EQ(target.y, 300.f);
    EXPECT_TRUE(mode->getStartHint()->isVisible());
    EXPECT_EQ(mode->getScoreLabel()->getString(), "0");

    // A touch of a tile reaches the mode with its row.
    tapTile(first, 0);
    ASSERT_EQ(mode->touched.size(), 1u);
    EXPECT_EQ(mode->touched[0], first);

    // A new start throws the old board away.
    tf::RefPtr<CColorMoveView> old(board);
    mode->onGameStart();
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_NE(mode->getBoard(), old.get());
    EXPECT_EQ(mode->getBoardLayer()->getChildrenCount(), 1u);
}

TEST_F(CGameBaseModeTest, AnUntouchedRowThatLeavesEndsTheGameAndComesBack) {
    RecordingMode* mode = startMode();
    CColorMoveView* board = mode->getBoard();
    board->starGame();
    // The start row leaves first and ends nothing.
    scrollUntilARowLeaves(mode);
    EXPECT_FALSE(mode->getIsGameOver());
    EXPECT_FALSE(board->m_stopCycle);

    // Row 0 was never touched.
    CColorRow* missed = board->getAllRows().front();
    ASSERT_EQ(missed->m_rowNumber, 0);
    scrollUntilARowLeaves(mode);
    EXPECT_TRUE(mode->getIsGameOver());
    EXPECT_TRUE(board->m_stopCycle);
    EXPECT_FALSE(board->isGameRunning());
    EXPECT_EQ(board->getAllRows().front(), missed) << "the missed row is not recycled";
    EXPECT_EQ(missed->getTargetNode()->getNumberOfRunningActions(), 1u) << "it blinks";

    // It slides back to the bottom edge of the window (give or take the last frames' steps);
    // touches no longer reach the mode.
    frames(10);
    const float bottom = missed->getTargetNode()->convertToWorldSpace({0.f, 0.f}).y;
    EXPECT_LE(bottom, 0.f);
    EXPECT_GT(bottom, -2.f * 650.f * kFrame - 1.f);
    tapTile(missed, missed->getTargetPos());
    EXPECT_TRUE(mode->touched.empty());

    // The result follows 1 s after the game-over step.
    EXPECT_EQ(mode->resultCalls, 0);
    frames(10);
    EXPECT_EQ(mode->resultCalls, 1);
}

TEST_F(CGameBaseModeTest, ATouchedRowLeavesWithoutEndingTheGame) {
    RecordingMode* mode = startMode();
    CColorMoveView* board = mode->getBoard();
    // A wrong tile counts as touched too: the modes judge wrong touches themselves.
    CColorRow* first = mode->getCurRow();
    tapTile(first, besideTarget(first));
    board->starGame();
    scrollUntilARowLeaves(mode);
    scrollUntilARowLeaves(mode);
    EXPECT_NE(board->getAllRows().front(), first) << "row 0 was recycled";
    EXPECT_FALSE(mode->getIsGameOver());
    EXPECT_FALSE(board->m_stopCycle);
}

TEST_F(CGameBaseModeTest, RandomPickAnnouncementIsHiddenAndGoesAfterASecond) {
    tf::LayerColor* layer = XingXing::addBackLayer("cai_1.png", "bk_t_78.png", "moshi_jd_11.png");
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(layer->getContentSize().width, 480.f);
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    auto* second = static_cast<tf::Sprite*>(layer->getChildren()[2]);
    EXPECT_EQ(layer->getChildren()[1]->getOpacity(), 0);
    ASSERT_EQ(second->getChildrenCount(), 1u);
    const tf::Vec2 third = second->getChildren()[0]->getPosition();
    EXPECT_FLOAT_EQ(third.x, second->getContentSize().width + 50.f);
    EXPECT_FLOAT_EQ(third.y, second->getContentSize().height);
    EXPECT_EQ(
        static_cast<tf::Sprite*>(XingXing::addBackLayer("a.png", "b.png", "")->getChildren()[2])
            ->getChildrenCount(),
        0u);

    // Only a game picked at random shows it, and only for a second.
    for (bool picked : {false, true}) {
        GameData::getInstance()->setSuiJi(picked);
        RecordingMode* mode = startMode();
        const size_t before = mode->getChildrenCount();
        mode->showRandomPick("cai_1.png", "bk_t_78.png", "");
        EXPECT_EQ(mode->getChildrenCount(), before + (picked ? 1 : 0)) << picked;
        frames(21);
        EXPECT_EQ(mode->getChildrenCount(), before) << picked;
    }
    GameData::getInstance()->setSuiJi(false);
}

TEST_F(CGameBaseModeTest, TheStartHintLeansInwardsOverAnEdgeColumn) {
    CGameBaseMode* mode = show(CGameBaseMode::create());
    tf::Sprite* hint = mode->getStartHint();
    const float half = hint->getContentSize().width * 0.5f;
    for (const float column : {60.f, 180.f, 300.f, 420.f}) {
        mode->placeStartHint(column, 300.f);
        const float x = hint->getPositionX();
        EXPECT_GE(x - half, 0.f) << column;
        EXPECT_LE(x + half, 480.f) << column;
        EXPECT_LT(std::fabs(x - column), 60.f) << "still over the column at " << column;
    }
    mode->placeStartHint(180.f, 300.f);
    EXPECT_FLOAT_EQ(hint->getPositionX(), 180.f) << "an inner column keeps it centred";
}

}  // namespace
