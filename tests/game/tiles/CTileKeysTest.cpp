#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/modes/CArcadMode.h"
#include "game/modes/CClassicNormal.h"
#include "game/modes/ModeTestFixture.h"
#include "game/themed/CCeRuGameMode.h"
#include "game/tiles/CColorRow.h"
#include "game/tiles/CTileKeys.h"

namespace {

using Key = tf::EventKeyboard::KeyCode;

constexpr Key kLetters[] = {Key::KEY_D, Key::KEY_F, Key::KEY_J, Key::KEY_K};
constexpr Key kDigits[] = {Key::KEY_1, Key::KEY_2, Key::KEY_3, Key::KEY_4};

// The keyboard's four fingers on the real modes: the key is chosen from where the player sees
// the target tile on the window, never from the row's own numbering.
class CTileKeysTest : public ModeTest {
  protected:
    static void press(Key key) {
        dispatcher()->handleKeyPressed(key);
        dispatcher()->handleKeyReleased(key);
        frames(1);
    }
    // The window is 480 x 800: four columns of 120 from the left, or four bands of 200 from
    // the top on the board turned on its side.
    static int seenFromLeft(const CColorRow* row) {
        return int(tileCentre(row, row->getTargetPos()).x / 120.f);
    }
    static int seenFromTop(const CColorRow* row) {
        return int((800.f - tileCentre(row, row->getTargetPos()).y) / 200.f);
    }
};

TEST_F(CTileKeysTest, TheLettersPlayAWholeClassicRaceToItsRecord) {
    auto* game = showFromTable<CClassicNormal>(CClassicNormal::kMode, 0);
    ASSERT_TRUE(game);
    for (int hit = 0; hit < 25; ++hit) {
        CColorRow* row = game->getCurRow();
        ASSERT_TRUE(row) << "row " << hit;
        press(kLetters[seenFromLeft(row)]);
        // The last hit ends the race at once.
        if (hit < 24) {
            ASSERT_EQ(game->getCurRowNumber(), hit + 1);
        }
        frames(8);
    }
    ASSERT_TRUE(waitForResult());
    EXPECT_GT(storedBest("classic_25_new_record"), 0.f);
}

TEST_F(CTileKeysTest, TheReverseBoardTakesItsKeysAsItLooksAndAWrongKeyLoses) {
    auto* game = showFromTable<CArcadMode>(CArcadMode::kReverseMode);
    ASSERT_TRUE(game);
    for (int hit = 0; hit < 5; ++hit) {
        CColorRow* row = game->getCurRow();
        ASSERT_TRUE(row);
        press(kDigits[seenFromLeft(row)]);
        frames(3);
    }
    EXPECT_EQ(game->getCurRowNumber(), 5);
    EXPECT_FALSE(game->getIsGameOver());
    press(kLetters[(seenFromLeft(game->getCurRow()) + 2) % 4]);
    EXPECT_TRUE(game->getIsGameOver()) << "the key of a white tile is a wrong tap";
}

TEST_F(CTileKeysTest, TheSidewaysBoardCountsItsTilesFromTheTop) {
    auto* game = show(CCeRuGameMode::create());
    ASSERT_TRUE(game);
    for (int column = 0; column < 4; ++column) {
        CColorRow* next = game->getNextColumn();
        ASSERT_TRUE(next);
        press(kLetters[seenFromTop(next)]);
        frames(2);
    }
    EXPECT_EQ(game->getScore(), 4);
    EXPECT_FALSE(game->getIsOver());
}

TEST_F(CTileKeysTest, OtherKeysStayWhatTheyWere) {
    EXPECT_EQ(CTileKeys::columnOf(Key::KEY_A), -1);
    EXPECT_EQ(CTileKeys::columnOf(Key::KEY_5), -1);
    auto* game = showFromTable<CClassicNormal>(CClassicNormal::kMode, 0);
    ASSERT_TRUE(game);
    press(Key::KEY_A);
    press(Key::KEY_SPACE);
    EXPECT_EQ(game->getCurRowNumber(), 0);
    press(Key::KEY_ESCAPE);
    EXPECT_TRUE(game->getChildByName("CPausePanel")) << "Escape still pauses";
}

}  // namespace
