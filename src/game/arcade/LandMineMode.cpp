/*
 * Runs a minesweeper round as a scene: the player digs or flags cells until the board is solved or
 * a mine goes off. The cell arrays m_mineData, m_flagData and m_openData hold the state, while a
 * cover node on m_board, tagged with the cell's index plus one, marks a cell that can still be
 * touched. Touches go through buttonAt() to menu_callBack(), which acts on release, and update()
 * turns a long hold into a flag. judgeWinAndEnd() looks for a win after a move, a dug mine goes
 * straight to GameOver(), and both outcomes end in a ResultHandOff.
 */
#include "game/arcade/LandMineMode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/host/CPlatformDelegate.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"

namespace {

const char* const kCover = "CleanMine/sl_cc_1.png";
const char* const kOpenCell = "CleanMine/sl_cc_2.png";
const char* const kMineShown = "CleanMine/sl_cc_3.png";
const char* const kFlag = "CleanMine/sl_cc_4.png";
const char* const kMineHit = "CleanMine/sl_cc_5.png";
const char* const kWrongFlag = "CleanMine/sl_cc_6.png";
const char* const kDigTool = "CleanMine/sl_ba_1.png";
const char* const kFlagTool = "CleanMine/sl_ba_2.png";
// Covers lie above the open cells and their numbers, flags above the covers.
constexpr int kOpenOrder = 0;
constexpr int kCoverOrder = 2;
constexpr int kFlagOrder = 3;
// Orders the scene's own children; the three orders above apply inside m_board.
constexpr int kHudOrder = 1;
// Seconds between the end of play and the result, for a win and a loss alike.
constexpr float kEndDelay = 1.f;
constexpr int kVibrateMs = 500;

// Dividing by kCols gives back the row, and the remainder is the column.
int indexOf(int row, int col) {
    return row * LandMineMode::kCols + col;
}

}  // namespace

LandMineMode::LandMineMode() : CMiniGame(kMode) {}

LandMineMode* LandMineMode::create() {
    return tf::createWith(new LandMineMode(), [](LandMineMode* scene) { return scene->init(); });
}

// The clamped bounds keep the visits on the board: a corner cell gets three, an edge cell five and
// an inner cell eight.
template <class Visit>
void LandMineMode::forNeighbours(int row, int col, Visit visit) {
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kRows - 1); ++r)
        for (int c = std::max(col - 1, 0); c <= std::min(col + 1, kCols - 1); ++c)
            if (r != row || c != col) visit(r, c);
}

bool LandMineMode::init() {
    if (!CMiniGame::init()) return false;
    m_enableTouch = true;
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/CleanMine.plist");
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    // Nine grid steps of 49 * 1.09 = 53.41 make 480.69, so the window is nine steps wide at any
    // size.
    m_scale = win.width / 480.69f;
    m_cellWidth = m_cellHeight = 49.f * m_scale;

    tf::Sprite* background = zok_CreateSprite("CleanMine/sl_bg_1.jpg");
    const tf::Size& size = background->getContentSize();
    // The larger ratio makes the picture cover the window, cropping what sticks out: 500 x 1000 in
    // a 1000 x 1500 window gives max(2, 1.5) = 2. An empty picture falls back to 1 instead of
    // dividing by zero.
    const float f = size.width > 0.f && size.height > 0.f
                        ? std::max(win.width / size.width, win.height / size.height)
                        : 1.f;
    background->setScale(f);
    zok_ToNodeCenter(background);
    addChild(background);

    m_board = tf::Node::create();
    addChild(m_board);
    initMineFlag();
    // m_board has no children yet, so setMines() only fills the data and onCreateSprite() below
    // draws the board once.
    initMineData();
    onCreateSprite();
    buildHud(f);
    return true;
}

void LandMineMode::buildHud(float f) {
    auto place = [&](tf::Sprite* sprite, float fx, float fy, int tag) {
        sprite->setScale(f);
        sprite->setPosition(perVec2(fx, fy));
        addChild(sprite, kHudOrder, tag);
        return sprite;
    };
    m_exitButton = place(zok_CreateSprite("tuchu2048.png"), 0.1f, 0.95f, kExitTag);
    // Plain decoration: the tag -1 stays outside the cell tags, and buttonAt() does not look at
    // these two.
    place(zok_CreateSprite("CleanMine/sl_ba_3.png"), 0.16f, 0.88f, -1);
    place(zok_CreateSprite("CleanMine/sl_ba_4.png"), 0.42f, 0.88f, -1);
    m_modeButton = place(zok_CreateSprite(kDigTool), 0.85f, 0.88f, kToolTag);

    m_counterLabel = zokUILabel::create("img/sl_num_2.png", 17, 25, '/');
    m_clockLabel = zokUILabel::create("img/sl_num_2.png", 17, 25, '/');
    if (!m_counterLabel || !m_clockLabel) return;
    m_counterLabel->setHorizontalAlignment(zokUILabel::kLeft);
    m_counterLabel->setScale(f);
    m_counterLabel->setPosition(perVec2(0.22f, 0.88f));
    addChild(m_counterLabel, kHudOrder);
    m_clockLabel->setScale(f);
    m_clockLabel->setPosition(perVec2(0.57f, 0.88f));
    addChild(m_clockLabel, kHudOrder);
    showFlagsLeft();
    showClock();
}

// The arrays and the counter are reset together, because m_flagsLeft has to stay kMines minus the
// flags on the board.
void LandMineMode::initMineFlag() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            m_flagData[r][c] = 0;
            m_openData[r][c] = 0;
        }
    }
    m_emptyOpened.clear();
    m_flagsLeft = kMines;
}

// Returns 0 to n - 1 in random order, each once. The picked slot is refilled from the back, so no
// removal shifts the rest: from {0, 1, 2, 3}, picking slot 1 yields 1 and leaves {0, 3, 2}.
std::vector<int> LandMineMode::RandomNum(int n) {
    std::vector<int> left(n);
    for (int i = 0; i < n; ++i) left[i] = i;
    std::vector<int> order;
    order.reserve(n);
    while (!left.empty()) {
        const size_t pick = static_cast<size_t>(tf::Random::lrand48()) % left.size();
        order.push_back(left[pick]);
        left[pick] = left.back();
        left.pop_back();
    }
    return order;
}

void LandMineMode::reSetMineData() {
    const std::vector<int> order = RandomNum(kCells);
    // The leading entries of a shuffle are distinct, so exactly kMines cells get a mine. This
    // needs kMines to be at most kCells.
    setMines(std::vector<int>(order.begin(), order.begin() + kMines));
}

void LandMineMode::initMineData() {
    reSetMineData();
}

// Each entry must be an index from 0 to kCells - 1, as nothing here checks it. All mines are laid
// before any counting, or a cell would miss the mines placed after it.
void LandMineMode::setMines(const std::vector<int>& cells) {
    for (auto& row : m_mineData) std::fill(std::begin(row), std::end(row), 0);
    for (int cell : cells) m_mineData[cell / kCols][cell % kCols] = kMine;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (m_mineData[r][c] == kMine) continue;
            forNeighbours(r, c, [&](int nr, int nc) {
                // Counts grow in the same array that marks the mines, which works only while kMine
                // lies outside the possible counts, 0 to 8.
                if (m_mineData[nr][nc] == kMine) ++m_mineData[r][c];
            });
        }
    }
    // A board already on screen shows the new counts.
    if (m_board && !m_board->getChildren().empty()) onCreateSprite();
}

// Row 0 is the top row: row 5 sits at 0.47 of the window height and each row before it one step
// higher. buttonAt() inverts this formula, so both must use the same 1.09 step.
tf::Vec2 LandMineMode::cellCentre(int row, int col) const {
    const float height = tf::Director::getInstance()->getWinSize().height;
    return {m_cellWidth * 1.09f * static_cast<float>(col + 1),
            m_cellHeight * 1.09f * static_cast<float>(5 - row) + 0.47f * height};
}

tf::Sprite* LandMineMode::cellSprite(const std::string& image, int row, int col) {
    tf::Sprite* sprite = zok_CreateSprite(image);
    sprite->setScale(m_scale);
    sprite->setPosition(cellCentre(row, col));
    return sprite;
}

// Every cell gets its open face and count at once, hidden under a cover, so opening a cell later
// only means removing the cover.
void LandMineMode::onCreateSprite() {
    m_board->removeAllChildren();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            m_board->addChild(cellSprite(kOpenCell, r, c), kOpenOrder);
            if (m_mineData[r][c] > 0) {
                if (zokUILabel* count = zokUILabel::create("img/sl_num_1.png", 25, 39, '1')) {
                    count->setString(std::to_string(m_mineData[r][c]));
                    count->setScale(m_scale);
                    count->setPosition(cellCentre(r, c));
                    m_board->addChild(count, kOpenOrder);
                }
            }
            m_board->addChild(cellSprite(kCover, r, c), kCoverOrder, indexOf(r, c) + 1);
        }
    }
}

// Asks for the cover itself, because m_openData is also 1 for a flagged cell whose cover is still
// there.
bool LandMineMode::isCovered(int row, int col) const {
    return m_board->getChildByTag(indexOf(row, col) + 1) != nullptr;
}

tf::Node* LandMineMode::buttonAt(const tf::Vec2& at) const {
    for (tf::Node* button :
         {static_cast<tf::Node*>(m_exitButton), static_cast<tf::Node*>(m_modeButton)})
        if (button && button->getBoundingBox().containsPoint(at)) return button;
    // A cell takes the touches of its whole place on the grid, the gaps around it included.
    const float pitchX = m_cellWidth * 1.09f;
    const float pitchY = m_cellHeight * 1.09f;
    const tf::Vec2 first = cellCentre(0, 0);
    // Adding 0.5 and flooring picks the nearest centre. A point 0.6 steps left of column 0 gives
    // floor(-0.1) = -1 and is rejected, where a plain cast would round it to 0.
    const int col = static_cast<int>(std::floor((at.x - first.x) / pitchX + 0.5f));
    const int row = static_cast<int>(std::floor((first.y - at.y) / pitchY + 0.5f));
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return nullptr;
    // An opened cell has no cover left, so it yields null and TouchBegin() refuses the touch.
    return m_board->getChildByTag(indexOf(row, col) + 1);
}

bool LandMineMode::TouchBegin(tf::Touch* touch, tf::Event*) {
    if (m_isOver) return false;
    m_touchedButton = buttonAt(touch->getLocation());
    if (!m_touchedButton) return false;
    menu_callBack(m_touchedButton, TouchEvent::Began);
    return true;
}

void LandMineMode::TouchEnded(tf::Touch* touch, tf::Event*) {
    tf::Node* button = m_touchedButton;
    // Cleared before the callback, which may remove this very cover from the board.
    m_touchedButton = nullptr;
    if (!button) return;
    // Lifted away from the button it went down on, the touch counts for nothing.
    const bool inside = buttonAt(touch->getLocation()) == button;
    menu_callBack(button, inside ? TouchEvent::Ended : TouchEvent::Cancelled);
}

// Cells start a hold on Began, while the tool and exit buttons act only on Ended. Their tags must
// lie outside 1 to kCells, or pressing them would count as touching a cell.
void LandMineMode::menu_callBack(tf::Node* sender, TouchEvent event) {
    if (m_isOver || !sender) return;
    const int tag = sender->getTag();
    const bool isCell = tag >= 1 && tag <= kCells;
    CMusicManager* music = CSingleton<CMusicManager>::getInstance();
    switch (event) {
        case TouchEvent::Began:
            if (!isCell || m_touchActive) return;
            m_isHolding = m_touchActive = true;
            m_holdTime = 0.f;
            m_holdCell = tag - 1;
            // The clock starts with the first cell touched. The same update() also times the hold,
            // so even this first touch can become a flag.
            if (!m_clockRunning) {
                m_clockRunning = true;
                scheduleUpdate();
            }
            return;
        case TouchEvent::Cancelled:
            clearHold();
            music->doPlayMusic(true);
            return;
        case TouchEvent::Ended:
            music->doPlayMusic(true);
            if (tag == kToolTag) {
                m_isDigMode = !m_isDigMode;
                m_modeButton->setSpriteFrame(
                    zok_GetSpriteFrame(m_isDigMode ? kDigTool : kFlagTool));
            } else if (tag == kExitTag) {
                tf::Director::getInstance()->popScene();
            } else if (isCell && m_isHolding) {
                // Reached only if update() has not already turned the hold into a flag; otherwise
                // the release would toggle it straight back.
                clearHold();
                onCellReleased(tag - 1);
            }
            return;
    }
}

void LandMineMode::clearHold() {
    m_isHolding = m_touchActive = false;
    m_holdTime = 0.f;
}

// Plays a short tap with the current tool. Digging a count opens that cell alone, digging a blank
// opens its whole region and the counts around it.
void LandMineMode::onCellReleased(int index) {
    const int row = index / kCols;
    const int col = index % kCols;
    if (!m_isDigMode) {
        onChangeFlagSprite(row, col);
        judgeWinAndEnd();
        return;
    }
    // A flag protects its cell from digging until it is taken off.
    if (isFlagged(row, col)) return;
    if (m_mineData[row][col] == kMine) {
        if (auto* cover = dynamic_cast<tf::Sprite*>(m_board->getChildByTag(index + 1)))
            cover->setSpriteFrame(zok_GetSpriteFrame(kMineHit));
        // Must be set before onSettleSprite(), which leaves this cell out when it reveals the
        // other mines.
        m_hitCell = index;
        onSettleSprite();
        m_isWin = false;
        GameOver();
        return;
    }
    if (m_mineData[row][col] > 0) {
        onRemoveSprite(row, col);
    } else {
        onJudgeEmpty(row, col);
        onChangeSprite();
    }
    judgeWinAndEnd();
}

void LandMineMode::judgeWinAndEnd() {
    if (!onJudgeWin()) return;
    // Blocks further touches during the delay before GameOver().
    m_isOver = true;
    // The time of the win is the time of the last touch, not of the result a second later.
    unscheduleUpdate();
    scheduleOnce([this](float) { GameOver(); }, kEndDelay, "LandMineMode.GameOver");
}

// Flood fill through connected blanks. A flagged blank stops the spread and is not recorded, so it
// can still be opened once its flag is gone.
void LandMineMode::onJudgeEmpty(int row, int col) {
    const int index = indexOf(row, col);
    if (std::find(m_emptyOpened.begin(), m_emptyOpened.end(), index) != m_emptyOpened.end()) return;
    if (m_mineData[row][col] != 0 || isFlagged(row, col)) return;
    // Recorded before the recursion, or two neighbouring blanks would call each other without end.
    m_emptyOpened.push_back(index);
    onRemoveSprite(row, col);
    forNeighbours(row, col, [this](int r, int c) {
        if (m_mineData[r][c] == 0) onJudgeEmpty(r, c);
    });
}

// Opens the counts bordering the blanks. The list covers the whole round, so a count that was
// flagged earlier and has since been unflagged opens with the next blank dug.
void LandMineMode::onChangeSprite() {
    for (int index : m_emptyOpened) {
        forNeighbours(index / kCols, index % kCols, [this](int r, int c) {
            if (m_mineData[r][c] > 0 && !isFlagged(r, c)) onRemoveSprite(r, c);
        });
    }
}

void LandMineMode::onRemoveSprite(int row, int col) {
    // The cover may be gone already, since one count can border several blanks.
    if (tf::Node* cover = m_board->getChildByTag(indexOf(row, col) + 1)) cover->removeFromParent();
    m_openData[row][col] = 1;
}

// Toggles the flag on a covered cell and leaves the cover in place. With no flags left, placing
// another one does nothing.
void LandMineMode::onChangeFlagSprite(int row, int col) {
    const int tag = indexOf(row, col) + kFlagTag;
    if (isFlagged(row, col)) {
        if (m_flagsLeft >= kMines) return;
        ++m_flagsLeft;
        m_flagData[row][col] = 0;
        m_openData[row][col] = 0;
        m_board->removeChildByTag(tag);
    } else {
        if (m_flagsLeft < 1) return;
        --m_flagsLeft;
        m_flagData[row][col] = 1;
        m_openData[row][col] = 1;
        m_board->addChild(cellSprite(kFlag, row, col), kFlagOrder, tag);
    }
    showFlagsLeft();
}

// Reveals the mines without a flag and marks the flags that were wrong; correct flags stay as they
// are.
void LandMineMode::onSettleSprite() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const bool mine = m_mineData[r][c] == kMine;
            // The mine that went off keeps its own red cover.
            if (mine && !isFlagged(r, c) && indexOf(r, c) != m_hitCell) {
                m_board->addChild(cellSprite(kMineShown, r, c), kFlagOrder);
            } else if (!mine && isFlagged(r, c)) {
                m_board->addChild(cellSprite(kWrongFlag, r, c), kFlagOrder);
            }
        }
    }
}

// A win takes both halves: all kMines flags placed on mines, and every other cell open. Opening
// the last free cell is not enough while flags remain.
bool LandMineMode::onJudgeWin() {
    m_isWin = false;
    if (m_flagsLeft > 0) return false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const bool mine = m_mineData[r][c] == kMine;
            // Tested apart from the open check, because placing a flag also sets m_openData for
            // its cell.
            if (isFlagged(r, c) && !mine) return false;
            if (!mine && !isOpen(r, c)) return false;
        }
    }
    m_isWin = true;
    return true;
}

// Runs from the first cell touch until the round ends. A hold that reaches kHoldTime toggles the
// flag whichever tool is selected.
void LandMineMode::update(float dt) {
    m_elapsed += dt;
    showClock();
    if (!m_isHolding) return;
    m_holdTime += dt;
    if (m_holdTime < kHoldTime) return;
    CPlatformDelegate::onVibrate(kVibrateMs);
    const int cell = m_holdCell;
    // Ends the hold before acting, so it fires once and the later release is ignored.
    clearHold();
    onChangeFlagSprite(cell / kCols, cell % kCols);
    judgeWinAndEnd();
}

void LandMineMode::showFlagsLeft() {
    if (m_counterLabel) m_counterLabel->setString(std::to_string(m_flagsLeft));
}

void LandMineMode::showClock() {
    if (!m_clockLabel) return;
    // Fractions are cut off: 75.9 seconds becomes 75 and shows as 01/15.
    const int seconds = static_cast<int>(m_elapsed);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d", seconds / 60, seconds % 60);
    m_clockLabel->setString(text);
}

// A win has already waited in judgeWinAndEnd() and moves on at once; a loss waits here, leaving
// the revealed mines in view.
void LandMineMode::GameOver() {
    unscheduleUpdate();
    m_isOver = true;
    if (m_isWin) {
        onFinished(0.f);
        return;
    }
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    scheduleOnce([this](float dt) { onFaild(dt); }, kEndDelay, "LandMineMode.onFaild");
}

void LandMineMode::onFinished(float) {
    char key[32];
    std::snprintf(key, sizeof key, "LandMine_%d", 0);
    ResultHandOff{.mode = kMode,
                  .subMode = getLocalString(m_modeKey),
                  .recordKey = key,
                  .score = m_elapsed,
                  .background = tf::Color4B{23, 163, 248, 255},
                  .kind = ResultHandOff::Kind::FewestMinutes}
        .replace(this);
}

void LandMineMode::onFaild(float) {
    // A loss passes neither a score nor a record key.
    ResultHandOff{
        .mode = kMode, .subMode = getLocalString(m_modeKey), .kind = ResultHandOff::Kind::Failed}
        .replace(this);
}
