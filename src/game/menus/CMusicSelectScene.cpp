/*
 * Builds the song panel over the menu and keeps its rows, highlight and stored choice in step with
 * the music manager. Row 0 is random play and row k stands for m_musicIds[k - 1], so going from
 * row to song means subtracting one. The table calls _cellProcess to fill a row and _cellTouch
 * when one is chosen, while a timer keeps the chosen song playing. Typed and dropped paths both
 * end in _importSong, whose callback refreshes the manager's songs before _onImported rebuilds the
 * rows. Removal passes through _onRemove and _askRemove to the same _reloadSongs.
 */
#include "game/menus/CMusicSelectScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/menus/CMainMenu.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"
#include "game/ui/zokUITableView.h"

namespace {

constexpr tf::Color4B kDim{0, 0, 0, 100};
constexpr float kRowHeight = 52.f;
// The panel picture is shared with the settings, whose title sits on a dark band at its top;
// rows stay below that band, where their dark titles can be read.
constexpr float kHeaderHeight = 100.f;
constexpr float kBottomMargin = 10.f;
constexpr int kRowPictureTag = 1;
// Rows 0 to 16 have a picture each; the later ones share a second name pattern.
constexpr int kLastNumberedRow = 16;
// Set the first time the panel opens, so that the scrolling demonstration is not repeated.
constexpr const char* kScrollHintKey = "hadScroll";
// Holds the song index, which is the row minus one. Choosing random play leaves the last value in
// place.
constexpr const char* kLastSongKey = "laseSelIndex";
constexpr const char* kFont = "fonts/jianti.ttf";
constexpr tf::Color4B kInk{35, 38, 47, 255};
constexpr tf::Color4B kEntryColour{255, 255, 255, 235};
// The path line lies on the dark band at the panel's top, below its two buttons.
constexpr float kEntryTop = 56.f;
constexpr float kEntryHeight = 40.f;
constexpr float kEntryMargin = 20.f;
// How long a row asks whether its song is to go before it shows its title again.
constexpr float kRemoveAskSeconds = 3.f;
// Bytes of a typed path the line shows: two lines of its text.
constexpr size_t kEntryShown = 80;

// Without the quotes a copied path may come in.
std::string cleanPath(std::string path) {
    const size_t first = path.find_first_not_of(" \t\r\n");
    // Text of nothing but white space ends here; substr would throw if it were given npos as its
    // start.
    if (first == std::string::npos) return {};
    path = path.substr(first, path.find_last_not_of(" \t\r\n") - first + 1);
    // Only a matching pair at both ends is dropped, and only one layer of it. The size check keeps
    // a lone quote from counting as both ends.
    if (path.size() >= 2 && (path.front() == '\'' || path.front() == '"') &&
        path.back() == path.front())
        path = path.substr(1, path.size() - 2);
    return path;
}

// Without its last character (a whole UTF-8 sequence).
void eraseLast(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes have the form 10xxxxxx, so the loop goes on until the leading byte
        // has gone too: for "é", stored as C3 A9, A9 is dropped first and the function returns
        // after C3.
        if ((byte & 0xc0) != 0x80) return;
    }
}

CMusicManager* music() {
    return CSingleton<CMusicManager>::getInstance();
}

}  // namespace

CMusicSelectScene* CMusicSelectScene::create() {
    return tf::createWith(new CMusicSelectScene(),
                          [](CMusicSelectScene* panel) { return panel->init(); });
}

std::string CMusicSelectScene::rowPicture(int row) {
    char name[32];
    // Row 0 gives bk_t_56.png, row 16 gives bk_t_72.png and row 17 gives bk_t_72_1.png.
    if (row <= kLastNumberedRow) {
        std::snprintf(name, sizeof name, "bk_t_%02d.png", row + 56);
    } else {
        std::snprintf(name, sizeof name, "bk_t_72_%d.png", row - kLastNumberedRow);
    }
    return name;
}

CMusicSelectScene::CMusicSelectScene() {
    const tf::Size win = tf::Director::getInstance()->getVisibleSize();

    tf::LayerColor* dim = tf::LayerColor::create(kDim);
    addChild(dim, -2);
    auto* swallow = tf::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Claims the touches that reach the dim layer and passes none on, which keeps the menu behind
    // the panel from reacting.
    swallow->onTouchBegan = [](tf::Touch*, tf::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, dim);

    // One sprite serves the whole list and moves from cell to cell. The RefPtr member keeps it
    // alive while it has no parent.
    m_highlight = zok_CreateSprite("sz_bg_2png.png", false);
    m_highlight->setName(kHighlightName);

    m_background = zok_CreateSprite("sz_bg_1.png", false);
    const tf::Size panel = m_background->getContentSize();
    // Half its height below the bottom edge, so the panel starts just out of sight.
    m_background->setPosition(win.width / 2.f, -panel.height / 2.f);
    addChild(m_background, -1);
    // The panel rises past the centre by 8 % of its height and then settles back: one 500 high
    // overshoots by 40.
    m_background->runAction(tf::Sequence::create(
        tf::EaseIn::create(
            tf::MoveTo::create(0.2f,
                               tf::Vec2(win.width / 2.f, win.height / 2.f + 0.08f * panel.height)),
            0.8f),
        tf::MoveTo::create(0.1f, tf::Vec2(win.width / 2.f, win.height / 2.f)), nullptr));

    CMusicManager* manager = music();
    m_selectedRow = manager->getCurPlayFilenameIndex() == CMusicManager::kNoSong
                        ? 0
                        : static_cast<int>(manager->getCurPlayFilenameIndex()) + 1;
    // Random play decides the marked row even when the manager also reports a current song.
    if (manager->getIsRandomPlayMusic()) m_selectedRow = 0;
    m_previousRow = m_selectedRow;
    // Rows are looked up in this copy, so it has to change together with the cell count, as it
    // does in _reloadSongs.
    m_musicIds = manager->getAllMusicInfos();

    // The list takes what the header and the bottom margin leave: a panel 600 high gives 600 - 100
    // - 10 = 490, centred at 10 + 245 = 255.
    const float listHeight = panel.height - kHeaderHeight - kBottomMargin;
    m_list = zokUITableView::create(tf::Size(panel.width, listHeight),
                                    tf::Size(panel.width, kRowHeight), true);
    m_list->setPosition(panel.width / 2.f, kBottomMargin + listHeight / 2.f);
    m_list->setCellProcessCallback(
        tf::CallFuncN::create([this](tf::Node* cell) { _cellProcess(cell); }));
    m_list->setCellTouchCallback(
        tf::CallFuncN::create([this](tf::Node* cell) { _cellTouch(cell); }));
    m_list->setCellCount(static_cast<int>(m_musicIds.size()) + 1);
    // Loading comes after the callbacks and the count are set, and after m_list is assigned,
    // because _cellProcess reads that member.
    m_list->reloadData();

    tf::UserDefault* store = tf::UserDefault::getInstance();
    if (!store->getBoolForKey(kScrollHintKey, false)) {
        // Stored before the glide runs, so closing the panel early still counts as having seen it.
        store->setBoolForKey(kScrollHintKey, true);
        // Gliding to the far end once shows a first-time player that the list scrolls.
        runAction(tf::Sequence::create(tf::DelayTime::create(0.5f), tf::CallFunc::create([this] {
                                           m_list->getTableView()->setContentOffsetInDuration(
                                               tf::Vec2::ZERO, 1.f);
                                       }),
                                       nullptr));
    }
    m_background->addChild(m_list);

    zokUIButton* close = zokUIButton::create("sz_bt_1.png");
    close->setEndTouchCallback(tf::CallFuncN::create([this](tf::Node*) { _onReturn(); }));
    close->setPosition(perVec2(0.96f, 0.98f, m_background));
    close->setZoomOnTouchDown(false);
    m_background->addChild(close);

    zokUIButton* import = zokUIButton::create("sz_bt_4.png");
    import->setEndTouchCallback(tf::CallFuncN::create([this](tf::Node*) { _onImport();
}));
import->setPosition(perVec2(0.04f, 0.98f, m_background));
import->setZoomOnTouchDown(false);
m_background->addChild(import);

m_entry = tf::LayerColor::create(kEntryColour, panel.width - 2 * kEntryMargin, kEntryHeight);
m_entry->setName(kEntryName);
// The position is the line's lower left corner: on a panel 600 high, y = 600 - 56 - 40 = 504 puts
// its upper edge 56 below the panel's top.
m_entry->setPosition(kEntryMargin, panel.height - kEntryTop - kEntryHeight);
m_entry->setVisible(false);
// The label is 16 narrower than the line and centred on it, which leaves 8 free at each side.
m_entryLabel = tf::Label::createWithTTF(
    "", kFont, 15.f, tf::Size(panel.width - 2 * kEntryMargin - 16.f, kEntryHeight),
    tf::TextHAlignment::LEFT, tf::TextVAlignment::CENTER);
m_entryLabel->setTextColor(kInk);
m_entryLabel->setPosition(perVec2(0.5f, 0.5f, m_entry));
m_entry->addChild(m_entryLabel);
m_background->addChild(m_entry);

auto* typed = tf::EventListenerCustom::create(
    tf::EventDispatcher::kTextInputEvent, [this](tf::EventCustom* event) {
        // The user data is cast without a check, so whoever sends this event must pass a
        // std::string; the same holds for the drop event below.
        _onText(*static_cast<const std::string*>(event->getUserData()));
    });
getEventDispatcher()->addEventListenerWithSceneGraphPriority(typed, this);
auto* dropped = tf::EventListenerCustom::create(
    tf::EventDispatcher::kFileDropEvent, [this](tf::EventCustom* event) {
        _onDrop(*static_cast<const std::string*>(event->getUserData()));
    });
getEventDispatcher()->addEventListenerWithSceneGraphPriority(dropped, this);

// Back to the first note before the timer starts, so the preview opens with the beginning of the
// song.
manager->setCurPlayIndex(1);
schedule([this](float dt) { _playMusic(dt); }, kPreviewInterval, "playMusic");
}

// Timers and actions call lambdas that hold a bare this pointer, so none of them may outlive the
// panel.
CMusicSelectScene::~CMusicSelectScene() {
    stopAllActions();
    unscheduleAllCallbacks();
}

void CMusicSelectScene::onkeyBack() {
    tf::log("CMusicSelectScene onkeyBack");
}

// The table passes null when it needs a new cell, and an existing cell when that one is to be
// filled again. Both cases then go through the shared part below, which must set everything that
// depends on the row.
void CMusicSelectScene::_cellProcess(tf::Node* node) {
    const int row = m_list->getCurrentIndex();
    // Row 0 and rows past the end are ruled out before m_musicIds is indexed.
    const bool own = row > 0 && row <= static_cast<int>(m_musicIds.size()) &&
                     music()->isImportedSong(m_musicIds[row - 1]);
    // The player's songs have no picture of their title: the game writes it beside a note.
    const std::string picture = own ? kOwnRowPicture : rowPicture(row);
    tf::Node* cell = node;
    if (!cell) {
        cell = m_list->addCell();
        tf::Sprite* sprite = zok_CreateSprite(picture, false);
        // Centred in the row, whatever width the panel picture gives the rows.
        sprite->setPosition(perVec2(0.5f, 0.5f, cell));
        cell->addChild(sprite, 0, kRowPictureTag);
        const tf::Size size = sprite->getContentSize();
        // Where the shipped rows have their titles (centred at 57 % of the row, beside the dot),
        // clear of the cross.
        tf::Label* title =
            tf::Label::createWithTTF("", kFont, 22.f, tf::Size(size.width * 0.64f, kRowHeight),
                                     tf::TextHAlignment::CENTER, tf::TextVAlignment::CENTER);
        title->setTextColor(kInk);
        title->setPosition(sprite->getPosition() + tf::Vec2(size.width * 0.07f, 0.f));
        cell->addChild(title, 1, kTitleTag);
        zokUIButton* remove = zokUIButton::create("sz_bt_3.png");
        remove->setZoomOnTouchDown(false);
        remove->setPosition(sprite->getPosition() + tf::Vec2(size.width * 0.44f, 0.f));
        // The row is read from the tag at the moment of the touch, since by then the cell may
        // serve another row than the one it was made for.
        remove->setEndTouchCallback(tf::CallFuncN::create([this, cell, remove](tf::Node*) {
            // A row half out of the list must not take a touch meant for the panel.
            const tf::Vec2 at = remove->getParent()->convertToWorldSpace(remove->getPosition());
            if (m_list->getTableView()->getViewRect().containsPoint(at)) _onRemove(cell->getTag());
        }));
        cell->addChild(remove, 1, kRemoveTag);
    }
    // The row number shows in node dumps, so a script can find a row.
    cell->setTag(row);
    auto* sprite = dynamic_cast<tf::Sprite*>(cell->getChildByTag(kRowPictureTag));
    // A reused cell still carries the picture of its former row.
    if (sprite) sprite->setSpriteFrame(zok_GetSpriteFrame(picture));
    if (auto* title = dynamic_cast<tf::Label*>(cell->getChildByTag(kTitleTag))) {
        const std::string name = own ? music()->getDisplayNameByKey(m_musicIds[row - 1]) : "";
        const bool asking = own && row == m_removeAsked;
        title->setString(asking ? getLocalString("removeAsk") : name);
        // The question is longer than most titles.
        title->setScale(asking ? 0.8f : 1.f);
        // The title, like the cross below, is hidden rather than removed, so the cell can show one
        // of the player's songs later.
        title->setVisible(own);
    }
    if (tf::Node* remove = cell->getChildByTag(kRemoveTag)) remove->setVisible(own);
    if (row == m_selectedRow) {
        // A node can have only one parent, so the highlight leaves its former cell before it joins
        // this one.
        if (m_highlight->getParent()) m_highlight->removeFromParentAndCleanup(false);
        m_highlight->setVisible(true);
        m_highlight->setPosition(sprite ? sprite->getPosition() : perVec2(0.5f, 0.5f, cell));
        cell->addChild(m_highlight, -1);
    } else if (cell->getChildByName(kHighlightName)) {
        // The cell still carries the highlight from an earlier row or choice. It stays hidden
        // until the selected row is drawn again.
        m_highlight->setVisible(false);
    }
}

void CMusicSelectScene::_cellTouch(tf::Node* node) {
    auto* cell = dynamic_cast<tf::TableViewCell*>(node);
    if (!cell) return;
    // Set before the two redraws, because _cellProcess compares rows with it. Going from row 3 to
    // row 5, the redraw of 3 hides the highlight and the redraw of 5 takes it over.
    m_selectedRow = cell->getIdx();
    m_list->updateCellAtIndex(m_previousRow);
    m_list->updateCellAtIndex(m_selectedRow);
    m_previousRow = m_selectedRow;

    CMusicManager* manager = music();
    manager->setIsRandomPlayMusic(m_selectedRow == 0);
    if (m_selectedRow == 0) {
        manager->doRandomMusic();
        // This flag is false for random play and true for a chosen song, the reverse of the value
        // given to setIsRandomPlayMusic.
        GameData::getInstance()->setMusicSuiji(false);
        return;
    }
    // Touching row 4 stores and plays song index 3.
    const int song = m_selectedRow - 1;
    tf::UserDefault::getInstance()->setIntegerForKey(kLastSongKey, song);
    GameData::getInstance()->setMusicSuiji(true);
    manager->setCurPlayFileName(static_cast<unsigned>(song));
    // The new song starts at its first note, not at the place the previous preview had reached.
    manager->setCurPlayIndex(1);
}

void CMusicSelectScene::_playMusic(float) {
    // The timer keeps running while the random row is chosen, but its ticks do nothing.
    if (m_selectedRow != 0) music()->doPlayMusic(true);
}

void CMusicSelectScene::onExit() {
    // The erase and return keys belong to the game again.
    getEventDispatcher()->setTextEntry(false);
    CSceneEx::onExit();
}

void CMusicSelectScene::_onImport() {
    _openEntry(!m_entry->isVisible());
}

void CMusicSelectScene::_openEntry(bool open) {
    m_entry->setVisible(open);
    getEventDispatcher()->setTextEntry(open);
    // Opening and closing both drop an unfinished path, so a later return key cannot import text
    // from an earlier visit.
    m_typedPath.clear();
    if (open) _showEntry(getLocalString("importHint"));
}

void CMusicSelectScene::_showEntry(const std::string& text) {
    m_entryLabel->setString(text);
}

void CMusicSelectScene::_onText(const std::string& text) {
    // The listener stays registered while the line is closed, so text that arrives then is ignored
    // here.
    if (!m_entry->isVisible()) return;
    if (text == tf::EventDispatcher::kEnterText) {
        // A blank line does nothing on return. The raw text is handed on, as _importSong cleans it
        // itself.
        if (!cleanPath(m_typedPath).empty()) _importSong(m_typedPath);
        return;
    }
    if (text == tf::EventDispatcher::kEraseText) {
        eraseLast(m_typedPath);
    } else {
        // Control characters are left out. The unsigned cast keeps the bytes of multi-byte UTF-8
        // characters, which would count as negative where char is signed.
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x20) m_typedPath += c;
    }
    // A long path shows its end, where the file's name is.
    size_t from = m_typedPath.size() > kEntryShown ? m_typedPath.size() - kEntryShown : 0;
    while (from > 0 && (static_cast<unsigned char>(m_typedPath[from]) & 0xc0) == 0x80) ++from;
    // For a path of 100 bytes, from starts at 20 and moves past continuation bytes, so the cut
    // falls between two characters. The bar at the end serves as a cursor and is not part of
    // m_typedPath.
    _showEntry((from > 0 ? "…" : "") + m_typedPath.substr(from) + "|");
}

void CMusicSelectScene::_onDrop(const std::string& path) {
    // The line is where the import reports. It has to open first, or its hint would replace the
    // progress text.
    if (!m_entry->isVisible()) _openEntry(true);
    _importSong(path);
}

void CMusicSelectScene::_importSong(const std::string& path) {
    // One import runs at a time. A second path is not queued, though a typed one stays in
    // m_typedPath for another try.
    if (m_importing) return;
    // Copied before the clear below, because path can be a reference to m_typedPath itself.
    const std::string file = cleanPath(path);
    m_typedPath.clear();
    _showEntry(getLocalString("importing"));
    // Taken before the import so that _onImported can tell which id is new.
    const std::vector<std::string> before = music()->getAllMusicInfos();
    // Kept until the import ends, even if the panel closes first.
    tf::RefPtr<CMusicSelectScene> panel(this);
    // Set before the call, so that the flag still ends up cleared if the host answers at once.
    m_importing = true;
    // The captures are copies, since the answer can come after this function has returned.
    CPlatformDelegate::importSong(file, [panel, file, before](const std::string& error) {
        panel->m_importing = false;
        // The manager learns of the song even if the panel has closed meanwhile; the rows are
        // rebuilt only while the panel still has a parent.
        if (error.empty()) music()->reloadImportedSongs();
        if (panel->getParent()) panel->_onImported(file, before, error);
    });
}

void CMusicSelectScene::_onImported(const std::string& file, const std::vector<std::string>& before,
                                    const std::string& error) {
    if (!error.empty()) {
        _showEntry(getLocalString("importFailed") + error);
        return;
    }
    // The new song, or the file's name for the one it replaced.
    std::string title;
    // An imported id that the earlier list lacks is the new song. If the import replaced a song
    // under the same id, nothing matches and the title stays empty.
    for (const std::string& id : music()->getAllMusicInfos()) {
        if (music()->isImportedSong(id) &&
            std::find(before.begin(), before.end(), id) == before.end())
            title = music()->getDisplayNameByKey(id);
    }
    // "/music/a.mid" gives "a.mid". Without a slash find_last_of returns npos, and npos + 1 wraps
    // to 0, which keeps the whole name.
    if (title.empty()) title = file.substr(file.find_last_of('/') + 1);
    _showEntry(getLocalString("imported") + title);
    _reloadSongs();
}

void CMusicSelectScene::_onRemove(int row) {
    // The song list is being written beside the game until the import ends.
    if (m_importing || row < 1 || row > static_cast<int>(m_musicIds.size())) return;
    const std::string id = m_musicIds[row - 1];
    // Only an imported song can go, whatever row number was passed in.
    if (!music()->isImportedSong(id)) return;
    // A slip of the finger costs no song: the first tap asks, a second one soon after removes.
    if (row != m_removeAsked) {
        _askRemove(row);
        return;
    }
    // Withdrawn before the host is asked, so the row shows its title again even when the removal
    // fails.
    _askRemove(-1);
    if (!CPlatformDelegate::removeSong(id)) return;
    // The manager comes first, because _reloadSongs takes the new ids from it.
    music()->reloadImportedSongs();
    _reloadSongs();
}

// At most one row asks at a time: a row number moves the question there and starts its countdown,
// while -1 withdraws it.
void CMusicSelectScene::_askRemove(int row) {
    const int before = m_removeAsked;
    // Changed before the redraws, since _cellProcess reads it to choose between question and
    // title.
    m_removeAsked = row;
    if (before > 0) m_list->updateCellAtIndex(before);
    // An older countdown would cut the new question short: with one row asked at second 0 and
    // another at second 2, the second would last 1 s instead of 3.
    unschedule("forgetRemove");
    if (row <= 0) return;
    m_list->updateCellAtIndex(row);
    scheduleOnce([this](float) { _askRemove(-1); }, kRemoveAskSeconds, "forgetRemove");
}

void CMusicSelectScene::_reloadSongs() {
    // Row numbers may shift below, so an open question is withdrawn while its row still means the
    // same song.
    _askRemove(-1);
    CMusicManager* manager = music();
    m_musicIds = manager->getAllMusicInfos();
    // Read anew from the manager, as an added or removed song can change which row the current one
    // has.
    m_selectedRow = manager->getIsRandomPlayMusic() ||
                            manager->getCurPlayFilenameIndex() == CMusicManager::kNoSong
                        ? 0
                        : static_cast<int>(manager->getCurPlayFilenameIndex()) + 1;
    m_previousRow = m_selectedRow;
    // Detached before the rows are rebuilt; the selected row takes it up again when it is drawn.
    if (m_highlight->getParent()) m_highlight->removeFromParentAndCleanup(false);
    m_list->setCellCount(static_cast<int>(m_musicIds.size()) + 1);
    m_list->reloadData();
    // The player's songs are the last rows: the list shows its end, where the change is.
    m_list->getTableView()->setContentOffset(tf::Vec2::ZERO);
}

void CMusicSelectScene::_onReturn() {
    // Removal can drop the last other reference to the panel, and this one keeps it alive until
    // the function ends.
    tf::RefPtr<CMusicSelectScene> keep(this);
    // Fetched before the removal, after which the panel no longer has a parent.
    tf::Node* parent = getParent();
    removeFromParent();
    if (!parent) return;
    if (tf::Node* settings = parent->getChildByName(CMainMenu::kSettingViewName)) {
        settings->setVisible(true);
    }
}
