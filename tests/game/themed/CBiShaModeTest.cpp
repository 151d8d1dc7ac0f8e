/*
 * Tests CBiShaMode, a game mode in which a marked row carries a number that keeps flipping between
 * gain and loss. The label's tag holds the value and its string shows it; tapping the row's target
 * adds the value to the score, and a sum below zero ends the game with a box naming the shortfall.
 * The tests write the score and the tag directly to reach a chosen case, then move time on in
 * frames of 0.05 s through the ModeTest fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/themed/CBiShaMode.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"

namespace {

// The mode with its score within reach, so a game can begin from any score.
class ScoredBiSha : public CBiShaMode {
  public:
    static ScoredBiSha* create() { return finishCreate(new ScoredBiSha()); }
    // getScore follows this field, whatever its name. The score label is not touched here and is
    // brought up to date by the next tap.
    void setScore(int score) { m_curRowNumber = score; }
};

class CBiShaModeTest : public ModeTest {
  protected:
    ScoredBiSha* start() { return show(ScoredBiSha::create()); }
    // Gives the first row with a number, or null when there is none, so callers assert on it
    // before use.
    static CColorRow* numberRow(CBiShaMode* mode) {
        for (CColorRow* row : mode->getBoard()->getAllRows()) {
            if (CBiShaMode::getNumber(row)) return row;
        }
        return nullptr;
    }
};

TEST_F(CBiShaModeTest, TheNumberFlipsItsSignEveryHalfSecond) {
    CBiShaMode* mode = start();
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_20"), 1);
    CColorRow* row = mode->getBoard()->getTargetAtIndex(CBiShaMode::kFirstNumberRow);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->m_mark);
    tf::Label* number = CBiShaMode::getNumber(row);
    ASSERT_TRUE(number) << "the fifth row carries the number on its target";
    EXPECT_EQ(number->getName(), "score");
    EXPECT_EQ(numberRow(mode), row) << "one number on the board";

    // Each change of value, by frame (0.05 s each), over four and a half seconds.
    int value = number->getTag();
    // Flips come every 10 or 11 frames, so 90 frames hold at least 8 of them: at 11 apart the
    // eighth falls on frame 88.
    std::vector<int> flipFrames;
    for (int frame = 1; frame <= 90; ++frame) {
        frames(1);
        const int next = number->getTag();
        if (next == value) continue;
        // The size may change between 100 and 200 at a flip; it is the sign that has to alternate.
        EXPECT_TRUE(next == -200 || next == -100 || next == 100 || next == 200) << next;
        EXPECT_NE(next > 0, value > 0) << "frame " << frame << ": " << value << " then " << next;
        EXPECT_EQ(number->getString(), CBiShaMode::numberText(next, true));
        flipFrames.push_back(frame);
        value = next;
    }
    ASSERT_GE(flipFrames.size(), 8u);
    for (size_t i = 0; i < flipFrames.size(); ++i) {
        const int since = flipFrames[i] - (i == 0 ? 0 : flipFrames[i - 1]);
        EXPECT_TRUE(since == 10 || since == 11) << "flip " << i << " after " << since << " frames";
    }
    EXPECT_EQ(CBiShaMode::numberText(200, true), ".\n200");
    // A loss is written with a slash in place of the minus sign.
    EXPECT_EQ(CBiShaMode::numberText(-100, false), "/100");
}

// One tap on a number. Landing exactly on zero, as 200 with -200 does, keeps the game going; 150
// with -200 makes -50, which ends it with the score held at 0 and the box showing /50.
struct NumberCase {
    int scoreBefore;
    int value;
    int scoreAfter;
    bool over;
    const char* shortfall;  // the box's text, or none
};

TEST_F(CBiShaModeTest, ANumberTileAddsWhatItShowsAndALossBelowZeroEndsTheGame) {
    const NumberCase cases[] = {
        {0, 100, 100, false, nullptr},  {7, 200, 207, false, nullptr},
        {200, -200, 0, false, nullptr}, {150, -100, 50, false, nullptr},
        {150, -200, 0, true, "/50"},    {0, -100, 0, true, "/100"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.scoreBefore) + " and " + std::to_string(c.value));
        ScoredBiSha* mode = start();
        mode->setScore(c.scoreBefore);
        CColorRow* row = numberRow(mode);
        ASSERT_TRUE(row);
        tf::Label* number = CBiShaMode::getNumber(row);
        // The mode adds the tag, so writing it picks the value whatever number the row was given.
        number->setTag(c.value);
        tf::AudioEngine::getInstance()->stopAllEffects();
        const unsigned notes = notesPlayed();
        tapTile(row, row->getTargetPos());

        EXPECT_EQ(mode->getScore(), c.scoreAfter);
        EXPECT_EQ(mode->getScoreLabel()->getString(), std::to_string(c.scoreAfter));
        EXPECT_EQ(mode->getIsGameOver(), c.over);
        if (c.value > 0) {
            EXPECT_EQ(notesPlayed(), notes + 1) << "a gain plays the next note";
        } else {
            EXPECT_EQ(notesPlayed(), notes) << "a loss plays no note";
            if (!c.over) {
                EXPECT_EQ(tf::AudioEngine::getInstance()->getLastEffectPath(),
                          "music/tileDrop.mp3");
            }
        }
        // The number stops flipping once taken.
        frames(12);
        // Twelve frames are more than the 10 or 11 between flips, so a number still flipping would
        // have changed by now.
        EXPECT_EQ(number->getTag(), c.value);
        tf::Node* box = mode->getBoardLayer()->getChildByName(CBiShaMode::kShortfallName);
        EXPECT_EQ(box != nullptr, c.shortfall != nullptr);
        if (box && c.shortfall) {
            ASSERT_EQ(box->getChildren().size(), 1u);
            auto* text = dynamic_cast<tf::Label*>(box->getChildren().front());
            ASSERT_TRUE(text);
            EXPECT_EQ(text->getString(), c.shortfall);
        }
        // A second tap on the taken number changes nothing.
        if (!c.over) {
            tapTile(row, row->getTargetPos());
            EXPECT_EQ(mode->getScore(), c.scoreAfter);
        }
        director()->popScene();
        frames(1);
    }
}

TEST_F(CBiShaModeTest, TheGameLostBelowZeroIsReportedWithZero) {
    tf::UserDefault::getInstance()->setFloatForKey("bisha_new_record", 3.f);
    ScoredBiSha* mode = start();
    mode->setScore(150);
    CColorRow* row = numberRow(mode);
    ASSERT_TRUE(row);
    CBiShaMode::getNumber(row)->setTag(-200);
    tapTile(row, row->getTargetPos());
    ASSERT_TRUE(mode->getIsGameOver());
    // The result follows 1.5 s after the end, not before.
    frames(28);
    // 28 frames of 0.05 s make 1.4 s, just short of the delay.
    EXPECT_EQ(director()->getRunningScene(), mode);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 20);
    EXPECT_FALSE(result->getIsNewBest());
    // The default of -1 differs from the stored 3, so a match means the record is still there and
    // unchanged.
    EXPECT_EQ(tf::UserDefault::getInstance()->getFloatForKey("bisha_new_record", -1.f), 3.f);
}

TEST_F(CBiShaModeTest, PlainTargetsScoreOneAndTheNumberComesBackWithItsRow) {
    CBiShaMode* mode = start();
    CColorMoveView* board = mode->getBoard();
    CColorRow* marked = numberRow(mode);
    ASSERT_TRUE(marked);
    // Play every plain row as it comes and leave the number untouched until its row is the
    // lowest one due; then play it as a gain.
    int played = 0;
    bool numberTaken = false;
    bool cameBack = false;
    for (int frame = 0; frame < 600 && !mode->getIsGameOver() && !cameBack; ++frame) {
        for (CColorRow* row : board->getAllRows()) {
            if (row->m_rowNumber < 0 || row->m_isTouched) continue;
            // The scan ends at the first untouched row, which is tapped at -200 or lower and
            // otherwise left for a later frame, so at most one tile is tapped per frame.
            if (row->getPositionY() > -200.f) break;
            if (tf::Label* number = CBiShaMode::getNumber(row)) {
                // A gain is forced, because a loss larger than the score would end the game.
                number->setTag(100);
                numberTaken = true;
            }
            tapTile(row, row->getTargetPos());
            ++played;
            break;
        }
        frames(1);
        // The same row object is used again with a higher m_rowNumber. Waiting until that is past
        // 6 keeps the number just taken from being mistaken for a new one.
        if (numberTaken && marked->m_rowNumber > 6) cameBack = CBiShaMode::getNumber(marked);
    }
    ASSERT_FALSE(mode->getIsGameOver());
    ASSERT_TRUE(cameBack) << "the number row shows a new number when it comes round again";
    EXPECT_TRUE(marked->m_mark);
    EXPECT_EQ(numberRow(mode), marked) << "still one number on the board";
    // Each tap gives 1 except the one on the number, which gives 100: 9 taps would make 8 + 100 =
    // 108.
    EXPECT_EQ(mode->getScore(), played - 1 + 100);
}

}  // namespace
