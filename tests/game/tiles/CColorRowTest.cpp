/*
 * Checks a single row of tiles apart from any board: how it lays out its tiles, picks and paints
 * its target, records touches and judges them against the row that is due. Rows that must receive
 * taps are put into the scene by addRow(), which also records the owner's callback, while layout
 * and judging work on rows that never enter a scene. Target looks are read back through each
 * tile's picture name, or through its colour when colour tiles are on. Those settings live in
 * shared data objects, so a test sets them before the row call that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFuncN.h"
#include "engine/storage/UserDefault.h"
#include "game/tiles/CColorRow.h"
#include "game/tiles/TilesFixture.h"
#include "game/ui/zokUISpriteEx.h"

using namespace tf;

namespace {

class CColorRowTest : public TilesTest {
  protected:
    // A 480 x 200 row of four tiles at the window's bottom-left corner: tile i covers x from
    // 120 i to 120 (i + 1), y from 0 to 200.
    CColorRow* addRow(int count = 4) {
        CColorRow* row = CColorRow::create(480, 200, count, kHorizontal);
        scene->addChild(row);
        row->setBlockTouchCall(CallFuncN::create([this](Node* n) { heard.push_back(n); }));
        return row;
    }
    // Taps the middle of a tile in the row that addRow() places: tile 2 is tapped at x = 300, y =
    // 100.
    static void tapTile(int i) { tap(120.f * i + 60.f, 100.f); }

    // The tiles that show the target look in image mode.
    static std::vector<int> blackTiles(const CColorRow* row) {
        // Goes by picture name and collects every match, so a stale target look left on a second
        // tile shows up as an extra entry.
        std::vector<int> black;
        for (int i = 0; i < row->getTileCount(); ++i) {
            if (row->getItemAtPos(i)->getDumpImage() == "main_black.png") black.push_back(i);
        }
        return black;
    }

    // One entry for each block-touch call, holding the node passed to it, so the size counts how
    // often the owner was told.
    std::vector<Node*> heard;
};

// One strip and the layout expected from it. The tile size is the strip's length divided by the
// count along the stacking direction, and the full strip across it: 800 / 4 = 200 high and 119
// wide for the sideways column.
struct LayoutCase {
    const char* what;
    float width, height;
    int count;
    int direction;
    Size tile;
    Vec2 step;  // from one tile's corner to the next
};

TEST_F(CColorRowTest, TilesShareTheStripEvenlyInEitherDirection) {
    const std::vector<LayoutCase> cases = {
        {"board row", 480, 200, 4, kHorizontal, {120, 200}, {120, 0}},
        {"sideways column", 119, 800, 4, kVertical, {119, 200}, {0, 200}},
        {"any other value stacks", 100, 90, 3, 7, {100, 30}, {0, 30}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        CColorRow* row = CColorRow::create(c.width, c.height, c.count, c.direction);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->getContentSize(), Size(c.width, c.height));
        EXPECT_EQ(row->getTileSize(), c.tile);
        for (int i = 0; i < c.count; ++i) {
            const zokUISpriteEx* tile = row->getItemAtPos(i);
            // The tag equals the position, which is how a tile can be told from other children of
            // the row.
            EXPECT_EQ(tile->getTag(), i);
            const Rect box = tile->getBoundingBox();
            EXPECT_FLOAT_EQ(box.origin.x, c.step.x * i);
            EXPECT_FLOAT_EQ(box.origin.y, c.step.y * i);
            EXPECT_FLOAT_EQ(box.size.width, c.tile.width);
            EXPECT_FLOAT_EQ(box.size.height, c.tile.height);
        }
        EXPECT_EQ(row->getItemAtPos(c.count), nullptr);
        EXPECT_EQ(row->getItemAtPos(-1), nullptr);
        // One tile is always the target, even in a new row, so the rest number one less than the
        // count.
        EXPECT_EQ(row->getNoTargets().size(), static_cast<size_t>(c.count - 1));
    }
    // A row without tiles could have no target, and create() answers with null instead of an empty
    // row.
    EXPECT_EQ(CColorRow::create(480, 200, 0, kHorizontal), nullptr);
}

// One touch and its expected verdict. When touchCurrent is set, touchedNumber and touchedTarget
// are not used, because the touched row is the current one.
struct JudgeCase {
    const char* what;
    int currentNumber;
    int currentTarget;
    bool touchCurrent;  // the touched row is the current row itself
    int touchedNumber;
    int touchedTarget;
    int touchedIndex;
    int expected;
};

// After row 0 a touch may be one column off the due target: with row 7 due at column 2, column 1
// is a hit and column 0, two away, a miss. The row after the due one is judged against the due
// target too, so column 2 of row 8 is a hit. With row 0 due this leeway is gone, and touching row
// 1's target is too early even in the same column. Elsewhere, a target ahead is too early and a
// plain tile is a miss.
TEST_F(CColorRowTest, TouchIsEffectiveAllowsOneStepAfterTheFirstRow) {
    const std::vector<JudgeCase> cases = {
        {"first row, its target", 0, 1, true, 0, 1, 1, CColorRow::kHit},
        {"first row, the tile beside", 0, 1, true, 0, 1, 2, CColorRow::kMiss},
        {"later row, its target", 7, 2, true, 7, 2, 2, CColorRow::kHit},
        {"later row, the tile beside", 7, 2, true, 7, 2, 1, CColorRow::kHit},
        {"later row, two tiles beside", 7, 2, true, 7, 2, 0, CColorRow::kMiss},
        {"next row, same column as due target", 7, 2, false, 8, 3, 2, CColorRow::kHit},
        {"next row's own target, elsewhere", 7, 0, false, 8, 3, 3, CColorRow::kTooEarly},
        {"first row due, next row's target above it", 0, 3, false, 1, 3, 3, CColorRow::kTooEarly},
        {"a row further ahead, its target", 7, 1, false, 9, 1, 1, CColorRow::kTooEarly},
        {"a row further ahead, plain tile", 7, 1, false, 9, 1, 2, CColorRow::kMiss},
        {"the row just below, plain tile", 7, 1, false, 6, 3, 0, CColorRow::kMiss},
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CColorRow* current = CColorRow::create(480, 200, 4, kHorizontal);
        current->m_rowNumber = c.currentNumber;
        current->setTarget(c.currentTarget);
        CColorRow* touched = current;
        if (!c.touchCurrent) {
            touched = CColorRow::create(480, 200, 4, kHorizontal);
            touched->m_rowNumber = c.touchedNumber;
            touched->setTarget(c.touchedTarget);
        }
        // The index is written directly instead of tapping, so only the judging is under test and
        // no scene is needed.
        touched->m_touchedIndex = c.touchedIndex;
        EXPECT_EQ(touched->touchIsEffective(current), c.expected);
    }
    CColorRow* row = CColorRow::create(480, 200, 4, kHorizontal);
    // With no row due there is nothing to compare against, and the touch counts as a miss.
    EXPECT_EQ(row->touchIsEffective(nullptr), CColorRow::kMiss);
}

TEST_F(CColorRowTest, ANewTargetAlwaysMovesToAnotherColumn) {
    // With two columns the only other one is 1 - before, so the result of a random move can be
    // checked exactly.
    CColorRow* pair = CColorRow::create(240, 200, 2, kHorizontal);
    for (int i = 0; i < 20; ++i) {
        const int before = pair->getTargetPos();
        pair->randTarget(false);
        EXPECT_EQ(pair->getTargetPos(), 1 - before);
    }

    CColorRow* row = addRow();
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 200; ++i) {
        const int before = row->getTargetPos();
        row->randTarget(false);
        ASSERT_NE(row->getTargetPos(), before);
        ++seen[row->getTargetPos()];
        // Exactly one target look, on the new target.
        EXPECT_EQ(blackTiles(row), std::vector<int>{row->getTargetPos()});
    }
    // 200 moves over four columns average about 50 each. The bound of 20 leaves wide room for
    // chance but still catches a column that is hardly ever chosen.
    for (int column = 0; column < 4; ++column) EXPECT_GT(seen[column], 20) << column;
}

TEST_F(CColorRowTest, TouchesKeepTheBookkeepingAndReachTheOwner) {
    CColorRow* row = addRow();
    const int target = row->getTargetPos();
    // Any column but the target would do; the remainder keeps it in range, so target 3 gives
    // column 1.
    const int other = (target + 2) % 4;

    tapTile(other);
    EXPECT_TRUE(row->m_isTouched);
    EXPECT_EQ(row->m_touchedIndex, other);
    EXPECT_EQ(row->m_touchCount, 1);
    // Only a touched target fades; a plain tile keeps its full opacity.
    EXPECT_EQ(row->getItemAtPos(other)->getOpacity(), 255);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], row);

    // A touched target turns pale, and a second touch still counts.
    tapTile(target);
    tapTile(target);
    EXPECT_EQ(row->m_touchedIndex, target);
    EXPECT_EQ(row->m_touchCount, 3);
    EXPECT_EQ(row->getTargetNode()->getOpacity(), 80);
    EXPECT_EQ(heard.size(), 3u);

    // A new target clears the bookkeeping and the pale look.
    row->randTarget(false);
    EXPECT_FALSE(row->m_isTouched);
    EXPECT_EQ(row->m_touchCount, 0);
    EXPECT_EQ(row->getTargetNode()->getOpacity(), 255);

    // While touch handling is off nothing changes and the owner hears nothing.
    row->setTouchHandling(false);
    tapTile(row->getTargetPos());
    EXPECT_FALSE(row->m_isTouched);
    EXPECT_EQ(row->m_touchCount, 0);
    EXPECT_EQ(heard.size(), 3u);

    // Without a block-touch call the row still keeps count.
    row->setTouchHandling(true);
    row->setBlockTouchCall(nullptr);
    tapTile(row->getTargetPos());
    // The count is 1 because randTarget() cleared it and the tap made while handling was off was
    // not added.
    EXPECT_EQ(row->m_touchCount, 1);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(CColorRowTest, TargetLooksInImageMode) {
    CColorRow* row = addRow();
    ASSERT_EQ(blackTiles(row), std::vector<int>{row->getTargetPos()});
    const int first = row->getTargetPos();
    // The target is drawn above its plain neighbours, which stay at order 0.
    EXPECT_EQ(row->getTargetNode()->getLocalZOrder(), 10);

    // setTarget leaves the former target's look in place.
    const int second = (first + 1) % 4;
    row->setTarget(second);
    EXPECT_EQ(row->getTargetPos(), second);
    // Both the old and the new column look like targets now. Code that calls setTarget() has to
    // repaint the others itself, as setNoTargetColor() does next.
    EXPECT_EQ(blackTiles(row).size(), 2u);
    EXPECT_EQ(row->getItemAtPos(second)->getLocalZOrder(), 10);
    EXPECT_EQ(row->getItemAtPos(first)->getLocalZOrder(), 0);
    row->setNoTargetColor(Color3B::WHITE);
    EXPECT_EQ(blackTiles(row), std::vector<int>{second});
    row->setTarget(9);  // out of range: nothing changes
    EXPECT_EQ(row->getTargetPos(), second);

    // restoreTarget brings back an untouched row with one full target.
    tapTile(second);
    row->restoreTarget();
    EXPECT_FALSE(row->m_isTouched);
    EXPECT_EQ(row->m_touchCount, 0);
    EXPECT_EQ(row->getTargetNode()->getOpacity(), 255);

    // Colourful option: the target takes one of the four colourful pictures.
    GameData::getInstance()->setColorSuijiCaise(true);
    row->setTargetColor(Color3B::BLACK);
    const std::string picture = row->getTargetNode()->getDumpImage();
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(picture.rfind("main_caise", 0), 0u) << picture;
    // The chosen picture is also written to the shared data, so painting one row changes the names
    // that later reads there return.
    EXPECT_EQ(dataMgr()->getBlackBlockImage(), picture);
    EXPECT_EQ(dataMgr()->getWhiteBlockImage(), "gameBlock_white.png");
}

TEST_F(CColorRowTest, ColourTilesTakeTheStoredColour) {
    // Must come before addRow(), because creating the row already picks and paints its first
    // target.
    dataMgr()->setIsChangeBlockColor(true);
    // Nothing stored: a new target reads the colour with 42 for every channel.
    CColorRow* row = addRow();
    EXPECT_EQ(row->getRowColour(), Color3B(42, 42, 42));
    EXPECT_EQ(row->getTargetNode()->getColor(), Color3B(42, 42, 42));
    for (zokUISpriteEx* tile : row->getNoTargets()) EXPECT_EQ(tile->getColor(), Color3B::WHITE);

    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("gameColorR", 10);
    store->setIntegerForKey("gameColorG", 120);
    store->setIntegerForKey("gameColorB", 230);
    // The stored channels are read when a target is chosen, so a new target is needed for the new
    // colour to appear.
    row->randTarget(false);
    EXPECT_EQ(row->getTargetNode()->getColor(), Color3B(10, 120, 230));
    for (zokUISpriteEx* tile : row->getNoTargets()) EXPECT_EQ(tile->getColor(), Color3B::WHITE);

    // Paints one tile by position, whether or not it is the target.
    row->setColorAtIndex(0, Color3B::RED);
    EXPECT_EQ(row->getItemAtPos(0)->getColor(), Color3B::RED);
}

TEST_F(CColorRowTest, AnimatedJumpEndsWithOneTargetOnTheNewColumn) {
    CColorRow* row = addRow();
    // Taken before the jump, so the two temporary tiles can be counted and their removal checked.
    const size_t tiles = row->getChildrenCount();
    const int before = row->getTargetPos();
    row->randTarget(true);
    // The new position is valid at once, although the pictures only catch up when the animation
    // ends.
    const int after = row->getTargetPos();
    ASSERT_NE(after, before);
    // Two jumping tiles over plain columns.
    EXPECT_EQ(row->getChildrenCount(), tiles + 2);
    EXPECT_TRUE(blackTiles(row).empty());
    for (Node* child : row->getChildren()) {
        // The row's own tiles carry their position as tag, so an untagged child is one of the
        // jumping tiles. They need order 50 to pass over the columns.
        if (child->getTag() == Node::INVALID_TAG) {
            EXPECT_EQ(child->getLocalZOrder(), 50);
        }
    }
    frames(8);  // 0.4 s: both animations have ended
    EXPECT_EQ(row->getChildrenCount(), tiles);
    EXPECT_EQ(blackTiles(row), std::vector<int>{after});
    EXPECT_EQ(row->getTargetNode()->getLocalZOrder(), 10);
}

TEST_F(CColorRowTest, AMissingTilePictureStillGivesAPlayableRow) {
    // Set before the row is created, so that its tiles are built with a picture that cannot be
    // loaded.
    dataMgr()->setWhiteBlockImage("noSuchTile.png");
    CColorRow* row = addRow();
    for (int i = 0; i < 4; ++i) {
        const Rect box = row->getItemAtPos(i)->getBoundingBox();
        // The box comes from the row's measures and not from the picture: tile 2 still starts at x
        // = 240 and is 120 x 200, which is what lets the tap below find it.
        EXPECT_EQ(box, Rect(120.f * i, 0, 120, 200)) << i;
    }
    tapTile(2);
    EXPECT_EQ(row->m_touchedIndex, 2);
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
