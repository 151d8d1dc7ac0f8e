/*
 * Opens the song panel over a plain scene and checks the highlighted row, the preview notes, the
 * stored choice, scrolling, and the import and removal of a player's songs. Row 0 stands for
 * random play, so song n is shown on row n + 1. The tests set the music manager's state before
 * opening the panel, then run frames and compare the notes recorded as host calls with those the
 * song itself yields. Manager, store and dispatcher are used by panel and test alike, so the order
 * of setting, opening and reading matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/host/CPlatformDelegate.h"
#include "game/menus/CMusicSelectScene.h"
#include "game/menus/MenusFixture.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUITableView.h"

namespace {

class CMusicSelectSceneTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so a song list that is too
        // short shows up here and not as odd scrolling later.
        ASSERT_GT(music()->getAllMusicInfos().size(), 14u) << "the generated song list";
        // Not the first opening unless a test says so.
        store()->setBoolForKey("hadScroll", true);
    }

    CMusicSelectScene* open() {
        CMusicSelectScene* panel = CMusicSelectScene::create();
        scene->addChild(panel, 100, "musicSelectScene");
        frames(1);
        return panel;
    }
    static tf::TableView* table(CMusicSelectScene* panel) {
        return panel->getList()->getTableView();
    }
    // The row the highlight is shown on, or -1.
    static int highlightedRow(CMusicSelectScene* panel) {
        // One highlight sprite is hung into the cell of its row, and the cell says which row it
        // shows at present. A highlight that is hidden or has no cell as its parent gives -1.
        tf::Sprite* highlight = panel->getHighlight();
        auto* cell = dynamic_cast<tf::TableViewCell*>(highlight->getParent());
        if (!cell || !highlight->isVisible()) return -1;
        return cell->getIdx();
    }
    // The first `count` notes the current song plays from its start.
    std::vector<std::string> firstNotes(size_t count) {
        // The song is really played, and each host call made meanwhile is taken as a note, less
        // its first five characters. Those calls are then cut off again and the index goes back to
        // 1, so the caller's record is unchanged and the song stands at its start.
        const size_t before = calls.size();
        music()->setCurPlayIndex(1);
        for (size_t i = 0; i < count; ++i) music()->doPlayMusic(true);
        std::vector<std::string> played;
        for (size_t i = before; i < calls.size(); ++i) played.push_back(calls[i].substr(5));
        calls.resize(before);
        music()->setCurPlayIndex(1);
        return played;
    }
};

TEST_F(CMusicSelectSceneTest, RowPicturesFollowTheSongOrder) {
    // Up to row 16 the picture number is 56 + row, so row 16 gives 72. From row 17 on the number
    // stays 72 and a suffix of row - 16 is added, as in 18 - 16 = 2.
    const std::pair<int, const char*> cases[] = {{0, "bk_t_56.png"},    {1, "bk_t_57.png"},
                                                 {16, "bk_t_72.png"},   {17, "bk_t_72_1.png"},
                                                 {18, "bk_t_72_2.png"}, {25, "bk_t_72_9.png"}};
    for (const auto& [row, picture] : cases) {
        EXPECT_EQ(CMusicSelectScene::rowPicture(row), picture) << row;
    }
}

TEST_F(CMusicSelectSceneTest, ChosenSongIsHighlightedAndPreviewedFourNotesASecond) {
    music()->setCurPlayFileName(2u);
    music()->setIsRandomPlayMusic(false);
    const std::vector<std::string> expected = firstNotes(4);
    ASSERT_EQ(expected.size(), 4u);
    // The song is left in its middle on purpose: the expected notes can only come if opening the
    // panel rewinds it.
    music()->setCurPlayIndex(7);

    CMusicSelectScene* panel = open();
    EXPECT_EQ(panel->getSelectedRow(), 3);
    EXPECT_EQ(highlightedRow(panel), 3);
    frames(21);  // a little over a second
    EXPECT_EQ(notes(), expected) << "from the first note, four a second";
}

TEST_F(CMusicSelectSceneTest, RandomPlayHighlightsTheFirstRowAndPlaysNothing) {
    music()->doRandomMusic();
    CMusicSelectScene* panel = open();
    EXPECT_EQ(highlightedRow(panel), 0);
    // In the test above 21 frames bring four notes, so 30 silent frames show that no preview runs.
    frames(30);
    EXPECT_TRUE(notes().empty());
}

TEST_F(CMusicSelectSceneTest, TouchingRowsStoresTheChoice) {
    music()->setCurPlayFileName(0u);
    music()->setIsRandomPlayMusic(false);
    CMusicSelectScene* panel = open();
    frames(10);

    // Row 4 is song 3. The defaults passed to the store below are the opposite of what is
    // expected, so a key that was not written fails the check too.
    tapOn(table(panel)->cellAtIndex(4));
    EXPECT_EQ(highlightedRow(panel), 4);
    EXPECT_EQ(store()->getIntegerForKey("laseSelIndex", -1), 3);
    EXPECT_FALSE(store()->getBoolForKey("RandomPlay", true));
    EXPECT_TRUE(GameData::getInstance()->getMusicSuiji()) << "the chosen song repeats";
    EXPECT_EQ(music()->getCurPlayFilenameIndex(), 3u);
    const std::vector<std::string> expected = firstNotes(2);
    calls.clear();
    frames(11);
    EXPECT_EQ(notes(), expected) << "the new song from its first note";

    tapOn(table(panel)->cellAtIndex(0));
    EXPECT_EQ(highlightedRow(panel), 0);
    EXPECT_TRUE(store()->getBoolForKey("RandomPlay", false));
    EXPECT_FALSE(GameData::getInstance()->getMusicSuiji());
    // Random play still has a current song; only the preview is silent.
    EXPECT_NE(music()->getCurPlayFilenameIndex(), CMusicManager::kNoSong);
    calls.clear();
    frames(20);
    EXPECT_TRUE(notes().empty()) << "the random row stops the preview";
}

TEST_F(CMusicSelectSceneTest, OnlyTheFirstOpeningScrollsToTheEnd) {
    store()->setBoolForKey("hadScroll", false);
    CMusicSelectScene* first = open();
    // The offset is negative while the first rows show and zero at the end of the list. It has to
    // be read now, before the wait is over and the scrolling begins.
    const tf::Vec2 top = table(first)->getContentOffset();
    ASSERT_LT(top.y, 0.f) << "rows fill from the top";
    frames(8);
    EXPECT_EQ(table(first)->getContentOffset(), top) << "half a second's wait first";
    frames(30);
    EXPECT_EQ(table(first)->getContentOffset(), tf::Vec2::ZERO);
    EXPECT_TRUE(store()->getBoolForKey("hadScroll", false));
    first->_onReturn();

    CMusicSelectScene* second = open();
    // Forty frames are more than the first opening needed for its wait and scroll, so an unchanged
    // offset means that no scroll was started.
    frames(40);
    EXPECT_EQ(table(second)->getContentOffset(), top);
}

TEST_F(CMusicSelectSceneTest, HighlightFollowsItsRowWhenCellsAreReused) {
    music()->setCurPlayFileName(1u);
    music()->setIsRandomPlayMusic(false);
    CMusicSelectScene* panel = open();
    const tf::Vec2 top = table(panel)->getContentOffset();
    ASSERT_EQ(highlightedRow(panel), 2);

    // Going to the end of the list hands row 2's cell to another row, so the highlight must not
    // stay visible on it. The frame after each jump lets the table refill its cells.
    table(panel)->setContentOffset(tf::Vec2::ZERO);
    frames(1);
    EXPECT_EQ(highlightedRow(panel), -1) << "row 2 is out of sight; its cell shows another row";
    table(panel)->setContentOffset(top);
    frames(1);
    EXPECT_EQ(highlightedRow(panel), 2);
}

}  // namespace

namespace {

// The text of the panel's path line.
std::string entryText(CMusicSelectScene* panel) {
    tf::Node* entry = seekNodeByName(panel, CMusicSelectScene::kEntryName);
    // A text that no check expects is returned when the line is missing, so the comparison fails
    // with a readable message instead of reading through a null pointer.
    auto* label = entry && !entry->getChildren().empty()
                      ? dynamic_cast<tf::Label*>(entry->getChildren().front())
                      : nullptr;
    return label ? label->getString() : "<no path line>";
}

TEST_F(CMusicSelectSceneTest, ThePathLineTypesImportsOnReturnAndGivesTheKeysBackWhenClosed) {
    std::vector<std::string> asked;
    HostRegistry::getInstance()->add(CJavaHelper::kFunctionLibrary, "importSong",
                                     "(Ljava/lang/String;)Z", [&](const HostArgs& args) {
                                         // Returning true only accepts the import. Its outcome
                                         // comes later through onSongImported, and until then the
                                         // line stays at "importing".
                                         asked.push_back(std::get<std::string>(args.at(0)));
                                         return HostValue(true);
                                     });
    CMusicSelectScene* panel = open();
    dispatcher()->handleTextInput("ignored while the line is closed");
    EXPECT_FALSE(dispatcher()->isTextEntry());

    panel->_onImport();
    EXPECT_TRUE(dispatcher()->isTextEntry());
    EXPECT_EQ(entryText(panel), getLocalString("importHint"));
    // Erase takes back the final x, then the closing quote and a blank follow. The line shows the
    // text as typed with a bar at its end, while the host gets it without the outer blanks and
    // quotes; the blank inside the path stays.
    dispatcher()->handleTextInput(" 'my songs/tüne.midx");
    dispatcher()->handleTextInput(tf::EventDispatcher::kEraseText);
    dispatcher()->handleTextInput("' ");
    EXPECT_EQ(entryText(panel), " 'my songs/tüne.mid' |");
    dispatcher()->handleTextInput(tf::EventDispatcher::kEnterText);
    EXPECT_EQ(asked, std::vector<std::string>{"my songs/tüne.mid"}) << "without blanks and quotes";
    EXPECT_EQ(entryText(panel), getLocalString("importing"));
    dispatcher()->handleTextInput(tf::EventDispatcher::kEnterText);
    dispatcher()->handleFileDrop("/another.mid");
    EXPECT_EQ(asked.size(), 1u) << "one import at a time";

    // A text that is not empty reports a failure. It also ends the import, so the file dropped
    // below is taken up again.
    CPlatformDelegate::onSongImported("not a standard MIDI file");
    frames(1);
    EXPECT_EQ(entryText(panel), getLocalString("importFailed") + "not a standard MIDI file");

    // A host without song import says so.
    HostRegistry::getInstance()->remove(CJavaHelper::kFunctionLibrary, "importSong");
    dispatcher()->handleFileDrop("/dropped.mid");
    frames(1);
    EXPECT_EQ(entryText(panel), getLocalString("importFailed") + "songs cannot be imported here");

    panel->_onReturn();
    EXPECT_FALSE(dispatcher()->isTextEntry()) << "erase and return are the game's keys again";
}

}  // namespace

namespace {

TEST_F(CMusicSelectSceneTest, APlayersSongGoesOnlyOnASecondTouchOfItsCross) {
    const std::string songs = tf::FileUtils::getInstance()->getWritablePath() + "songs/";
    std::filesystem::create_directories(songs);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the manager reads them.
    std::ofstream(songs + "musicList.xml")
        << "<music><item id=\"mine\" filename=\"mine.plist\" englishName=\"Mine\"/></music>";
    std::ofstream(songs + "mine.plist")
        << "<plist><dict><key>0</key><string>0</string><key>1</key><string>C4</string></dict>"
           "</plist>";
    music()->reloadImportedSongs();
    std::vector<std::string> removed;
    HostRegistry::getInstance()->add(CJavaHelper::kFunctionLibrary, "removeSong",
                                     "(Ljava/lang/String;)Z", [&](const HostArgs& args) {
                                         removed.push_back(std::get<std::string>(args.at(0)));
                                         return HostValue(true);
                                     });
    CMusicSelectScene* panel = open();
    // The new song is the last one, and with the random row in front its row equals the number of
    // songs. The count must therefore be taken after the reload.
    const int row = static_cast<int>(music()->getAllMusicInfos().size());
    table(panel)->setContentOffset(tf::Vec2::ZERO);
    frames(1);
    const auto title = [&] {
        // The cell is looked up at each call because the table may give the row another one; a row
        // out of sight has none.
        tf::TableViewCell* cell = table(panel)->cellAtIndex(row);
        auto* label =
            cell ? dynamic_cast<tf::Label*>(cell->getChildByTag(CMusicSelectScene::kTitleTag))
                 : nullptr;
        return label && label->isVisible() ? label->getString() : "<no title>";
    };
    EXPECT_EQ(title(), "Mine");

    panel->_onRemove(row);
    EXPECT_EQ(title(), getLocalString("removeAsk"));
    // The question lapses within 61 frames, so the next touch asks anew. Only two touches in quick
    // succession send the song's id to the host, and they send it once.
    frames(61);
    EXPECT_EQ(title(), "Mine") << "a question not answered is forgotten";
    EXPECT_TRUE(removed.empty());
    panel->_onRemove(row);
    panel->_onRemove(row);
    EXPECT_EQ(removed, std::vector<std::string>{"mine"});

    // The files go first and the reload follows, so the manager drops the song before later tests
    // in the same process count the rows.
    std::filesystem::remove_all(songs);
    music()->reloadImportedSongs();
}

}  // namespace
