#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/catalogue/FakeModeRow.h"
#include "game/menus/BtnPopDialog.h"
#include "game/menus/CModeSel_New.h"
#include "game/menus/CPopMenu.h"
#include "game/menus/MenusFixture.h"
#include "game/menus/SlideLayer.h"
#include "game/ui/MySprite.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

using Row = CModeTable::Row;
using Prefix = CModeTable::EventPrefix;

// The mode selection pushed over a plain scene, with the host's events recorded and stand-in
// rows for the modes a test makes playable.
class CModeSelTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        HostRegistry::getInstance()->add(CJavaHelper::kFunctionLibrary, "doEventByName",
                                         "(Ljava/lang/String;)V", [this](const HostArgs& args) {
                                             events.push_back(std::get<std::string>(args.at(0)));
                                             return HostValue(false);
                                         });
        // No stand-in rows of an earlier test, nor rows of the built games: each test says
        // which modes are playable.
        for (const auto& [mode, row] : FakeModeRow::table()->rows()) modes.push_back(mode);
        for (int mode : modes)
            hidden.push_back(std::make_unique<FakeModeRow>(FakeModeRow::unbuilt(mode)));
    }
    void TearDown() override {
        // The playable rows were made last and go first, then the unbuilt ones. The starters hold
        // a pointer to this fixture, so the rows must not outlive it.
        rows.clear();
        hidden.clear();
        MenusTest::TearDown();
    }

    // Makes `mode` playable; its starter records (mode, sub) and makes a plain scene.
    void playable(int mode, const std::string& event, int subModes = 0,
                  Prefix prefix = Prefix::Dash, bool replayOnly = false) {
        // With 0 sub-modes a tapped tile starts its game at once; with more it opens a pop-up
        // first.
        Row row = FakeModeRow::basedOn(mode, subModes);
        row.event = event;
        row.prefix = prefix;
        row.replayOnly = replayOnly;
        // `mode` is captured by value because the starter runs long after this call has returned.
        // The empty scene takes the game's place on the scene stack.
        row.start = [this, mode](int sub) {
            started.push_back({mode, sub});
            return tf::Scene::create();
        };
        rows.push_back(std::make_unique<FakeModeRow>(row));
    }

    CModeSel_New* open() {
        CModeSel_New* sel = CModeSel_New::create();
        EXPECT_TRUE(sel);
        director()->pushScene(sel);
        frames(2);
        // Whatever the opening itself reported is dropped, so a test sees just what its own
        // touches cause. `started` is left alone: a test that counts starts over several openings
        // clears it itself.
        events.clear();
        calls.clear();
        return sel;
    }

    // Tiles hang under the moving items node and the bottom buttons directly under the selection,
    // so one tag, such as 0 to 3, can name both a tile and a button. A missing tag or a node of
    // another type gives null.
    static zokUISpriteEx* tile(CModeSel_New* sel, int tag) {
        return dynamic_cast<zokUISpriteEx*>(sel->getMenuItemNodes()->getChildByTag(tag));
    }
    static MySprite* button(CModeSel_New* sel, int tag) {
        return dynamic_cast<MySprite*>(sel->getChildByTag(tag));
    }
    // The dialog is recognised by its type among the direct children; null means that none is
    // open.
    static BtnPopDialog* dialogOf(CModeSel_New* sel) {
        for (tf::Node* child : sel->getChildren()) {
            if (auto* dialog = dynamic_cast<BtnPopDialog*>(child)) return dialog;
        }
        return nullptr;
    }
    // The parent's conversion includes how far the pages have moved, so a tile on a later page
    // yields a point in the window once that page is shown. The node must have a parent.
    static tf::Vec2 centreOf(const tf::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // A finger put down on `at`, dragged sideways by `dx` in `steps` moves, and lifted.
    static void drag(tf::Vec2 at, float dx, int steps = 1) {
        // The moves are evenly spaced and the lift repeats the last position, so `dx` is the full
        // distance whatever the step count. With -0.8 widths in 8 steps, each move covers a tenth
        // of the width.
        down(at.x, at.y);
        for (int i = 1; i <= steps; ++i) {
            move(at.x + dx * static_cast<float>(i) / static_cast<float>(steps), at.y);
            frames(2);
        }
        up(at.x + dx, at.y);
    }
    // Looks at the recorded starts and not at the scene stack, so the answer covers the time since
    // `started` was last cleared.
    bool pushedAGame() const { return !started.empty(); }

    struct Start {
        int mode;
        int sub;
        bool operator==(const Start&) const = default;
    };
    std::vector<std::string> events;
    std::vector<Start> started;

  private:
    std::vector<int> modes;
    std::vector<std::unique_ptr<FakeModeRow>> rows;
    std::vector<std::unique_ptr<FakeModeRow>> hidden;
};

TEST_F(CModeSelTest, AllTilesLieOnFourPagesAndModesWithoutARowAreGrey) {
    playable(0, "Classic", 4);
    playable(17, "shootmoon");
    CModeSel_New* sel = open();

    EXPECT_EQ(sel->getPageCount(), 4);
    ASSERT_EQ(sel->getPageDots().size(), 4u);
    const float width = director()->getWinSize().width;
    for (int tag = 0; tag < FakeModeRow::table()->modeCount(); ++tag) {
        zokUISpriteEx* t = tile(sel, tag);
        ASSERT_TRUE(t) << "tile " << tag;
        EXPECT_EQ(t->getNormalSpriteFrame(), "cai_" + std::to_string(tag + 1) + ".png");
        EXPECT_EQ(t->isGray(), tag != 0 && tag != 17) << "tile " << tag;
        // Same place in the grid, one window width further per page.
        const zokUISpriteEx* first = tile(sel, tag % CModeSel_New::kTilesPerPage);
        // The division drops the remainder: tile 17 is on page 17 / 12 = 1 and is compared with
        // tile 5, one width to its left.
        EXPECT_NEAR(t->getPositionX(), first->getPositionX() + width * (tag / 12), 0.01f);
        EXPECT_NEAR(t->getPositionY(), first->getPositionY(), 0.01f);
        const bool badged =
            tag == 2 || tag == 3 || tag == 16 || tag == 24 || tag == 29 || tag == 34;
        EXPECT_EQ(t->getChildrenCount(), badged ? 1u : 0u) << "badge of tile " << tag;
    }
    // Three columns, four rows, left to right and top to bottom, all above the page dots.
    EXPECT_LT(tile(sel, 0)->getPositionX(), tile(sel, 1)->getPositionX());
    EXPECT_GT(tile(sel, 0)->getPositionY(), tile(sel, 3)->getPositionY());
    // Tile 9 opens the fourth row, so its lower edge stands for the bottom of the grid.
    EXPECT_GT(tile(sel, 9)->getBoundingBox().getMinY(), sel->getPageDots()[0]->getPositionY());
    EXPECT_LE(tile(sel, 2)->getBoundingBox().getMaxX(), width);

    // The bottom buttons in a row, 6 points apart, inside the window.
    for (int tag = 1; tag < 4; ++tag) {
        // A button's x position is measured against the right edge of the one before, which gives
        // the gap only while buttons are anchored at their left edge.
        EXPECT_NEAR(button(sel, tag)->getPositionX(),
                    button(sel, tag - 1)->getBoundingBox().getMaxX() + 6.f, 0.01f);
    }
    EXPECT_GT(button(sel, 0)->getPositionX(), 0.f);
    EXPECT_LT(button(sel, 3)->getBoundingBox().getMaxX(), width);
}

TEST_F(CModeSelTest, DragsTurnAtMostOnePageAndNeverStartTheTileUnderTheFinger) {
    playable(1, "wanshengjie");
    const float width = director()->getWinSize().width;
    struct Case {
        const char* what;
        int fromPage;
        float dx;
        int steps;
        int page;
        bool starts;
    };
    // Pairs of cases sit on both sides of a limit: 4 against 5 points for tap or drag, 9 against
    // 11 percent of the width for springing back or turning. Negative distances lead to later
    // pages.
    const Case cases[] = {
        {"a tap that drifts 4 points is a tap", 0, -4.f, 1, 0, true},
        {"5 points is a drag", 0, -5.f, 1, 0, false},
        {"under 10 % springs back", 0, -0.09f * width, 1, 0, false},
        {"over 10 % turns one page", 0, -0.11f * width, 1, 1, false},
        {"back over 10 % turns back", 1, 0.11f * width, 1, 0, false},
        {"a long slow drag still turns one page", 0, -0.8f * width, 8, 1, false},
        {"before the first page it springs back", 0, 0.3f * width, 1, 0, false},
        {"past the last page it springs back", 3, -0.3f * width, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CModeSel_New* sel = open();
        // Each turn drags 30 percent of the width, well over the limit, and 15 frames let the page
        // come to rest. Page 3 takes three rounds, as one drag turns one page.
        for (int page = 0; page < c.fromPage; ++page) {
            drag({400.f, 100.f}, -0.3f * width);
            frames(15);
        }
        ASSERT_EQ(sel->getCurPage(), c.fromPage);
        // Starts from the previous case or from the drags that led to this page must not count, so
        // the record is emptied just before the drag under test.
        started.clear();

        // The second tile of the page's first row; a playable one on the first page.
        drag(centreOf(tile(sel, c.fromPage * 12 + 1)), c.dx, c.steps);
        frames(15);
        EXPECT_EQ(sel->getCurPage(), c.page);
        // The items node moves left by one width per page: page 3 puts it at -3 widths, and a drag
        // that springs back on page 0 leaves it at 0.
        EXPECT_NEAR(sel->getMenuItemNodes()->getPositionX(), -width * c.page, 0.01f);
        EXPECT_NEAR(sel->getPageMarker()->getPositionX(),
                    sel->getPageDots()[c.page]->getPositionX(), 0.01f);
        EXPECT_EQ(pushedAGame(), c.starts);
        EXPECT_FALSE(sel->getIsItemsMoveing());

        // This removes the selection and, after the tap case, the game above it, so the next case
        // begins with a new selection on page 0.
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(CModeSelTest, TileWithoutARowPlaysNoNoteAndStartsNothing) {
    playable(1, "wanshengjie");
    CModeSel_New* sel = open();

    for (int tag : {3, 38}) {
        // gtest captures stderr one stretch at a time, so each capture is ended within its own
        // round. The tap has to leave exactly one log line, which names the mode.
        testing::internal::CaptureStderr();
        tapOn(tile(sel, tag));
        frames(2);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("mode " + std::to_string(tag)), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    EXPECT_TRUE(notes().empty());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(pushedAGame());
    EXPECT_EQ(director()->getRunningScene(), sel);

    // A playable one next to them does both. A game comes in the frame after the one its
    // pictures arrive in, which is the frame after the tap's.
    tapOn(tile(sel, 1));
    frames(3);
    EXPECT_EQ(notes().size(), 1u);
    EXPECT_EQ(started, (std::vector<Start>{{1, 0}}));
    EXPECT_EQ(events, std::vector<std::string>{"wanshengjie"});
    EXPECT_NE(director()->getRunningScene(), sel);
}

TEST_F(CModeSelTest, AModeOnlyTheResultsRandomPlayStartsHasATileThatDoesNothing) {
    // Unlike an unbuilt mode, this one has a row with a working starter, so `replayOnly` is what
    // keeps its tile silent.
    playable(38, "Snake", 0, Prefix::Dash, /*replayOnly=*/true);
    CModeSel_New* sel = open();
    tapOn(tile(sel, 38));
    frames(2);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(director()->getRunningScene(), sel);
}

TEST_F(CModeSelTest, ClassicPopUpFansOutOfTheTileAndItsButtonStartsThatSubMode) {
    playable(0, "Classic", 4);
    CModeSel_New* sel = open();

    zokUISpriteEx* classic = tile(sel, 0);
    const tf::Vec2 centre = centreOf(classic);
    const float height = director()->getWinSize().height;
    // Window pixels, from the top: the tile's middle and an empty spot at the bottom right.
    const int tileX = static_cast<int>(centre.x), tileY = static_cast<int>(height - centre.y);
    const int asideX = 460, asideY = static_cast<int>(height) - 100;
    // The reference colours must be read before the tap, while the screen is still undimmed.
    const tf::Color4B tileLit = pixelAt(tileX, tileY);
    const tf::Color4B asideLit = pixelAt(asideX, asideY);
    tapOn(classic);
    frames(8);
    CPopMenu* menu = sel->getOpenPopMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getMode(), 0);
    EXPECT_FALSE(pushedAGame());
    // Shown in the spotlight, whose hole sits on the tapped tile.
    EXPECT_EQ(menu->getParent(), sel->getSpotlight());
    EXPECT_NEAR(sel->getSpotlight()->getStencil()->getPositionX(), centre.x, 0.01f);
    EXPECT_NEAR(sel->getSpotlight()->getStencil()->getPositionY(), centre.y, 0.01f);

    // From the right of the tile downward: -3, -33, -63 and -93 degrees.
    ASSERT_EQ(menu->getItems().size(), 4u);
    // The pivot lies 2.02 right of the tile's centre and the radius is 181 - 2.02 = 178.98. Item 0
    // at -3 degrees sits about 178.7 right of and 9.4 below the pivot; item 3 at -93 degrees about
    // 9.4 left of and 178.7 below it.
    const tf::Vec2 pivot = centre + tf::Vec2(2.02f, 0.f);
    for (int i = 0; i < 4; ++i) {
        const zokUISpriteEx* item = menu->getItems()[i];
        const float radians = (-3.f - 30.f * i) * std::numbers::pi_v<float> / 180.f;
        EXPECT_NEAR(item->getPositionX(), pivot.x + 178.98f * std::cos(radians), 0.05f) << i;
        EXPECT_NEAR(item->getPositionY(), pivot.y + 178.98f * std::sin(radians), 0.05f) << i;
        EXPECT_FLOAT_EQ(item->getScaleX(), 1.2f);
    }

    // The screen is dimmed but for the tile.
    const tf::Color4B tileDim = pixelAt(tileX, tileY, "catalogue-popup.png");
    // Both colours are read while the pop-up is open, before the choice below starts a game.
    // Beside the tile the sum of the three channels has to fall under half its former value.
    const tf::Color4B asideDim = pixelAt(asideX, asideY);
    EXPECT_EQ(tileDim.r, tileLit.r);
    EXPECT_EQ(tileDim.g, tileLit.g);
    EXPECT_LT(asideDim.r + asideDim.g + asideDim.b, (asideLit.r + asideLit.g + asideLit.b) / 2);

    // In this pop-up the button's index is the sub-mode itself, so item 2 starts {0, 2}. The event
    // has no prefix because the tile was tapped on a page and not in a dialog.
    tapOn(menu->getItems()[2]);
    frames(3);
    EXPECT_EQ(started, (std::vector<Start>{{0, 2}}));
    EXPECT_EQ(events, std::vector<std::string>{"Classic"});
    // Leaving the selection took the menu away.
    EXPECT_EQ(sel->getOpenPopMenu(), nullptr);
    EXPECT_EQ(sel->getSpotlight()->getChildrenCount(), 0u);
}

TEST_F(CModeSelTest, TouchBesideThePopUpFoldsItBackAndTheTileOpensItAgain) {
    playable(0, "Classic", 4);
    CModeSel_New* sel = open();

    tapOn(tile(sel, 0));
    frames(8);
    CPopMenu* menu = sel->getOpenPopMenu();
    ASSERT_TRUE(menu);
    tap(450.f, 300.f);
    // One frame after the touch the menu still exists and is folding, so its pointer may be used
    // here. After eight more it is gone, and only the selection is asked.
    frames(1);
    EXPECT_TRUE(menu->isFolding());
    frames(8);
    EXPECT_EQ(sel->getOpenPopMenu(), nullptr);
    EXPECT_EQ(sel->getSpotlight()->getChildrenCount(), 0u);
    EXPECT_FALSE(pushedAGame());

    tapOn(tile(sel, 0));
    frames(8);
    ASSERT_TRUE(sel->getOpenPopMenu());
    // The back key takes the menu away first, then the selection itself.
    back();
    frames(1);
    EXPECT_EQ(sel->getOpenPopMenu(), nullptr);
    EXPECT_EQ(director()->getRunningScene(), sel);
    back();
    frames(2);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_FALSE(pushedAGame());
}

TEST_F(CModeSelTest, HotDialogTilesFanByTheirColumnAndReportHotEvents) {
    playable(2, "Arcade", 3);
    playable(3, "zhuguang");
    playable(29, "needle", 2);
    playable(34, "2048", 2, Prefix::Underscore);
    // `d` shifts the pivot sideways from the tile's centre, `e` is the reach measured from that
    // centre and `start` is the first button's angle in degrees.
    struct Case {
        int tag;
        float d, e, start;
        int item;
        int sub;
        const char* event;
    };
    // The arcade row counts normal, faster, novice; its first button is novice.
    const Case cases[] = {
        {2, 2.02f, 181.f, 75.f, 0, 2, "H-Arcade"},    // left column
        {29, 0.f, 181.f, 105.f, 1, 1, "H-needle"},    // middle column
        {34, -2.02f, -181.f, -35.f, 1, 1, "H_2048"},  // right column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        CModeSel_New* sel = open();
        tapOn(button(sel, CModeSel_New::kHot));
        frames(1);
        BtnPopDialog* dialog = dialogOf(sel);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(events, std::vector<std::string>{"hot"});
        EXPECT_FALSE(button(sel, CModeSel_New::kHot)->isEnabled());

        // The dialog's tiles share their tags with the tiles on the pages but are nodes of their
        // own, and the fan follows the column in the dialog. Tile 2 is in the right column of its
        // page yet in the left one here.
        auto* hotTile = dynamic_cast<zokUISpriteEx*>(dialog->getPanel()->getChildByTag(c.tag));
        ASSERT_TRUE(hotTile);
        tapOn(hotTile);
        frames(8);
        CPopMenu* menu = sel->getOpenPopMenu();
        ASSERT_TRUE(menu);
        const tf::Vec2 centre = centreOf(hotTile);
        const float radians = c.start * std::numbers::pi_v<float> / 180.f;
        // A negative radius puts the buttons opposite to the angle. In the right column it is -181
        // + 2.02 = -178.98, so at -35 degrees the first button sits about 148.6 left of and 102.7
        // above the tile's centre.
        const float r = c.e - c.d;
        EXPECT_NEAR(menu->getItems()[0]->getPositionX(), centre.x + c.d + r * std::cos(radians),
                    0.05f);
        EXPECT_NEAR(menu->getItems()[0]->getPositionY(), centre.y + r * std::sin(radians), 0.05f);

        // Dropping the dialog's own "hot" leaves just the game's event, whose H- or H_ comes from
        // the prefix kind of the row.
        events.clear();
        tapOn(menu->getItems()[c.item]);
        frames(3);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].sub, c.sub);
        director()->popToRootScene();
        frames(2);
        // Without this the check for a single start would fail from the second case on.
        started.clear();
    }

    // A tile without a pop-up starts at once.
    CModeSel_New* sel = open();
    tapOn(button(sel, CModeSel_New::kHot));
    frames(1);
    tapOn(dialogOf(sel)->getPanel()->getChildByTag(3));
    frames(3);
    EXPECT_EQ(started, (std::vector<Start>{{3, 0}}));
    EXPECT_EQ(events, (std::vector<std::string>{"hot", "H-zhuguang"}));
}

TEST_F(CModeSelTest, FavouritesOpenOnlyWithSixModesAndReportFavouriteEvents) {
    playable(5, "Baoxue");
    // Each mode is played as often as its number says, so 33 leads with 33 plays and 5 comes last.
    // Only mode 5 has a playable row; the list shows the others all the same.
    for (int mode : {5, 9, 12, 20, 31, 33}) {
        for (int i = 0; i < mode; ++i) GameData::getInstance()->addPlayTimesOnce(mode);
    }
    CModeSel_New* sel = open();
    tapOn(button(sel, CModeSel_New::kFavourites));
    frames(1);
    BtnPopDialog* dialog = dialogOf(sel);
    ASSERT_TRUE(dialog);
    const std::array<int, 6> mostPlayed{33, 31, 20, 12, 9, 5};
    EXPECT_EQ(dialog->getTags(), mostPlayed);

    // A touch beside the tiles closes it on the next frame and gives the buttons back.
    tap(240.f, dialog->getPanel()->getPositionY() + 400.f);
    // The tap has been handled but the dialog goes with the next frame, so this check has to stand
    // before the frames are run.
    EXPECT_TRUE(dialogOf(sel));
    frames(2);
    EXPECT_FALSE(dialogOf(sel));
    EXPECT_TRUE(button(sel, CModeSel_New::kFavourites)->isEnabled());
    EXPECT_EQ(button(sel, CModeSel_New::kFavourites)->getLocalZOrder(), 1);
    EXPECT_EQ(GameData::getInstance()->getPopMenuNumber(), 0);

    tapOn(button(sel, CModeSel_New::kFavourites));
    frames(1);
    events.clear();
    tapOn(dialogOf(sel)->getPanel()->getChildByTag(5));
    frames(3);
    EXPECT_EQ(started, (std::vector<Start>{{5, 0}}));
    EXPECT_EQ(events, std::vector<std::string>{"F-Baoxue"});
    director()->popToRootScene();
    frames(2);

    // With fewer than six modes there is no favourites list: nothing opens and the button
    // still works.
    GameData::getInstance()->setMaxModes(5);
    sel = open();
    tapOn(button(sel, CModeSel_New::kFavourites));
    frames(1);
    EXPECT_FALSE(dialogOf(sel));
    EXPECT_TRUE(button(sel, CModeSel_New::kFavourites)->isEnabled());
    EXPECT_EQ(GameData::getInstance()->getPopMenuNumber(), 0);
    // GameData is shared by the whole process, so the limit is put back for later tests. The
    // checks since it was lowered are EXPECTs, which let the test run on to this line even when
    // they fail.
    GameData::getInstance()->setMaxModes(39);
}

TEST_F(CModeSelTest, RandomStartDrawsAnyTagAndADrawWithoutARowStartsNothing) {
    // Every mode but the last, the tile with no game.
    const int last = FakeModeRow::table()->modeCount() - 1;
    for (int mode = 0; mode < last; ++mode) playable(mode, "m" + std::to_string(mode), 3);
    tf::Random::seed(11);
    CModeSel_New* sel = open();

    int nothing = 0;
    const int presses = 80;
    for (int i = 0; i < presses; ++i) {
        // A press that leaves the record at this length has drawn the last tag. That branch skips
        // popScene, because with no game on top the pop would remove the selection itself.
        const size_t before = started.size();
        events.clear();
        tapOn(button(sel, CModeSel_New::kRandom));
        frames(3);
        if (started.size() == before) {
            ++nothing;
            EXPECT_EQ(director()->getRunningScene(), sel);
            EXPECT_EQ(events, std::vector<std::string>{"random"});
            continue;
        }
        const Start s = started.back();
        EXPECT_EQ(s.sub, sel->getChosenSubMode());
        EXPECT_TRUE(s.sub >= 0 && s.sub < 3) << s.sub;
        EXPECT_TRUE(GameData::getInstance()->getSuiJi());
        // The pop-up is skipped and the event is the plain name.
        EXPECT_EQ(events, (std::vector<std::string>{"random", "m" + std::to_string(s.mode)}));
        director()->popScene();
        frames(2);
    }
    EXPECT_GT(nothing, 0) << "the last tag is drawn now and then";
    std::vector<bool> seen(last, false);
    // `seen` has a slot for each playable mode, so at() would throw if the last tag had started a
    // game. Repeats set the same slot, so the count below is of different modes.
    for (const Start& s : started) seen.at(s.mode) = true;
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 30);
}

}  // namespace
