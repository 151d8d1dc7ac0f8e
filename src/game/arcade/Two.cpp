/*
 * Keeps a grid of tile numbers beside the list that owns the tiles. TouchEnded turns a swipe into
 * a direction, checks it against four stored flags, and has the tiles slid and merged cell by cell
 * before one new tile is placed. Placing it recomputes the flags, and when none is left the board
 * is locked and the score handed over. The timed mode adds a countdown that ends through the same
 * lock. Code that changes the board outside a swipe has to call judgeMove, or the next swipe is
 * judged by old flags.
 */
#include "game/arcade/Two.h"

#include <cstdlib>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/arcade/NumberTiled.h"
#include "game/data/GameData.h"
#include "game/host/FullAdsHandler.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUiGlobalData.h"

namespace {

const char* const kModeKey = "twoMoshi";
const char* const kCountdownKey = "Two.updateTimeOne";
constexpr int kStartSeconds = 30;
constexpr int kBonusSeconds = 3;
// A touch that moved no more than this on both axes is a tap, not a swipe.
constexpr int kTapSlack = 10;
constexpr int kBoardOrder = 10;
constexpr int kLabelOrder = 20;
constexpr int kLockOrder = 1000;
constexpr float kLockSeconds = 2.f;

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

}  // namespace

Two::Two() : CMiniGame(kMode) {}

Two* Two::create() {
    return tf::createWith(new Two(), [](Two* scene) { return scene->init(); });
}

// The order matters: the first tiles need m_tileHolder from buildBoard, and buildClock hangs its
// caption on the score plate and prints m_timeLeft. The two opening tiles cannot end the game,
// since two tiles on sixteen cells always leave a way to move.
bool Two::init() {
    if (!CMiniGame::init()) return false;
    m_timerStarted = false;
    m_roundOver = false;
    m_mode = tf::UserDefault::getInstance()->getIntegerForKey(kModeKey);
    if (m_mode == 0 || m_mode == kTimed) {
        showRandomPick("cai_35.png", "bk_t_112.png", m_mode == 0 ? "cdn_t_71.png" : "sjn_t_41.png");
    }
    GameData::getInstance()->setTimeOne(0);

    m_rootLayer = tf::LayerColor::create({255, 255, 255, 255}, winSize().width, winSize().height);
    if (!m_rootLayer) return false;
    addChild(m_rootLayer);
    buildBoard();
    newNumberTiled();
    newNumberTiled();
    tf::Sprite* board = buildScoreBoard();
    if (!board) return false;

    MySprite* exit = MySprite::create("tuchu2048.png",
                                      [](MySprite*) { tf::Director::getInstance()->popScene(); });
    if (exit) {
        exit->setPosition(perVec2(0.1f, 0.95f));
        m_rootLayer->addChild(exit, 11);
    }
    m_timeLeft = kStartSeconds;
    if (m_mode == kTimed) buildClock(board);
    return true;
}

void Two::buildBoard() {
    tf::Sprite* frame = zok_CreateSprite("bjtwo.png");
    zok_ToNodeCenter(frame, m_rootLayer);
    m_rootLayer->addChild(frame);
    // An invisible copy of the board holds the tiles: its corner is the grid's origin.
    m_tileHolder = zok_CreateSprite("bjtwo.png");
    const tf::Size& size = m_tileHolder->getContentSize();
    // A quarter of the width is one column, so an eighth is half a column. For a frame 400 points
    // wide the holder moves 400 / 8 - 8 = 42 points to the right.
    m_tileHolder->setPosition(frame->getPosition() +
                              tf::Vec2(size.width / 8.f - 8.f, size.height / 8.f - 8.f));
    m_tileHolder->setOpacity(0);
    m_rootLayer->addChild(m_tileHolder);
}

tf::Sprite* Two::buildScoreBoard() {
    zokUiGlobalData::getInstance()->setLabelFontSize(30);
    tf::Sprite* board = zok_CreateScorePlate(m_scoreLabel, kLabelOrder);
    m_rootLayer->addChild(board, kBoardOrder);
    // Without the label init fails, which is why moveAllTiled can write the score unchecked.
    if (!m_scoreLabel) return nullptr;
    m_scoreLabel->setScale(1.4f);
    return board;
}

void Two::buildClock(tf::Sprite* board) {
    // Under the score plate: the caption, then the seconds left and their unit.
    m_timeCaption = zok_CreateSprite("shijianming.png");
    const tf::Size& caption = m_timeCaption->getContentSize();
    m_timeCaption->setAnchorPoint({0.f, 0.5f});
    m_timeCaption->setPosition(0.f, -caption.height);
    board->addChild(m_timeCaption);
    m_timeLabel = zokUILabel::create("shijianshuzi.png", 27, 41, '0');
    if (!m_timeLabel) return;
    m_timeLabel->setHorizontalAlignment(zokUILabel::kLeft);
    m_timeLabel->setString(std::to_string(m_timeLeft));
    m_timeLabel->setPosition(caption.width + 6.f, caption.height * 0.5f);
    m_timeCaption->addChild(m_timeLabel);
    m_secondsSprite = zok_CreateSprite("shijians.png");
    m_secondsSprite->setAnchorPoint({0.f, 0.5f});
    m_timeCaption->addChild(m_secondsSprite);
    placeSecondsSprite();
}

// Puts the unit right behind the digits. Their width changes with the text, as from 10 to 9, so
// this has to follow each change of the string.
void Two::placeSecondsSprite() {
    if (!m_timeLabel || !m_secondsSprite) return;
    m_secondsSprite->setPosition(m_timeLabel->getPositionX() + m_timeLabel->getContentSize().width,
                                 m_timeLabel->getPositionY());
}

// Only the sub-mode key is carried over. The mode is read again from storage in init, which does
// not look at the key, so setting it after create is early enough.
CMiniGame* Two::createAgain() const {
    Two* again = create();
    if (again) again->setSubModeKey(m_subModeKey);
    return again;
}

void Two::onExit() {
    CMiniGame::onExit();
    FullAdsHandler::getInstance()->cleanFullCallbacks();
}

// A cell holds the tile's place in m_tiles plus one, which leaves 0 to mean empty: a 3 stands for
// m_tiles[2]. Nothing is range-checked, so callers keep row and column within 0 to 3.
NumberTiled* Two::tileAt(int row, int col) const {
    const int index = m_board[row][col];
    return index > 0 ? m_tiles[index - 1].get() : nullptr;
}

std::array<std::array<int, Two::kSize>, Two::kSize> Two::getValues() const {
    std::array<std::array<int, kSize>, kSize> values{};
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (NumberTiled* tile = tileAt(r, c)) values[r][c] = tile->getValue();
    return values;
}

// Detaches the old tiles from the scene before dropping the list that owns them. Only the swipe
// flags are renewed at the end: score and clock stay as they were, and a blocked board does not
// end the game here.
void Two::setValues(const std::array<std::array<int, kSize>, kSize>& values) {
    for (auto& tile : m_tiles) tile->removeFromParent();
    m_tiles.clear();
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            m_board[r][c] = 0;
            if (values[r][c] == 0) continue;
            NumberTiled* tile = NumberTiled::create();
            if (!tile) continue;
            tile->setKind(NumberTiled::kPlain);
            tile->setValue(values[r][c]);
            placeTile(tile, r, c);
        }
    }
    judgeMove();
}

// The list grows first, so its new size is the number for the cell: with three tiles present the
// newcomer becomes m_tiles[3] and the cell gets 4. The cell must be empty beforehand.
void Two::placeTile(NumberTiled* tile, int row, int col) {
    m_tileHolder->addChild(tile);
    tile->moveTo(row, col);
    m_tiles.emplace_back(tile);
    m_board[row][col] = static_cast<int>(m_tiles.size());
}

void Two::newNumberTiled() {
    NumberTiled* tile = NumberTiled::create();
    if (!tile) return;
    tile->setScale(0.f);
    tile->runAction(tf::Sequence::create(
        tf::DelayTime::create(0.f), tf::CallFunc::create([this] {
            // The tiles that merged in this swipe pulse once.
            for (auto& t : m_tiles) {
                if (t->getCanMerge()) continue;
                t->runAction(tf::Sequence::create(tf::ScaleTo::create(0.1f, 1.2f),
                                                  tf::ScaleTo::create(0.1f, 1.f), nullptr));
            }
        }),
        tf::DelayTime::create(0.15f), tf::ScaleTo::create(0.3f, 1.f), nullptr));

    const int empty = kSize * kSize - static_cast<int>(m_tiles.size());
    // Keeps the modulo below from dividing by zero. A swipe does not end up here, because a full
    // board can change only by a merge, which frees a cell.
    if (empty == 0) return;
    int pick = static_cast<int>(tf::Random::lrand48() % empty);
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            // An occupied cell is skipped before pick is touched, so pick counts empty cells
            // alone: a pick of 2 passes two of them and lands on the third.
            if (m_board[r][c] != 0 || pick-- != 0) continue;
            placeTile(tile, r, c);
            r = c = kSize;
        }
    }

    judgeMove();
    if (m_canMoveUp || m_canMoveDown || m_canMoveLeft || m_canMoveRight) return;
    // Otherwise the clock could run out during the lock and start a second one.
    stopCountdown();
    lockAndEnd("");
}

void Two::lockAndEnd(const std::string& picture) {
    tf::LayerColor* lock = addTouchCover(kLockOrder);
    if (!lock) return;
    if (!picture.empty()) {
        tf::Sprite* sign = zok_CreateSprite(picture);
        zok_ToNodeCenter(sign, lock);
        lock->addChild(sign);
    }
    lock->runAction(tf::Sequence::create(tf::DelayTime::create(kLockSeconds),
                                         tf::CallFunc::create([this] { GameOver(); }),
                                         tf::RemoveSelf::create(), nullptr));
}

bool Two::TouchBegin(tf::Touch* touch, tf::Event*) {
    const tf::Vec2 at = touch->getLocation();
    m_touchStartX = static_cast<int>(at.x);
    m_touchStartY = static_cast<int>(at.y);
    m_touchActive = true;
    return true;
}

void Two::TouchEnded(tf::Touch* touch, tf::Event*) {
    if (!m_touchActive) return;
    const tf::Vec2 at = touch->getLocation();
    const int dx = static_cast<int>(at.x) - m_touchStartX;
    const int dy = static_cast<int>(at.y) - m_touchStartY;
    if (std::abs(dx) <= kTapSlack && std::abs(dy) <= kTapSlack) return;
    m_touchActive = false;
    MOVE_DIR direction;
    // The longer axis decides and a tie goes to the vertical one: (30, -12) is right and (20, -20)
    // is down.
    if (std::abs(dx) > std::abs(dy)) {
        direction = dx > 0 ? kRight : kLeft;
    } else {
        direction = dy <= 0 ? kDown : kUp;
    }
    // A swipe that cannot change the board is no move at all: no tile, no note, no clock.
    if (!canMove(direction)) return;
    // Has to come before the slide: tiles that merged in an earlier swipe still carry a cleared
    // flag and would refuse to merge.
    for (auto& tile : m_tiles) tile->setCanMerge(true);
    if (m_mode == kTimed && !m_timerStarted) startCountdown();
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    moveAllTiled(direction);
}

bool Two::canMove(MOVE_DIR direction) const {
    switch (direction) {
        case kUp:
            return m_canMoveUp;
        case kDown:
            return m_canMoveDown;
        case kLeft:
            return m_canMoveLeft;
        case kRight:
            return m_canMoveRight;
    }
    return false;
}

void Two::moveAllTiled(MOVE_DIR direction) {
    if (!canMove(direction)) return;
    switch (direction) {
        case kUp:
            moveUp();
            break;
        case kDown:
            moveDown();
            break;
        case kLeft:
            moveLeft();
            break;
        case kRight:
            moveRight();
            break;
    }
    m_scoreLabel->setString(std::to_string(m_score));
    newNumberTiled();
}

void Two::moveUp() {
    slide(1, 0);
}
void Two::moveDown() {
    slide(-1, 0);
}
void Two::moveLeft() {
    slide(0, -1);
}
void Two::moveRight() {
    slide(0, 1);
}

// The order decides the result. Sliding 2, 2, 2, empty to the right, the third 2 goes to the edge,
// the second joins it as a 4, and the first stops beside that. Starting from the left, tiles would
// be stopped by others that have yet to move.
void Two::slide(int dRow, int dCol) {
    for (int line = 0; line < kSize; ++line) {
        for (int k = 0; k < kSize; ++k) {
            // The k-th cell counted from the edge the tiles slide towards.
            const int fromEdge = (dRow > 0 || dCol > 0) ? kSize - 1 - k : k;
            const int row = dRow != 0 ? fromEdge : line;
            const int col = dRow != 0 ? line : fromEdge;
            if (m_board[row][col] != 0) walk(row, col, dRow, dCol);
        }
    }
}

void Two::walk(int row, int col, int dRow, int dCol) {
    NumberTiled* tile = tileAt(row, col);
    for (;;) {
        const int nextRow = row + dRow;
        const int nextCol = col + dCol;
        if (nextRow < 0 || nextRow >= kSize || nextCol < 0 || nextCol >= kSize) return;
        if (m_board[nextRow][nextCol] == 0) {
            m_board[nextRow][nextCol] = m_board[row][col];
            m_board[row][col] = 0;
            tile->moveBy(nextRow, nextCol, dCol, dRow);
            row = nextRow;
            col = nextCol;
            continue;
        }
        NumberTiled* resting = tileAt(nextRow, nextCol);
        // Both flags must be set, which limits a tile to one merge per swipe. Sliding 4, 2, 2,
        // empty to the right makes a 4 at the edge, and the first 4 then stops beside it instead
        // of making 8.
        if (resting->getValue() == tile->getValue() && resting->getCanMerge() &&
            tile->getCanMerge()) {
            merge(tile, resting);
        }
        return;
    }
}

void Two::merge(NumberTiled* moving, NumberTiled* resting) {
    moving->setCanMerge(false);
    resting->setCanMerge(false);
    if (m_mode == kTimed) {
        // Looks at both tiles before the kind is reset below, so two live time tiles give 6
        // seconds.
        for (NumberTiled* tile : {resting, moving}) {
            if (tile->getKind() == NumberTiled::kTime && tile->hasLiveBadge())
                updateTimeIncrease(kBonusSeconds);
        }
    }
    // Read before doubleNumber: two 4s add 4 * 2 = 8.
    m_score += resting->getValue() * 2;
    resting->doubleNumber();
    // The resting tile survives the merge, and without this it could pay its bonus again at the
    // next one.
    if (m_mode == kTimed && resting->hasLiveBadge()) {
        resting->setKind(NumberTiled::kPlain);
        resting->getTimeIcon()->stopAllActions();
        resting->getTimeIcon()->setOpacity(0);
    }
    removeTile(moving);
}

// Erasing shifts the later tiles down by one, so the numbers in the grid must follow. Removing
// number 3 of 5 turns cells 4 and 5 into 3 and 4 and erases m_tiles[2]. The tile's own row and
// column must be current, since its number is found through them.
void Two::removeTile(NumberTiled* tile) {
    const int index = m_board[tile->getRow()][tile->getCol()];
    m_board[tile->getRow()][tile->getCol()] = 0;
    for (auto& row : m_board)
        for (int& cell : row)
            if (cell > index) --cell;
    tile->removeFromParent();
    m_tiles.erase(m_tiles.begin() + (index - 1));
}

// One cell ahead is enough, because in a line with room some tile borders an empty cell or an
// equal tile. In the row 2, 4, empty, empty the 4 opens the way right, while nothing opens left.
void Two::judgeMove() {
    m_canMoveUp = m_canMoveDown = m_canMoveLeft = m_canMoveRight = false;
    // A tile can go that way when its neighbour there is empty or of the same value.
    auto opens = [this](int row, int col, int nextRow, int nextCol) {
        const NumberTiled* tile = tileAt(row, col);
        if (!tile) return false;
        const NumberTiled* next = tileAt(nextRow, nextCol);
        return !next || next->getValue() == tile->getValue();
    };
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            if (r < kSize - 1 && opens(r, c, r + 1, c)) m_canMoveUp = true;
            if (r > 0 && opens(r, c, r - 1, c)) m_canMoveDown = true;
            if (c < kSize - 1 && opens(r, c, r, c + 1)) m_canMoveRight = true;
            if (c > 0 && opens(r, c, r, c - 1)) m_canMoveLeft = true;
        }
    }
}

// The flag stays set after the clock stops, so a later swipe cannot schedule it again.
void Two::startCountdown() {
    m_timerStarted = true;
    schedule([this](float dt) { updateTimeOne(dt); }, 1.f, kCountdownKey);
}

void Two::stopCountdown() {
    unschedule(kCountdownKey);
}

// Counts calls, not elapsed time. The tick that takes 1 to 0 also locks the board.
void Two::updateTimeOne(float) {
    if (m_timeLeft >= 1) {
        --m_timeLeft;
        if (m_timeLabel) m_timeLabel->setString(std::to_string(m_timeLeft));
        placeSecondsSprite();
    }
    if (m_timeLeft > 0) return;
    stopCountdown();
    CSingleton<CMusicManager>::getInstance()->playEffect("music/timeout.wav");
    lockAndEnd("bk_t_1121.png");
}

void Two::updateTimeIncrease(int seconds) {
    CSingleton<CMusicManager>::getInstance()->playEffect("music/timejia.wav");
    m_timeLeft += seconds;
    if (m_timeLabel) m_timeLabel->setString(std::to_string(m_timeLeft));
    placeSecondsSprite();
    if (!m_secondsSprite) return;
    tf::Sprite* bonus = zok_CreateSprite("jia3_1.png");
    bonus->setAnchorPoint({0.5f, 0.f});
    bonus->setPosition(50.f, 0.f);
    m_secondsSprite->addChild(bonus);
    bonus->runAction(tf::Sequence::create(tf::MoveBy::create(0.5f, {0.f, 50.f}),
                                          tf::RemoveSelf::create(), nullptr));
}

void Two::GameOver() {
    if (m_roundOver) return;
    m_roundOver = true;
    ResultHandOff{kMode,
                  getLocalString(m_subModeKey),
                  "two_" + m_subModeKey,
                  static_cast<float>(m_score),
                  std::nullopt,
                  true}
        .replace(this);
}
